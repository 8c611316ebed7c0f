/*
 * Copies the screen's set, resolves the scope into a list of view positions, and value() maps each
 * 0-based row through that list.
 */
#include "FilasRecibidas.h"

#include "ServiceError.h"

FilasRecibidas::FilasRecibidas(const RecordSet& set, Alcance alcance) : m_set(set)
{
    // The pending edit is written into the copy first, so the user's typing is among the rows
    // before the filter or sort is cleared.
    if (m_set.editMode() != RecordSet::EditMode::None) m_set.update();
    switch (alcance) {
    case Alcance::Todas:
        m_set.setSort(QString());
        m_set.setFilter(QString());
        for (int fila = 0; fila < m_set.recordCount(); ++fila)
            m_filas.push_back(fila);
        break;
    case Alcance::Actual:
        // If a filter hides every row, the filter is dropped so the first of all rows is read; a
        // set that is still empty yields no row.
        if (m_set.recordCount() == 0) m_set.setFilter(QString());
        if (m_set.recordCount() == 0) break;
        m_filas.push_back(m_set.isBof() || m_set.isEof() ? 0 : m_set.absolutePosition());
        break;
    case Alcance::Vista:
        for (int fila = 0; fila < m_set.recordCount(); ++fila)
            m_filas.push_back(fila);
        break;
    }
}

int FilasRecibidas::requiredColumn(QStringView field) const
{
    const int i = column(field);
    if (i < 0) throw ServiceError(2224, {field.toString()});
    return i;
}

const Value& FilasRecibidas::value(int row, int column) const
{
    // Out-of-range rows and column -1 return the NULL member instead of indexing past m_filas.
    if (column < 0 || row < 0 || row >= count()) return m_null;
    return m_set.valueAt(m_filas[size_t(row)], column);
}
