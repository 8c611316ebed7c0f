/*
 * Header view that inverts the sort mark Qt hands the style: initStyleOptionForIndex rewrites any
 * shown mark to SortUp for an ascending order and SortDown for a descending one, and marcaMostrada
 * reads back the rewritten mark.
 */
#include "EncabezadoOrden.h"

EncabezadoOrden::EncabezadoOrden(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
}

QStyleOptionHeader::SortIndicator EncabezadoOrden::marcaMostrada(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOptionForIndex(&option, logicalIndex);
    return option.sortIndicator;
}

void EncabezadoOrden::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Unsorted sections keep None; only the sorted section's mark is replaced.
    if (option->sortIndicator != QStyleOptionHeader::None)
        option->sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                           : QStyleOptionHeader::SortDown;
}
