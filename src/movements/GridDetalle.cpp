/*
 * Shows a RecordSet of detail lines in a read-only, single-row-select table placed below a main
 * table. The inner model can replace code columns with captions and blank out zero or null values.
 * `setColumnas` clears those per-column settings, so `setTextos` and `setVacioEnCero` must be
 * called after it. `muestra` swaps in new lines, puts the cursor on the first or last one, and
 * fits the column widths on the first non-empty load. Scrolling to the cursor is deferred until
 * the grid has its real size. `colocaBajo` inserts a tab bar, a label and the grid itself into the
 * main table's vertical layout.
 */
#include "GridDetalle.h"

#include "EncabezadoOrden.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int FilasMedidas = 60; // enough lines to see the usual lengths
} // namespace

class GridDetalle::Modelo : public RecordSetModel
{
public:
    using RecordSetModel::RecordSetModel;

    // Both sets are keyed by view column. `textos` maps a column to a code-to-caption table; a
    // code missing from that table shows an empty string.
    QHash<int, QHash<qint64, QString>> textos;
    QSet<int> vacioEnCero;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A code shown as its caption reads as text: on the left.
        if (index.isValid() && role == Qt::TextAlignmentRole && textos.contains(index.column()))
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        if (index.isValid() && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
            const int columna = index.column();
            const int campo = fieldIndexOf(columna);
            // A view column with no underlying field (`campo < 0`) falls through to the base
            // model.
            if (campo >= 0 && (textos.contains(columna) || vacioEnCero.contains(columna))) {
                const Value& v = recordSet()->valueAt(index.row(), campo);
                if (textos.contains(columna)) return textos.value(columna).value(v.toInt64());
                // A null value, or one equal to a default-constructed Decimal4, shows as blank
                // text. Any other value goes to the base model's formatting.
                if (v.isNull() || v.toDecimal() == Decimal4()) return QString();
            }
        }
        return RecordSetModel::data(index, role);
    }
};

GridDetalle::GridDetalle(QWidget* parent) : QTableView(parent), m_modelo(new Modelo(this))
{
    // The model points at the member `m_lineas`, so `muestra` replaces its contents in place
    // rather than handing the model a new record set.
    m_modelo->setRecordSet(&m_lineas);
    setHorizontalHeader(new EncabezadoOrden(Qt::Horizontal, this));
    setModel(m_modelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridDetalle::encabezadoPulsado);
}

void GridDetalle::setColumnas(const QList<RecordSetModel::ColumnSpec>& columnas)
{
    m_modelo->textos.clear();
    m_modelo->vacioEnCero.clear();
    m_modelo->setColumns(columnas);
}

void GridDetalle::setTextos(int columna, QHash<qint64, QString> textos)
{
    m_modelo->textos.insert(columna, std::move(textos));
}

void GridDetalle::setVacioEnCero(int columna)
{
    m_modelo->vacioEnCero.insert(columna);
}

void GridDetalle::copiaApariencia(const QTableView& principal, const QString& formatoFecha)
{
    setPalette(principal.palette());
    setAlternatingRowColors(principal.alternatingRowColors());
    setShowGrid(principal.showGrid());
    setGridStyle(principal.gridStyle());
    setFrameShape(principal.frameShape());
    setFrameShadow(principal.frameShadow());
    horizontalHeader()->setStyleSheet(principal.horizontalHeader()->styleSheet());
    m_modelo->setDateFormat(formatoFecha);
}

void GridDetalle::muestra(RecordSet lineas, bool enUltima)
{
    // The move is bracketed by `aboutToChange` and `changed`, so the view never reads the record
    // set mid-swap.
    m_modelo->aboutToChange();
    m_lineas = std::move(lineas);
    m_modelo->changed();
    if (enUltima)
        m_lineas.moveLast();
    else
        m_lineas.moveFirst();
    // An empty set returns here, before any widths are fitted, so the widths are fitted on the
    // first non-empty lines shown.
    if (m_lineas.recordCount() == 0) return;
    if (!m_anchosPuestos) ajustaAnchos();
    setCurrentIndex(m_modelo->index(m_lineas.absolutePosition(), 0));
    // A grid just shown or resized by its screen gets its size from the layout afterwards, and a hidden
    // one has none: the cursor's line is brought into view once the size is known.
    if (isVisible())
        cursorALaVistaLuego();
    else
        m_cursorAlMostrar = true;
}

void GridDetalle::cursorALaVistaLuego()
{
    // Posted after the layout's own request, so it runs with the grid at its size.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (currentIndex().isValid()) scrollTo(currentIndex());
        },
        Qt::QueuedConnection);
}

void GridDetalle::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!m_cursorAlMostrar) return;
    m_cursorAlMostrar = false;
    cursorALaVistaLuego();
}

void GridDetalle::ajustaAnchos()
{
    // Once, on the first lines shown: fitted to them (a long text no wider than a third of the grid);
    // afterwards the widths the user leaves are kept from row to row.
    m_anchosPuestos = true;
    QHeaderView* encabezado = horizontalHeader();
    encabezado->setResizeContentsPrecision(FilasMedidas);
    // The cap is at least 120 px. The upper bound is never below the header's hint, which keeps
    // the clamp's lower bound at or under its upper bound. For example, with a 900 px viewport the
    // cap is 300: content of 450 px gives 300, and content of 60 px with an 80 px hint gives 80.
    const int maximo = std::max(120, viewport()->width() / 3);
    for (int columna = 0; columna < m_modelo->columnCount(); ++columna) {
        if (isColumnHidden(columna)) continue;
        resizeColumnToContents(columna);
        encabezado->resizeSection(
            columna, std::clamp(encabezado->sectionSize(columna), encabezado->sectionSizeHint(columna),
                                std::max(maximo, encabezado->sectionSizeHint(columna))));
    }
}

bool GridDetalle::enLinea()
{
    const QModelIndex actual = currentIndex();
    // Moves the record set's cursor to the selected row. Returns false, leaving the cursor
    // unchanged, when nothing is selected or the row is past the end.
    if (!actual.isValid() || actual.row() >= m_lineas.recordCount()) return false;
    m_lineas.setAbsolutePosition(actual.row());
    return true;
}

RecordSetModel& GridDetalle::modelo()
{
    return *m_modelo;
}

void GridDetalle::colocaBajo(QTableView* principal, QTabBar* pestanas, const QStringList& vistas,
                             QLabel* etiqueta)
{
    pestanas->setExpanding(false);
    for (const QString& vista : vistas)
        pestanas->addTab(vista);
    etiqueta->setContentsMargins(6, 2, 6, 0);
    auto* caja = qobject_cast<QVBoxLayout*>(principal->parentWidget()->layout());
    // The inserts shift positions. With the main table at 0: the tabs go to 0 (above it), the
    // table moves to 1, the label goes to 2 and the grid to 3, the grid with stretch 1 so it takes
    // the spare height.
    const int donde = caja->indexOf(principal);
    caja->insertWidget(donde, pestanas);
    caja->insertWidget(donde + 2, etiqueta);
    caja->insertWidget(donde + 3, this, 1);
}
