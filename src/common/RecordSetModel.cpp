/*
 * Shows a RecordSet as a read-only Qt table. The model holds a pointer to the set and a list of
 * column specs; mapFields derives the shown columns (the explicit specs, or one per set column
 * when there are none) and their field indexes, and every reset path runs it. data() answers by
 * role from the spec's display kind: text from displayText, alignment by column type, check
 * states, icons, colours, and the raw value under UserRole. changed() only ends a reset, so it
 * must follow a beginResetModel issued before the set was altered.
 */
#include "RecordSetModel.h"

#include <QIcon>
#include <QLocale>

RecordSetModel::RecordSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordSetModel::setColumns(QList<ColumnSpec> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    mapFields();
    endResetModel();
}

void RecordSetModel::setRecordSet(const RecordSet* set)
{
    beginResetModel();
    m_set = set;
    mapFields();
    endResetModel();
}

void RecordSetModel::reset()
{
    beginResetModel();
    mapFields();
    endResetModel();
}

void RecordSetModel::changed()
{
    mapFields();
    endResetModel();
}

void RecordSetModel::setDateFormat(const QString& format)
{
    m_dateFormat = format;
    // Only display text depends on the date format, so one dataChanged over every cell refreshes
    // views without a reset; an empty model emits nothing.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void RecordSetModel::setAlternateTextColor(const QColor& color)
{
    // No signal: the colour applies when views next ask for ForegroundRole.
    m_alternateText = color;
}

void RecordSetModel::mapFields()
{
    m_shown = m_columns;
    // With no explicit columns every set column is shown under its own name, with booleans as
    // checkboxes.
    if (m_shown.isEmpty() && m_set) {
        for (const Column& c : m_set->columns()) {
            ColumnSpec spec;
            spec.field = c.name;
            spec.caption = c.name;
            if (c.type == ColumnType::Boolean) spec.display = ColumnSpec::Display::Check;
            m_shown.append(spec);
        }
    }
    m_fieldIndex.clear();
    for (const ColumnSpec& spec : m_shown)
        m_fieldIndex.append(m_set ? m_set->fieldIndex(spec.field) : -1);
}

const RecordSetModel::ColumnSpec& RecordSetModel::specOf(int column) const
{
    // at() does not bound the column, so callers check it first.
    return m_shown.at(column);
}

int RecordSetModel::fieldIndexOf(int column) const
{
    return column >= 0 && column < m_fieldIndex.size() ? m_fieldIndex.at(column) : -1;
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_set) return 0;
    return m_set->recordCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

namespace {

bool namesImage(const Value& v)
{
    // Null, integer -1 and blank text mean no image; any other value, such as id 0 or "foto.jpg",
    // gets the mark.
    return !v.isNull() && !(v.kind() == Value::Kind::Integer && v.toInt64() == -1) &&
           !(v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty());
}

QVariant rawOf(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Integer:
        return QVariant::fromValue(v.toInt64());
    case Value::Kind::Boolean:
        return v.toBool();
    case Value::Kind::Decimal:
        // UserRole carries decimals as double and integers as qint64.
        return v.toDecimal().toDouble();
    case Value::Kind::Date:
        return v.toDate();
    case Value::Kind::Text:
        return v.toString();
    case Value::Kind::Bytes:
        return v.toBytes();
    }
    return {};
}

} // namespace

QString RecordSetModel::displayText(int row, int column) const
{
    const int field = fieldIndexOf(column);
    if (!m_set || field < 0 || row < 0 || row >= m_set->recordCount()) return {};
    const Value& v = m_set->valueAt(row, field);
    const ColumnSpec& spec = specOf(column);
    // Check, icon and image-mark columns show no text; their content lives in other roles, and
    // booleans in value columns are blank too.
    if (spec.display != ColumnSpec::Display::Value) return {};
    if (spec.text) return spec.text(v);
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bytes:
        return {};
    case Value::Kind::Boolean:
        return {};
    case Value::Kind::Decimal:
        // Places are capped at 4, so a spec asking for 6 gets 4; a negative count gives the plain
        // string form.
        return spec.decimals >= 0 ? v.toDecimal().toString(std::min(spec.decimals, 4))
                                  : v.toDecimal().toPlainString();
    case Value::Kind::Date:
        // An empty format uses the current locale's short date.
        return m_dateFormat.isEmpty() ? QLocale().toString(v.toDate(), QLocale::ShortFormat)
                                      : v.toDate().toString(m_dateFormat);
    default:
        return v.toString();
    }
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_set || index.row() >= m_set->recordCount() || index.column() >= columnCount())
        return {};
    const int field = fieldIndexOf(index.column());
    const ColumnSpec& spec = specOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        if (field < 0) return {};
        const ColumnType type = m_set->columns().at(field).type;
        // Check and icon columns are centred, numeric ones right-aligned, the rest left-aligned.
        if (spec.display != ColumnSpec::Display::Value)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (type == ColumnType::Integer || type == ColumnType::Decimal)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    case Qt::CheckStateRole:
        if (spec.display != ColumnSpec::Display::Check || field < 0) return {};
        return m_set->valueAt(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (field < 0) return {};
        if (spec.display == ColumnSpec::Display::FlagIcon)
            return m_set->valueAt(index.row(), field).toBool() ? QIcon::fromTheme(spec.icon) : QVariant();
        if (spec.display != ColumnSpec::Display::ImageMark) return {};
        if (!namesImage(m_set->valueAt(index.row(), field))) return {};
        return QIcon::fromTheme(QStringLiteral("image-x-generic"));
    case Qt::ForegroundRole:
        if (spec.color) {
            const QColor c = spec.color(*m_set, index.row());
            if (c.isValid()) return c;
        }
        // A valid colour from the spec wins; otherwise odd rows (1, 3, …) take the alternate
        // colour when one is set.
        if (m_alternateText.isValid() && index.row() % 2 == 1) return m_alternateText;
        return {};
    case Qt::UserRole:
        if (field < 0) return {};
        return rawOf(m_set->valueAt(index.row(), field));
    default:
        return {};
    }
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return specOf(section).caption;
    return {};
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // No ItemIsEditable flag, so views cannot edit cells.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
