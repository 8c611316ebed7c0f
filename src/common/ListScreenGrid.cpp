// The list screen's grid: sort by a heading, the grid's current row kept in step with the record set's,
// and column widths fitted to the first rows shown.
#include "ListScreen.h"

#include "RecordSetModel.h"
#include "Ui.h"

#include <QAbstractButton>
#include <QByteArray>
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
        writeSettings({{m_spec.sortColumnKey, QString::number(column)},
                       {m_spec.sortDirectionKey, QString::number(direction)}});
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

void ListScreen::syncGridToRecords()
{
    if (!m_loaded || m_unloaded) return;
    const int position = m_records.absolutePosition();
    const QModelIndex current = m_grid->currentIndex();
    if (current.isValid() ? current.row() == position : position < 0) return;
    showCurrentRow();
    runTrapped(QStringLiteral("EstadoBotones"), [&] { recalculaEstados(); });
}

void ListScreen::openRow()
{
    for (const int code : {1, 3}) {
        QAbstractButton* b = m_buttons.value(code);
        if (b && b->isEnabled()) {
            runCommand(code);
            return;
        }
    }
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
QString ListScreen::columnsKey() const
{
    return QStringLiteral("AnchoColumnas") + (m_view > 0 ? QString::number(m_view + 1) : QString());
}

void ListScreen::saveColumns()
{
    if (!m_columnsSized) return;
    writeSetting(columnsKey(), QString::fromLatin1(m_grid->horizontalHeader()->saveState().toBase64()));
}

void ListScreen::sizeColumns()
{
    m_columnsSized = true;
    QHeaderView* header = m_grid->horizontalHeader();
    // The widths the user left last time, when they still fit these columns.
    const QByteArray saved = QByteArray::fromBase64(readSetting(columnsKey(), QString()).toLatin1());
    if (!saved.isEmpty() && header->restoreState(saved) && header->count() == m_spec.columns.size()) return;
    header->setResizeContentsPrecision(RowsMeasured);
    const int last = int(m_spec.columns.size()) - 1;
    const int stretch =
        m_spec.stretchColumn >= 0 && m_spec.stretchColumn <= last ? m_spec.stretchColumn : last;
    header->setStretchLastSection(stretch == last);
    for (int c = 0; c <= last; ++c)
        header->setSectionResizeMode(c, c == stretch && stretch != last ? QHeaderView::Stretch
                                                                        : QHeaderView::Interactive);
    for (int c = 0; c <= last; ++c) {
        const bool mark = m_spec.columns.at(c).display != RecordSetModel::ColumnSpec::Display::Value;
        const int heading = header->sectionSizeHint(c);
        if (mark) {
            header->resizeSection(c, heading);
            continue;
        }
        if (c == stretch) continue;
        m_grid->resizeColumnToContents(c);
        header->resizeSection(c,
                              std::clamp(header->sectionSize(c), heading, std::max(heading, WidestColumn)));
    }
}
