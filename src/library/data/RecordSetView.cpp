// RecordSet's view: filter, sort and find.
#include "RecordSet.h"

#include "Condition.h"
#include "ServiceError.h"
#include "TextFold.h"

#include <QByteArray>
#include <algorithm>

namespace {

// One parsed sort term: the field's column index and its direction.
struct SortKey
{
    int column;
    bool descending;
};

[[noreturn]] void failSort(const QString& sort, const QString& what)
{
    throw ServiceError(QStringLiteral("Orden no válido «%1»: %2.").arg(sort.left(80), what));
}

// Parses comma-separated "field [ASC|DESC]" terms; "A, B desc" gives two keys, the second
// descending, and direction words are case-insensitive. A blank string gives no keys, and any
// malformed term or unknown field throws.
std::vector<SortKey> parseSort(const QString& sort, const RecordSet& set)
{
    std::vector<SortKey> keys;
    if (sort.trimmed().isEmpty()) return keys;
    for (QStringView part : QStringView(sort).split(u',')) {
        const QList<QStringView> words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        // An empty term, as in "A,,B" or after a trailing comma, throws.
        if (words.isEmpty()) failSort(sort, QStringLiteral("falta un campo"));
        if (words.size() > 2)
            failSort(sort, QStringLiteral("sobra %1 después de %2").arg(words[2], words[0]));
        bool descending = false;
        if (words.size() == 2) {
            if (words[1].compare(u"DESC", Qt::CaseInsensitive) == 0)
                descending = true;
            else if (words[1].compare(u"ASC", Qt::CaseInsensitive) != 0)
                failSort(sort, QStringLiteral("se esperaba ASC o DESC y se encontró «%1»").arg(words[1]));
        }
        const int column = set.fieldIndex(words[0]);
        if (column < 0) failSort(sort, QStringLiteral("el campo «%1» no existe").arg(words[0]));
        keys.push_back({column, descending});
    }
    return keys;
}

// Keys of one sort column for the rows being sorted, computed once: numbers (integers, booleans as -1 / 0,
// decimals raw, dates as day numbers) in `numbers`, folded texts in one buffer, bytes by reference.
struct KeyColumn
{
    ColumnType type;
    bool descending;
    std::vector<quint8> isNull;
    std::vector<qint64> numbers;
    std::u16string folded;
    std::vector<std::pair<quint32, quint32>> spans; // offset and length in `folded`
    std::vector<const QByteArray*> bytes;

    // Text compares folded code points, bytes compare byte by byte, and every other type compares
    // as int64.
    int compare(size_t a, size_t b) const
    {
        // If a is null and b is not, this gives 0 - 1 = -1, so nulls sort first ascending and last
        // descending; two nulls are equal.
        if (isNull[a] || isNull[b]) return int(isNull[b]) - int(isNull[a]);
        switch (type) {
        case ColumnType::Text: {
            const QStringView x(folded.data() + spans[a].first, spans[a].second);
            const QStringView y(folded.data() + spans[b].first, spans[b].second);
            return compareCodePoints(x, y);
        }
        case ColumnType::Bytes:
            return bytes[a]->compare(*bytes[b]);
        default:
            return numbers[a] < numbers[b] ? -1 : (numbers[a] > numbers[b] ? 1 : 0);
        }
    }
};

} // namespace

// The condition is compiled first, so a bad one throws with the view unchanged. The view is then
// rebuilt from the matching live slots, re-sorted, and the position returns to the row that was
// current, or to 0 if that row no longer shows.
void RecordSet::setFilter(const QString& condition)
{
    const ConditionMatcher matcher = Condition(condition).compile(m_columns); // throws before any change
    commitPending();
    const int keep = currentSlot();
    m_filter = condition.trimmed().isEmpty() ? QString() : condition;
    m_view.clear();
    const int slotCount = int(m_deleted.size());
    const qsizetype stride = m_columns.size();
    for (int slot = 0; slot < slotCount; ++slot) {
        // Values are stored contiguously, one row of m_columns.size() values per slot.
        if (!m_deleted[size_t(slot)] && matcher.matches(m_values.data() + slot * stride))
            m_view.push_back(slot);
    }
    sortView(m_view);
    placeAt(keep);
}

void RecordSet::setSort(const QString& sort)
{
    // Parsed here only to reject a bad sort before any change; sortView parses it again.
    parseSort(sort, *this); // throws before any change
    commitPending();
    const int keep = currentSlot();
    m_sort = sort.trimmed().isEmpty() ? QString() : sort;
    std::sort(m_view.begin(), m_view.end()); // back to the order of addition, so ties keep it
    sortView(m_view);
    placeAt(keep);
}

// Sets the position to the slot's index in the view, or to 0 when the slot is negative or not in
// the view.
void RecordSet::placeAt(int slot)
{
    m_position = 0;
    if (slot < 0) return;
    const auto it = std::find(m_view.begin(), m_view.end(), slot);
    if (it != m_view.end()) m_position = int(it - m_view.begin());
}

// Extracts each key's values once per row into flat arrays, sorts a permutation of row indices by
// comparing keys in turn, then rebuilds the view from that permutation.
void RecordSet::sortView(std::vector<int>& view) const
{
    const std::vector<SortKey> keys = parseSort(m_sort, *this);
    if (keys.empty() || view.size() < 2) return;
    const size_t n = view.size();
    std::vector<KeyColumn> columns;
    columns.reserve(keys.size());
    std::u16string scratch;
    for (const SortKey& key : keys) {
        KeyColumn k;
        k.type = m_columns[key.column].type;
        k.descending = key.descending;
        k.isNull.resize(n);
        if (k.type == ColumnType::Text)
            k.spans.resize(n);
        else if (k.type == ColumnType::Bytes)
            k.bytes.resize(n);
        else
            k.numbers.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Value& v = rowValues(view[i])[key.column];
            k.isNull[i] = v.isNull();
            if (v.isNull()) continue;
            switch (k.type) {
            case ColumnType::Text: {
                const QString* s = v.get<QString>();
                // Folded text goes into one shared buffer located by offset and length, and
                // scratch is reused across rows; a non-QString value is folded through toString.
                foldInto(s ? QStringView(*s) : QStringView(v.toString()), scratch);
                k.spans[i] = {quint32(k.folded.size()), quint32(scratch.size())};
                k.folded += scratch;
                break;
            }
            case ColumnType::Bytes:
                k.bytes[i] = v.get<QByteArray>();
                break;
            case ColumnType::Date:
                k.numbers[i] = v.toDate().toJulianDay();
                break;
            case ColumnType::Decimal:
                k.numbers[i] = v.toDecimal().raw();
                break;
            default:
                k.numbers[i] = v.toInt64();
                break;
            }
            if (k.type == ColumnType::Bytes && !k.bytes[i]) k.isNull[i] = 1; // not of the column's type
        }
        columns.push_back(std::move(k));
    }
    // Indices into the key arrays, not slot numbers; they are mapped back to slots below.
    std::vector<quint32> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = quint32(i);
    std::sort(order.begin(), order.end(), [&columns](quint32 a, quint32 b) {
        for (const KeyColumn& k : columns) {
            const int c = k.compare(a, b);
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return a < b; // ties keep their order
    });
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = view[order[i]];
    view = std::move(sorted);
}

// On a match the position moves to it and true is returned; otherwise the position ends at count
// going forward, or at -1 going backward.
bool RecordSet::find(const QString& condition, FindDirection direction, bool skipCurrent)
{
    const ConditionMatcher matcher = Condition(condition).compile(m_columns);
    commitPending();
    const int count = int(m_view.size());
    const qsizetype stride = m_columns.size();
    if (direction == FindDirection::Forward) {
        // At position 3 with skipCurrent the search starts at 4; at -1 (before the first row) it
        // starts at 0 with nothing skipped.
        int at = std::max(m_position, 0) + (skipCurrent && m_position >= 0 ? 1 : 0);
        for (; at < count; ++at) {
            if (matcher.matches(m_values.data() + m_view[size_t(at)] * stride)) {
                m_position = at;
                return true;
            }
        }
        m_position = count;
    } else {
        // With count 5 and position 5 (after the last row) the search starts at 4 with nothing
        // skipped.
        int at = std::min(m_position, count - 1) - (skipCurrent && m_position < count ? 1 : 0);
        for (; at >= 0; --at) {
            if (matcher.matches(m_values.data() + m_view[size_t(at)] * stride)) {
                m_position = at;
                return true;
            }
        }
        m_position = -1;
    }
    return false;
}
