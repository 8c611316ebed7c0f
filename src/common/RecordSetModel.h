#pragma once
// RecordSetModel: a read-only Qt table model over a RecordSet, for the grids of the list screens.
//
// Rows are the record set's view (after its filter and sort); columns are the ColumnSpecs given (field,
// caption, how the value is shown), or every column of the set under its own name when none are given.
// The model does not own the record set: the screen does, and calls reset() after it reloaded, filtered
// or sorted it, which is one model reset. A cell read is an index into the set; nothing is copied. A
// field the set lacks gives empty cells instead of failing, so a screen still shows an older database.
//
// How values show: texts as they are; whole numbers and decimals right-aligned, decimals with the
// column's count of decimals; dates in the date format given (the locale's short format when empty);
// booleans as a check mark (Qt::CheckStateRole), never as "-1". An image key shows a picture mark when it
// names an image (not NULL, not -1); a flag column shows its icon when the value is true. A column may
// name its values (a status code as its text) and colour a row's cell (an overdue date in red). Qt::UserRole
// answers the raw value as a QVariant.

#include "RecordSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <functional>

class RecordSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct ColumnSpec
    {
        enum class Display
        {
            Value,     // the value as text
            Check,     // a boolean as a check mark
            ImageMark, // a picture mark when the value names an image
            FlagIcon   // the column's icon when the value is true, nothing otherwise
        };
        QString field;
        QString caption;
        Display display = Display::Value;
        int decimals = -1;    // decimal columns: digits after the point; -1 for the value's own
        bool sortable = true; // a click on the heading sorts by it
        QString icon = {};    // FlagIcon: the freedesktop icon name shown
        // The text a value shows as (a status code as its name); unset: the value itself.
        std::function<QString(const Value&)> text = {};
        // The colour of the cell's text on row `row` of the set; unset or invalid: the grid's.
        std::function<QColor(const RecordSet&, int row)> color = {};
    };

    explicit RecordSetModel(QObject* parent = nullptr);

    void setColumns(QList<ColumnSpec> columns);
    const QList<ColumnSpec>& columns() const { return m_columns; }
    // The set shown (not owned; may be null). Resets the model.
    void setRecordSet(const RecordSet* set);
    const RecordSet* recordSet() const { return m_set; }
    // Call after the set was reloaded, filtered or sorted; or bracket the change with aboutToChange() and
    // changed() when the set is replaced while the model shows it.
    void reset();
    void aboutToChange() { beginResetModel(); }
    void changed();

    // The date format of date cells ("dd/MM/yyyy"); empty for the locale's short format.
    void setDateFormat(const QString& format);
    // Text colour of odd rows when alternate rows are coloured; an invalid colour leaves the view's.
    void setAlternateTextColor(const QColor& color);

    // The text a cell shows, as the grid paints it (for tests and for printing what is seen).
    QString displayText(int row, int column) const;
    // Record set field index of a grid column, or -1.
    int fieldIndexOf(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void mapFields();
    const ColumnSpec& specOf(int column) const;

    const RecordSet* m_set = nullptr;
    QList<ColumnSpec> m_columns;
    QList<ColumnSpec> m_shown; // m_columns, or one spec per column of the set
    QList<int> m_fieldIndex;   // per shown column: index into the set, -1 when missing
    QString m_dateFormat;
    QColor m_alternateText;
};
