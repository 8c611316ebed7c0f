#pragma once
// FilasRecibidas: the one way a service reads a record set that a screen hands it.
//
// A screen's record set carries state that belongs to its grid, not to the data: a filter that hides
// rows, a sort, a current row, an edit still pending. A service says which rows it means:
// - Todas: every row, whatever the filter, in the order the rows were added (the sort is ignored), with
//   a pending edit or addition written as the user left it. Saves read lines and serial rows this way, so
//   a line hidden by the grid's filter is saved like any other.
// - Actual: the one row the screen stands on (with its pending edit), or the first row when it stands at
//   BOF or EOF, or the first of all rows when the filter hides every row. Masters and one-row records.
// - Vista: the rows the filter shows, in the order shown; only for operations whose callers filter the
//   set on purpose (ValidaSeries checks the rows of one line).
// The reader works on a copy: the caller's set, its position and its edit state stay as they were.
// Cost: one deep copy of the set; values are read by index.

#include "RecordSet.h"

#include <QStringView>
#include <vector>

class FilasRecibidas
{
public:
    enum class Alcance
    {
        Todas,
        Actual,
        Vista
    };

    FilasRecibidas(const RecordSet& set, Alcance alcance);

    // Number of rows read (0 or 1 for Actual).
    int count() const { return int(m_filas.size()); }
    bool isEmpty() const { return m_filas.empty(); }

    // Index of a field (case-insensitive), or -1 when the set has none.
    int column(QStringView field) const { return m_set.fieldIndex(field); }
    bool has(QStringView field) const { return column(field) >= 0; }
    // The same, throwing ServiceError 2224 (naming the field) when the set lacks it.
    int requiredColumn(QStringView field) const;

    // Value of row `row` (0-based among the rows read); NULL for column -1 or a field the set lacks.
    const Value& value(int row, int column) const;
    const Value& value(int row, QStringView field) const { return value(row, column(field)); }

private:
    RecordSet m_set;
    std::vector<int> m_filas; // positions in m_set's view
    Value m_null;
};
