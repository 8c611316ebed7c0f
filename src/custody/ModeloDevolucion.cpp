/*
 * Presents a RecordSet of return rows as an eight-column table model and supplies the combo-box
 * delegate for its state column. Cells are read live from the set through the field named for each
 * column. Ticks and state edits go through ReglasResguardo, after which the whole row is signalled
 * and marcasCambiadas is emitted. DelegadoEstado reads the state texts from the model itself and
 * maps combo position p to state p + 1.
 */
#include "ModeloDevolucion.h"

#include "CapturaTexto.h"
#include "ReglasResguardo.h"

#include <QComboBox>

namespace {
// Indexed by Columna, so this array and the enum must keep the same order and count.
QStringView campoDe(int columna)
{
    static const QStringView campos[] = {
        u"DOCUMENTO", u"CLAVE_HERRAMIENTA", u"DESCRIPCION",   u"CANTIDAD",
        u"UNIDAD",    u"DEVOLVER",          u"SERIE_DESCRIP", u"ESTADO_DEVOLUCION"};
    return campos[columna];
}
} // namespace

ModeloDevolucion::ModeloDevolucion(QStringList titulos, QStringList estados, QObject* parent)
    : QAbstractTableModel(parent), m_titulos(std::move(titulos)), m_estados(std::move(estados))
{
}

void ModeloDevolucion::setFilas(RecordSet* filas)
{
    // A reset makes attached views drop all their indexes, because the whole row source is
    // replaced.
    beginResetModel();
    m_filas = filas;
    endResetModel();
}

void ModeloDevolucion::refresca()
{
    // Repaints every cell at once; with no rows there is no range to report.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, Columnas - 1));
}

int ModeloDevolucion::rowCount(const QModelIndex& parent) const
{
    // A flat table: valid parents have no children, and a null set gives zero rows.
    return parent.isValid() || !m_filas ? 0 : m_filas->recordCount();
}

int ModeloDevolucion::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

QVariant ModeloDevolucion::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions are given; sections past the supplied titles get none.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_titulos.size()) return {};
    return m_titulos.at(section);
}

Qt::ItemFlags ModeloDevolucion::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Devolver is only a check box and Estado is edited through DelegadoEstado; every other column
    // is read-only.
    if (index.column() == ColDevolver) f |= Qt::ItemIsUserCheckable;
    if (index.column() == ColEstado) f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloDevolucion::data(const QModelIndex& index, int role) const
{
    if (!m_filas || !index.isValid() || index.row() >= m_filas->recordCount()) return {};
    // The column's field value is read once for all roles; the Estado column's state is read again
    // below through ReglasResguardo.
    const Value v = m_filas->valueAt(index.row(), m_filas->fieldIndex(campoDe(index.column())));
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColDevolver) return {};
        if (index.column() == ColEstado) {
            const int estado = ReglasResguardo::estado(*m_filas, index.row());
            // State n shows text n - 1 of m_estados, so state 3 shows m_estados[2]; a state
            // outside 1 to the list size shows empty.
            return estado >= 1 && estado <= m_estados.size() ? m_estados.at(estado - 1) : QString();
        }
        // Quantities are formatted with m_decimales (-1 until setDecimales is called) and the
        // user's decimal separator.
        if (index.column() == ColCantidad)
            return textoNumeroCapturado(v.toDecimal(), m_decimales, ObtenSeparadorDecimal());
        return ConvierteTexto(v);
    case Qt::EditRole:
        // The edit role of Estado is the state number, which DelegadoEstado turns into a combo
        // index.
        if (index.column() == ColEstado) return ReglasResguardo::estado(*m_filas, index.row());
        return ConvierteTexto(v);
    case Qt::CheckStateRole:
        if (index.column() == ColDevolver) return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColCantidad || index.column() == ColDocumento)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // The OBSERVACION notes show as the tool tip on every cell of the row; blank or whitespace
    // notes give no tip.
    case Qt::ToolTipRole: {
        const QString notas = m_filas->valueAt(index.row(), m_filas->fieldIndex(u"OBSERVACION")).toString();
        return notas.trimmed().isEmpty() ? QVariant() : QVariant(notas);
    }
    default:
        return {};
    }
}

bool ModeloDevolucion::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_filas || !index.isValid()) return false;
    // Any value other than Qt::Checked unticks the row.
    if (index.column() == ColDevolver && role == Qt::CheckStateRole) {
        ReglasResguardo::marca(*m_filas, index.row(), value.toInt() == Qt::Checked);
    } else if (index.column() == ColEstado && role == Qt::EditRole) {
        ReglasResguardo::ponEstado(*m_filas, index.row(), value.toInt());
    } else {
        return false;
    }
    // The whole row is signalled because marca or ponEstado can change both the tick and the
    // state.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), Columnas - 1));
    emit marcasCambiadas();
    return true;
}

QWidget* DelegadoEstado::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    Q_UNUSED(option);
    auto* caja = new QComboBox(parent);
    if (const auto* modelo = qobject_cast<const ModeloDevolucion*>(index.model()))
        caja->addItems(modelo->estados());
    return caja;
}

void DelegadoEstado::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // State n selects combo item n - 1; a state text that parses to 0 gives -1, which means no
    // selection.
    static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt() - 1);
}

void DelegadoEstado::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Combo index i is stored as state i + 1; with nothing selected this passes 0, which ponEstado
    // ignores.
    model->setData(index, static_cast<QComboBox*>(editor)->currentIndex() + 1, Qt::EditRole);
}
