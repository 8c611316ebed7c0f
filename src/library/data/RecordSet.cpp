/*
 * Implements the RecordSet row store and its cursor: rows are appended into a flat value vector
 * indexed by slot, the view lists the slots shown, and the position walks the view. Edits go
 * through one pending row, which commitPending writes back before any move, so navigation,
 * bookmarks and deletion all see written rows. Deleting clears a slot but never reuses it, so slot
 * numbers stay valid as bookmarks.
 */
#include "RecordSet.h"

#include "ServiceError.h"

#include <algorithm>

namespace {
QString noCurrentRowText()
{
    return QStringLiteral("No hay un registro actual.");
}
} // namespace

RecordSet::RecordSet() = default;

RecordSet::RecordSet(QList<Column> columns) : m_columns(std::move(columns)) {}

int RecordSet::fieldIndex(QStringView name) const
{
    // Linear scan; with two columns differing only in case, the first one wins.
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (name.compare(m_columns[i].name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

int RecordSet::requireField(QStringView field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw ServiceError(QStringLiteral("El campo «%1» no existe en el conjunto de registros.").arg(field));
    return index;
}

void RecordSet::reserve(qsizetype rows)
{
    // Values are stored per column, so room for `rows` rows is rows × columnCount values, while
    // the flags and the view need one entry per row.
    m_values.reserve(size_t(rows * m_columns.size()));
    m_deleted.reserve(size_t(rows));
    m_view.reserve(size_t(rows));
}

void RecordSet::appendRow(std::vector<Value>&& values)
{
    if (values.size() != size_t(m_columns.size()))
        throw ServiceError(QStringLiteral("Una fila de %1 valores no cabe en un conjunto de %2 columnas.")
                               .arg(values.size())
                               .arg(m_columns.size()));
    std::move(values.begin(), values.end(), appendBlankRow());
}

Value* RecordSet::appendBlankRow()
{
    const size_t first = m_values.size();
    const int slot = int(m_deleted.size());
    // Only a non-empty view at EOF needs its position moved; an empty view keeps position 0, which
    // lands on the new row.
    const bool wasEof = isEof() && !m_view.empty();
    m_values.resize(first + size_t(m_columns.size()));
    m_deleted.push_back(0);
    m_view.push_back(slot);
    // An empty set was at BOF and EOF; it now sits on its first row, and EOF stays EOF.
    if (wasEof) m_position = int(m_view.size());
    return m_values.data() + first;
}

// --- navigation -------------------------------------------------------------------------------------

void RecordSet::moveFirst()
{
    commitPending();
    m_position = 0;
}

void RecordSet::moveLast()
{
    commitPending();
    m_position = int(m_view.size()) - 1;
    // An empty view keeps position 0, which isBof and isEof both report as true.
    if (m_view.empty()) m_position = 0;
}

void RecordSet::moveNext()
{
    commitPending();
    // Stops at m_view.size(), the EOF marker, so repeated calls at EOF do nothing.
    if (m_position < int(m_view.size())) ++m_position;
}

void RecordSet::movePrevious()
{
    commitPending();
    if (m_position >= 0) --m_position;
}

int RecordSet::absolutePosition() const
{
    // Returns -1 at BOF and EOF and on an empty view.
    return currentSlot() < 0 ? -1 : m_position;
}

void RecordSet::setAbsolutePosition(int position)
{
    commitPending();
    if (position < 0)
        m_position = -1;
    else if (position >= int(m_view.size()))
        m_position = int(m_view.size());
    else
        m_position = position;
}

int RecordSet::currentSlot() const
{
    if (m_position < 0 || m_position >= int(m_view.size())) return -1;
    return m_view[size_t(m_position)];
}

int RecordSet::requireCurrentSlot() const
{
    const int slot = currentSlot();
    if (slot < 0) throw ServiceError(noCurrentRowText());
    return slot;
}

RecordSet::Bookmark RecordSet::bookmark() const
{
    // A pending new row has no slot until update(), so there is nothing to mark.
    if (m_editMode == EditMode::Adding) throw ServiceError(noCurrentRowText());
    return Bookmark(requireCurrentSlot());
}

bool RecordSet::moveToBookmark(const Bookmark& mark)
{
    // Checks the slot's range and deleted flag first, so a stale or foreign bookmark fails without
    // a view scan.
    if (!mark.isValid() || mark.m_slot >= qint64(m_deleted.size()) || m_deleted[size_t(mark.m_slot)])
        return false;
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (m_view[i] == mark.m_slot) {
            // Commits only once the row is found, so a failed move leaves the pending edit
            // untouched.
            commitPending();
            m_position = int(i);
            return true;
        }
    }
    return false;
}

// --- values -----------------------------------------------------------------------------------------

const Value& RecordSet::value(QStringView field) const
{
    return value(requireField(field));
}

const Value& RecordSet::value(int column) const
{
    if (column < 0 || column >= columnCount())
        throw ServiceError(
            QStringLiteral("La columna %1 no existe en el conjunto de registros.").arg(column));
    // While editing or adding, reads come from the pending row, so adding needs no current row.
    if (m_editMode != EditMode::None) return m_pending[size_t(column)];
    return rowValues(requireCurrentSlot())[column];
}

const Value& RecordSet::valueAt(int position, int column) const
{
    Q_ASSERT(position >= 0 && position < int(m_view.size()) && column >= 0 && column < columnCount());
    // A pending added row is not yet in the view, so only an edit of the shown current row
    // overrides the stored values.
    if (m_editMode == EditMode::Editing && position == m_position) return m_pending[size_t(column)];
    return rowValues(m_view[size_t(position)])[column];
}

// --- editing ----------------------------------------------------------------------------------------

void RecordSet::setValue(QStringView field, const Value& v)
{
    setValue(requireField(field), v);
}

void RecordSet::setValue(int column, const Value& v)
{
    if (column < 0 || column >= columnCount())
        throw ServiceError(
            QStringLiteral("La columna %1 no existe en el conjunto de registros.").arg(column));
    const Column& col = m_columns[column];
    // Coercion happens before any pending row is started, so a value that will not convert leaves
    // the edit state unchanged.
    std::optional<Value> converted = v.coerced(col.type);
    if (!converted) {
        throw ServiceError(QStringLiteral("El valor «%1» no es válido para el campo «%2» (%3).")
                               .arg(v.toString(), col.name, columnTypeName(col.type)));
    }
    if (m_editMode == EditMode::None) {
        // The first setValue copies the whole current row, so fields not set keep their stored
        // values on update().
        const Value* row = rowValues(requireCurrentSlot());
        m_pending.assign(row, row + m_columns.size());
        m_editMode = EditMode::Editing;
    }
    m_pending[size_t(column)] = std::move(*converted);
}

void RecordSet::addNew()
{
    commitPending();
    m_pending.assign(size_t(m_columns.size()), Value());
    m_editMode = EditMode::Adding;
}

void RecordSet::update()
{
    commitPending();
}

void RecordSet::cancel()
{
    m_editMode = EditMode::None;
    m_pending.clear();
}

void RecordSet::commitPending()
{
    if (m_editMode == EditMode::None) return;
    if (m_editMode == EditMode::Adding) {
        // The new row takes the next unused slot, past any deleted ones, and becomes the last row
        // of the view whatever the sort or filter.
        const int slot = int(m_deleted.size());
        for (Value& v : m_pending)
            m_values.push_back(std::move(v));
        m_deleted.push_back(0);
        m_view.push_back(slot);
        m_position = int(m_view.size()) - 1;
    } else {
        // Editing writes back into the current slot in place; a row's slot never changes.
        Value* row = m_values.data() + qsizetype(currentSlot()) * m_columns.size();
        for (size_t c = 0; c < m_pending.size(); ++c)
            row[c] = std::move(m_pending[c]);
    }
    cancel();
}

void RecordSet::deleteRecord()
{
    if (m_editMode == EditMode::Adding) {
        cancel();
        return;
    }
    const int slot = requireCurrentSlot();
    cancel();
    // The slot stays allocated and flagged so existing bookmarks fail instead of pointing at
    // another row.
    m_deleted[size_t(slot)] = 1;
    Value* row = m_values.data() + qsizetype(slot) * m_columns.size();
    for (int c = 0; c < columnCount(); ++c)
        row[c] = Value();
    // m_position is left as it is, so the next row slides into it: view [4,7,9] at position 2
    // becomes [4,7] at position 2, which is EOF.
    m_view.erase(m_view.begin() + m_position);
}
