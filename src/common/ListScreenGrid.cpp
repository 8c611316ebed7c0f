// The list screen's grid: sort by a heading, the grid's current row kept in step with the record set's,
// and column widths fitted to the first rows shown.
#include "ListScreen.h"

#include "RecordSetModel.h"
#include "Ui.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>

namespace {

// Widths are fitted to this many rows: enough to see the usual lengths, cheap on a list of any size.
constexpr int RowsMeasured = 60;
// A long description does not push the columns after it out of sight; its tooltip shows the whole text.
constexpr int WidestColumn = 360;

} // namespace

QString ListScreen::sortTextFor(int column, int direction) const
{
    if (direction == SinOrden || column < 0 || column >= m_spec.columns.size()) return {};
    const QString field = m_spec.columns.at(column).field;
    if (field.isEmpty()) return {};
    return textoOrden(field, direction == Descendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

void ListScreen::applySort()
{
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSortIndicatorShown(false);
    if (m_sortDirection == SinOrden) return;
    const QString sort = sortTextFor(m_sortColumn, m_sortDirection);
    m_records.setSort(sort);
    if (!sort.isEmpty()) {
        header->setSortIndicator(m_sortColumn,
                                 m_sortDirection == Descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
        header->setSortIndicatorShown(true);
    }
}

void ListScreen::ordenar(int column, int direction)
{
    runTrapped(QStringLiteral("Ordenar"), [&] {
        BusyCursor busy(m_context.ui);
        if (direction == SinOrden) {
            m_grid->horizontalHeader()->setSortIndicatorShown(false);
            return;
        }
        const qint64 keep = currentRowId();
        m_sortColumn = column;
        m_sortDirection = direction;
        m_model->aboutToChange();
        try {
            applySort();
        } catch (...) {
            m_model->changed();
            throw;
        }
        m_model->changed();
        if (keep >= 0) m_records.find(QStringLiteral("%1 = %2").arg(m_spec.idField).arg(keep));
        showCurrentRow();
        writeSetting(m_spec.sortColumnKey, QString::number(column));
        writeSetting(m_spec.sortDirectionKey, QString::number(direction));
    });
}

void ListScreen::onHeaderClicked(int column)
{
    if (column < 0 || column >= m_spec.columns.size() || !m_spec.columns.at(column).sortable) return;
    const int direction =
        (column == m_sortColumn && m_sortDirection == Ascendente) ? Descendente : Ascendente;
    ordenar(column, direction);
}

void ListScreen::showCurrentRow()
{
    const int position = m_records.absolutePosition();
    {
        const QScopedValueRollback<bool> guard(m_syncingGrid, true);
        if (position >= 0 && m_model->columnCount() > 0)
            m_grid->setCurrentIndex(m_model->index(position, 0));
        else
            m_grid->selectionModel()->clearCurrentIndex();
    }
    const qint64 id = currentRowId();
    if (id >= 0) m_lastRowId = id;
    runTrapped(QStringLiteral("FilaCambiada"), [&] { filaCambiada(); });
}

void ListScreen::onGridRowChanged(int row)
{
    if (m_syncingGrid) return;
    if (row < 0) return;
    m_records.setAbsolutePosition(row);
    const qint64 id = currentRowId();
    if (id >= 0) m_lastRowId = id;
    runTrapped(QStringLiteral("FilaCambiada"), [&] {
        filaCambiada();
        recalculaEstados();
    });
}

// Columns fitted once, on the first load with rows; a width the user drags afterwards is kept across
// refreshes. Check and picture columns are only as wide as their heading.
void ListScreen::sizeColumns()
{
    m_columnsSized = true;
    QHeaderView* header = m_grid->horizontalHeader();
    header->setResizeContentsPrecision(RowsMeasured);
    const int last = int(m_spec.columns.size()) - 1;
    for (int c = 0; c <= last; ++c) {
        const bool mark = m_spec.columns.at(c).display != RecordSetModel::ColumnSpec::Display::Value;
        const int heading = header->sectionSizeHint(c);
        if (mark) {
            header->resizeSection(c, heading);
            continue;
        }
        if (c == last && header->stretchLastSection()) continue;
        m_grid->resizeColumnToContents(c);
        header->resizeSection(c,
                              std::clamp(header->sectionSize(c), heading, std::max(heading, WidestColumn)));
    }
}
