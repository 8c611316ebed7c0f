/*
 * Dialog that shows the serial-numbered units of a tool, and what it allows depends on
 * g_TipoProceso. abre copies a SeriesRequest into a dialog, runs it modally and returns whether
 * anything changed. inicia picks the title and hint and the rows: processes 3, 4 and 7 read them
 * from the movements service into m_leidas, and the others use the caller's g_Series set, which is
 * edited in place. SeriesModel reads through filas() and sends edits to escribeSerie (processes 1,
 * 2 and 9, the number) or marca (processes 5 and 6, the choice), which write the record set and
 * repaint the row.
 */
#include "frmSeriesIniciales.h"

#include "MovimientosCampos.h"
#include "SeriesRequest.h"
#include "clsSrvMovimientos.h"
#include "modErrYMsg.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Message section of all the dialog's texts.
constexpr int Seccion = 8;
constexpr int MsgDemasiadasUnidades = 685;
constexpr int MsgSerieLarga = 740;

// Grid column order; Columnas is the count, used by columnCount and cambio.
enum Columna
{
    ColPartida,
    ColUbicacion,
    ColElegida,
    ColSerie,
    ColNota,
    Columnas
};
} // namespace

// The unit rows as the grid shows them: line, place as text, choice, number. The choice and the number
// are editable only in the processes that change them; both go through the screen's rules.
class SeriesModel : public QAbstractTableModel
{
public:
    explicit SeriesModel(frmSeriesIniciales& screen) : QAbstractTableModel(&screen), m_screen(screen) {}

    // Titles arrive in Columna order; almacen and baja are the texts for places 1 and 3. The reset
    // makes the view read the row count again from filas().
    void reset(QStringList titulos, QString almacen, QString baja)
    {
        beginResetModel();
        m_titulos = std::move(titulos);
        m_almacen = std::move(almacen);
        m_baja = std::move(baja);
        endResetModel();
    }
    // Repaints every column of one row after the screen has written it.
    void cambio(int fila) { emit dataChanged(index(fila, 0), index(fila, Columnas - 1)); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Shows zero rows while the screen has no record set.
        return parent.isValid() || !m_screen.filas() ? 0 : m_screen.filas()->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columnas; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // A column without a title gets no header.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_titulos.size())
            return {};
        return m_titulos.at(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (index.column() == ColSerie && m_screen.capturaNumeros()) f |= Qt::ItemIsEditable;
        if (index.column() == ColElegida && m_screen.eligeUnidades()) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const RecordSet* rs = m_screen.filas();
        if (!rs || !index.isValid()) return {};
        auto valor = [&](QStringView campo) {
            // A missing field gives an empty Value. Rows are read by index, so painting never
            // moves the record set's cursor.
            const int c = rs->fieldIndex(campo);
            return c < 0 ? Value() : rs->valueAt(index.row(), c);
        };
        switch (index.column()) {
        case ColPartida:
            if (role == Qt::DisplayRole)
                return valor(u"PARTIDA").isNull() ? QString() : valor(u"PARTIDA").toString();
            break;
        case ColUbicacion:
            if (role == Qt::DisplayRole) {
                // Place 1 shows the store text, place 2 the row's employee name, place 3 the baja
                // text, and any other value nothing.
                switch (valor(u"Ubicacion").toInt64()) {
                case 1:
                    return m_almacen;
                case 2:
                    return valor(u"NOMBRE_EMPLEADO").toString();
                case 3:
                    return m_baja;
                default:
                    return QString();
                }
            }
            break;
        case ColElegida:
            if (role == Qt::CheckStateRole) return valor(u"SELECCION").toBool() ? Qt::Checked : Qt::Unchecked;
            break;
        case ColSerie:
            if (role == Qt::DisplayRole || role == Qt::EditRole) return valor(u"SERIE_DESC").toString();
            break;
        case ColNota:
            // Notes are looked up by the unit's ID_SERIE; rows without one show no note.
            if (role == Qt::DisplayRole && !valor(u"ID_SERIE").isNull())
                return m_screen.g_Notas.value(valor(u"ID_SERIE").toInt64());
            break;
        default:
            break;
        }
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Returns the screen's answer, so a refused or unchanged edit reports no change to the
        // view.
        if (index.column() == ColSerie && role == Qt::EditRole)
            return m_screen.escribeSerie(index.row(), value.toString());
        if (index.column() == ColElegida && role == Qt::CheckStateRole)
            return m_screen.marca(index.row(), value.toInt() == Qt::Checked);
        return false;
    }

private:
    frmSeriesIniciales& m_screen;
    QStringList m_titulos;
    QString m_almacen;
    QString m_baja;
};

frmSeriesIniciales::frmSeriesIniciales(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_modelo(new SeriesModel(*this))
{
    setObjectName(QStringLiteral("frmSeriesIniciales"));
    lblIndicacion = new QLabel(this);
    lblIndicacion->setWordWrap(true);
    lblCuenta = new QLabel(this);
    lblAviso = new QLabel(this);
    lblAviso->setAlignment(Qt::AlignCenter);
    lblAviso->setWordWrap(true);
    grdHerrSerie = new QTableView(this);
    grdHerrSerie->setModel(m_modelo);
    grdHerrSerie->verticalHeader()->hide();
    grdHerrSerie->horizontalHeader()->setStretchLastSection(true);
    grdHerrSerie->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHerrSerie->setSelectionMode(QAbstractItemView::SingleSelection);
    grdHerrSerie->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
    m_pila = new QStackedWidget(this);
    m_pila->addWidget(grdHerrSerie);
    m_pila->addWidget(lblAviso);
    cmdCerrar = new QPushButton(texto(2762), this);
    // Keeps Return, pressed while typing numbers in the grid, from triggering Close.
    cmdCerrar->setAutoDefault(false);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botones = new QHBoxLayout;
    botones->addWidget(lblCuenta, 1);
    botones->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblIndicacion);
    layout->addWidget(m_pila, 1);
    layout->addLayout(botones);
    resize(560, 420);
}

frmSeriesIniciales::~frmSeriesIniciales() = default;

QString frmSeriesIniciales::texto(int numero) const
{
    return m_context.messages.text(numero, Seccion);
}

void frmSeriesIniciales::abre(SeriesRequest& request)
{
    frmSeriesIniciales pantalla(request.context);
    pantalla.g_TipoProceso = request.proceso;
    pantalla.g_IdHerramientas = request.idHerramienta;
    pantalla.g_IdEmpleado = request.idEmpleado;
    pantalla.g_IdDetalleMovim = request.idDetalleMovim;
    pantalla.g_Series = request.series;
    // The quantity is a fixed-point Decimal4; dividing raw by Scale keeps whole units only, so 3.5
    // units becomes 3.
    pantalla.g_Cantidad = int(request.cantidad.raw() / Decimal4::Scale);
    pantalla.g_TituloNotas = request.tituloNotas;
    pantalla.g_Notas = request.notas;
    pantalla.inicia();
    request.context.ui.exec(pantalla);
    // Read after the modal run ends; any accepted number or choice set it.
    request.hayCambios = pantalla.g_hayCambios;
}

bool frmSeriesIniciales::capturaNumeros() const
{
    // Only processes 1, 2 and 9 type numbers; every other process leaves the number column
    // read-only.
    return g_TipoProceso == 1 || g_TipoProceso == 2 || g_TipoProceso == 9;
}

bool frmSeriesIniciales::eligeUnidades() const
{
    // Only processes 5 and 6 check units; elsewhere the choice column is hidden and not checkable.
    return g_TipoProceso == 5 || g_TipoProceso == 6;
}

void frmSeriesIniciales::inicia()
{
    m_context.messages.trap(QStringLiteral("frmSeriesIniciales.inicia"), [&] {
        struct Proceso
        {
            int proceso;
            int titulo;
            int indicacion;
        };
        // Each entry is a process, its title text and its hint text (0 for none).
        static constexpr Proceso procesos[] = {{1, 22, 24}, {2, 30, 23}, {3, 26, 0}, {4, 26, 0},
                                               {5, 27, 28}, {6, 27, 32}, {7, 26, 0}, {9, 30, 0}};
        // An unlisted process gets title 26 and no hint. For example, process 6 gets title 27,
        // hint 32 and then the employee's name.
        Proceso actual{g_TipoProceso, 26, 0};
        for (const Proceso& p : procesos)
            if (p.proceso == g_TipoProceso) actual = p;
        setWindowTitle(texto(actual.titulo));
        QString indicacion = actual.indicacion ? texto(actual.indicacion) : QString();
        if (g_TipoProceso == 6 && !g_NombreEmpleado.isEmpty()) indicacion += u' ' + g_NombreEmpleado;
        lblIndicacion->setText(indicacion);
        lblIndicacion->setVisible(!indicacion.isEmpty());

        clsSrvMovimientos movimientos(m_context.database);
        // Process 3 reads all units of the tool, 4 the units of a movement line and 7 the tool's
        // units with the employee; these rows belong to the dialog.
        switch (g_TipoProceso) {
        case 3:
            m_leidas = movimientos.ObtenSeriesHerramienta(g_IdHerramientas);
            m_filas = &m_leidas;
            break;
        case 4:
            m_leidas = movimientos.ObtenSeriesDetalle(g_IdDetalleMovim);
            m_filas = &m_leidas;
            break;
        case 7:
            m_leidas = movimientos.ObtenSeriesEmpleado(g_IdHerramientas, g_IdEmpleado);
            m_filas = &m_leidas;
            break;
        default:
            m_filas = g_Series;
            // A choosing process fills the caller's empty set with the store's units before
            // showing it.
            if (eligeUnidades()) llenaEleccion();
            break;
        }
        // Column titles in Columna order; the notes title comes from the caller, and the notes
        // column is hidden when that title is empty.
        m_modelo->reset({texto(2779), texto(18), texto(2778), texto(19), g_TituloNotas}, texto(2764),
                        texto(2765));
        grdHerrSerie->setColumnHidden(ColNota, g_TituloNotas.isEmpty());
        grdHerrSerie->setColumnHidden(ColElegida, !eligeUnidades());
        // The place column is hidden while numbers are typed.
        grdHerrSerie->setColumnHidden(ColUbicacion, capturaNumeros());
        grdHerrSerie->setColumnWidth(ColPartida, 70);
        grdHerrSerie->setColumnWidth(ColUbicacion, 180);
        grdHerrSerie->setColumnWidth(ColElegida, 80);
        const bool vacio = !m_filas || m_filas->recordCount() == 0;
        lblAviso->setText(texto(2777));
        // With no rows the notice page replaces the grid.
        m_pila->setCurrentWidget(vacio ? static_cast<QWidget*>(lblAviso) : grdHerrSerie);
        if (!vacio) {
            // Starts on the cell the process edits: the number, the check box, or else the line.
            const int primera = capturaNumeros() ? ColSerie : eligeUnidades() ? ColElegida : ColPartida;
            grdHerrSerie->setCurrentIndex(m_modelo->index(0, primera));
        }
        muestraCuenta();
    });
}

void frmSeriesIniciales::llenaEleccion()
{
    // Fills only an empty set, so reopening the dialog keeps the units already chosen.
    if (!g_Series || g_Series->recordCount() > 0) return;
    clsSrvMovimientos movimientos(m_context.database);
    RecordSet enAlmacen =
        movimientos.ObtenSeriesHerramienta(g_IdHerramientas, QStringLiteral("UBICACION = 1"));
    for (enAlmacen.moveFirst(); !enAlmacen.isEof(); enAlmacen.moveNext()) {
        g_Series->addNew();
        // Copies only the fields the caller's set has; every new row gets g_Partida and starts
        // unchecked.
        for (QStringView campo : {u"ID_SERIE", u"ID_HERRAMIENTA", u"SERIE_DESC", u"Ubicacion"})
            if (g_Series->fieldIndex(campo) >= 0) g_Series->setValue(campo, enAlmacen.value(campo));
        g_Series->setValue(u"PARTIDA", qint64(g_Partida));
        g_Series->setValue(u"SELECCION", false);
        g_Series->update();
    }
}

// Counts checked rows by index without moving the cursor; it is 0 when there is no set or no
// SELECCION field.
int frmSeriesIniciales::elegidas() const
{
    if (!m_filas) return 0;
    const int c = m_filas->fieldIndex(u"SELECCION");
    int n = 0;
    for (int fila = 0; c >= 0 && fila < m_filas->recordCount(); ++fila)
        if (m_filas->valueAt(fila, c).toBool()) ++n;
    return n;
}

void frmSeriesIniciales::muestraCuenta()
{
    lblCuenta->setVisible(eligeUnidades());
    // Shown only while choosing; the text gets the checked count and g_Cantidad.
    lblCuenta->setText(modErrYMsg::fillPlaceholders(
        texto(2776), {QString::number(elegidas()), QString::number(g_Cantidad)}));
}

bool frmSeriesIniciales::escribeSerie(int fila, const QString& tecleado)
{
    // Refused outside the typing processes or for a row out of range.
    if (!capturaNumeros() || !m_filas || fila < 0 || fila >= m_filas->recordCount()) return false;
    bool hecho = false;
    m_context.messages.trap(QStringLiteral("frmSeriesIniciales.escribeSerie"), [&] {
        QString numero = tecleado;
        // An over-long number is warned about, then cut to LargoSerie and still saved.
        if (numero.size() > MovimientosCampos::LargoSerie) {
            m_context.messages.showMessage(MsgSerieLarga, MsgStyle::Exclamation);
            numero = numero.left(MovimientosCampos::LargoSerie);
        }
        m_filas->setAbsolutePosition(fila);
        // An unchanged number returns false and leaves g_hayCambios alone.
        if (m_filas->value(u"SERIE_DESC").toString() == numero) return;
        m_filas->setValue(u"SERIE_DESC", numero);
        m_filas->update();
        g_hayCambios = true;
        m_modelo->cambio(fila);
        hecho = true;
    });
    // After a saved number the cursor moves down to the next row's number, so typing continues row
    // by row.
    if (hecho && fila + 1 < m_filas->recordCount())
        grdHerrSerie->setCurrentIndex(m_modelo->index(fila + 1, ColSerie));
    return hecho;
}

bool frmSeriesIniciales::marca(int fila, bool elegida)
{
    // Refused outside the choosing processes or for a row out of range.
    if (!eligeUnidades() || !m_filas || fila < 0 || fila >= m_filas->recordCount()) return false;
    bool hecho = false;
    m_context.messages.trap(QStringLiteral("frmSeriesIniciales.marca"), [&] {
        m_filas->setAbsolutePosition(fila);
        if (m_filas->value(u"SELECCION").toBool() == elegida) return;
        // Checking stops at g_Cantidad; with 2 allowed and 2 checked, a third is refused with a
        // message. Unchecking is always allowed.
        if (elegida && elegidas() >= g_Cantidad) {
            m_context.messages.showMessage(MsgDemasiadasUnidades, MsgStyle::Exclamation);
            return;
        }
        m_filas->setValue(u"SELECCION", elegida);
        m_filas->update();
        g_hayCambios = true;
        m_modelo->cambio(fila);
        muestraCuenta();
        hecho = true;
    });
    // A refusal returns false, so the check box keeps its previous state.
    return hecho;
}
