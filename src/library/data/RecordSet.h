#pragma once
// RecordSet: a disconnected table of rows that screens and services hand to each other.
//
// Columns have a name, a type and a defined size; names are compared without regard to case. Every stored
// value is NULL or of its column's type (bulk loads promise it, edits coerce). Rows live in one flat
// vector (row r, column c at r * columnCount() + c) and never move there, which is what keeps a bookmark
// valid: a bookmark is the row's slot. Deleting a row leaves an empty slot behind.
//
// What a screen sees is the view: the slots that pass the filter, in the order of the sort (ties keep the
// order in which rows were added). The current row is a position in the view, or BOF (before the first)
// or EOF (after the last); an empty view is both. A row added or edited after the filter and sort were set
// stays where it is (a new row at the end) until setFilter or setSort is called again.
//
// Editing goes through one pending row: setValue copies the current row into it (addNew starts it blank)
// and update() writes it back; cancel() drops it; moving to another row updates first. Values read from
// the current row come from the pending row while there is one.
//
// Costs: value(int) is an index; value(name) scans the few column names; setFilter and find evaluate a
// condition compiled once against the columns; setSort folds text keys once and sorts the view.
// A copy is deep and independent. Not thread-safe.

#include "Column.h"
#include "LargeBlockAllocator.h"
#include "Value.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

class RecordSet
{
public:
    // An opaque handle on one row, valid while that row exists, whatever the sort and filter.
    class Bookmark
    {
    public:
        Bookmark() = default;
        bool isValid() const { return m_slot >= 0; }
        bool operator==(const Bookmark&) const = default;

    private:
        friend class RecordSet;
        explicit Bookmark(qint64 slot) : m_slot(slot) {}
        qint64 m_slot = -1;
    };

    enum class EditMode
    {
        None,
        Editing,
        Adding
    };
    enum class FindDirection
    {
        Forward,
        Backward
    };

    RecordSet(); // no columns, no rows
    explicit RecordSet(QList<Column> columns);

    const QList<Column>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // Index of the column named `name` (case-insensitive), or -1.
    int fieldIndex(QStringView name) const;

    // Bulk load: `values` holds one value per column (ServiceError otherwise), each NULL or of its column's
    // type (not checked). The new row joins the end of the view; the current row does not move.
    void reserve(qsizetype rows);
    void appendRow(std::vector<Value>&& values);
    // The same for a reader that fills the row in place: a new row of NULLs, one per column, whose values
    // the caller writes before touching the set again. Saves a move per value on large reads.
    Value* appendBlankRow();

    // Navigation over the view.
    int recordCount() const { return int(m_view.size()); }
    bool isBof() const { return m_view.empty() || m_position < 0; }
    bool isEof() const { return m_view.empty() || m_position >= int(m_view.size()); }
    void moveFirst();
    void moveLast();
    void moveNext();     // from the last row to EOF; at EOF stays
    void movePrevious(); // from the first row to BOF; at BOF stays
    // Position of the current row in the view (0-based), or -1 at BOF or EOF.
    int absolutePosition() const;
    // Moves to `position` (0-based); a position outside the view moves to BOF (negative) or EOF.
    void setAbsolutePosition(int position);

    // Bookmark of the current row; ServiceError without a current row.
    Bookmark bookmark() const;
    // Makes the bookmarked row current and returns true; returns false and stays when the row was deleted
    // or is hidden by the filter.
    bool moveToBookmark(const Bookmark& mark);

    // Filter by a condition text (see Condition); an empty text shows every row. The current row stays when
    // it passes, otherwise the first row becomes current. A text that does not parse, or names an unknown
    // field, throws ServiceError and leaves the filter as it was.
    void setFilter(const QString& condition);
    const QString& filter() const { return m_filter; }
    // Sort by "FIELD [ASC|DESC], FIELD [ASC|DESC] …"; texts compare folded, NULL first ascending; an empty
    // text restores the order of addition. The current row stays current. Throws ServiceError on an
    // unknown field or a malformed text, leaving the sort as it was.
    void setSort(const QString& sort);
    const QString& sort() const { return m_sort; }
    // Searches the view for the first row matching `condition`, starting at the current row (or the row
    // after / before it with `skipCurrent`). Returns true and makes it current; returns false at EOF
    // (forward) or BOF (backward).
    bool find(const QString& condition, FindDirection direction = FindDirection::Forward,
              bool skipCurrent = false);

    // Values of the current row; ServiceError for an unknown field or when there is no current row.
    const Value& value(QStringView field) const;
    const Value& value(int column) const;
    // Value of the row at `position` in the view, for grids. The current row shows its pending edit.
    const Value& valueAt(int position, int column) const;

    // Editing. setValue coerces to the column type and throws ServiceError naming the field when the value
    // does not convert (or the field is unknown, or there is no current row).
    void setValue(QStringView field, const Value& v);
    void setValue(int column, const Value& v);
    void addNew();       // a blank pending row; update() adds it at the end of the view and makes it current
    void update();       // writes the pending row; nothing to do without one
    void cancel();       // drops the pending row
    void deleteRecord(); // deletes the current row (ServiceError without one); the next row becomes current
    EditMode editMode() const { return m_editMode; }

    // Persistence in our own binary format (columns and rows, not the filter, sort or a pending edit).
    // Reading a damaged, truncated or foreign file throws ServiceError and leaves the set unchanged.
    QByteArray toBytes() const;
    void fromBytes(const QByteArray& bytes);
    void save(const QString& path) const;
    void open(const QString& path);

private:
    const Value* rowValues(int slot) const { return m_values.data() + qsizetype(slot) * m_columns.size(); }
    int currentSlot() const; // -1 without a current row
    int requireCurrentSlot() const;
    int requireField(QStringView field) const;
    void commitPending();
    void placeAt(int slot); // the slot's view position, or the first row when it is not shown
    void sortView(std::vector<int>& view) const;

    QList<Column> m_columns;
    std::vector<Value, LargeBlockAllocator<Value>> m_values; // rows × columns, flat
    std::vector<quint8> m_deleted;                           // one flag per slot
    std::vector<int> m_view;                                 // slots shown, in order
    int m_position = 0;                                      // index into m_view; -1 BOF, m_view.size() EOF
    QString m_filter;
    QString m_sort;

    EditMode m_editMode = EditMode::None;
    std::vector<Value> m_pending;
};
