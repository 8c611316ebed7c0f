#pragma once
// EncabezadoOrden: the heading of a sortable grid, whose sort arrow points up for an ascending order and
// down for a descending one, as users read it in every other program.
//
// Qt's own heading hands the style a "sort down" mark for Qt::AscendingOrder, which the Fusion style draws
// as a downward arrow, so a list running newest-first showed an "ascending" arrow. This heading swaps the
// mark as it is drawn; sortIndicatorOrder() keeps Qt's meaning, so callers set and read the order as usual.

#include <QHeaderView>
#include <QStyleOptionHeader>

class EncabezadoOrden : public QHeaderView
{
    Q_OBJECT
public:
    explicit EncabezadoOrden(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The mark the style draws on section `logicalIndex`: None unsorted, SortUp ascending, SortDown
    // descending.
    QStyleOptionHeader::SortIndicator marcaMostrada(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};
