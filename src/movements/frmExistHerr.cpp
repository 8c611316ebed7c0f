/*
 * Builds the tool stock list in one of two kinds fixed when the screen is created: general or per
 * employee. specDe turns the kind into module, columns, filter fields, commands and settings keys,
 * each key suffixed 1 or 2. Every reload asks clsSrvExistencias for the rows of that kind, and the
 * amount total that comes back feeds the bold label at the right of the command row. ajustaEstados
 * narrows the buttons the rights already enable, according to the current row. The cost-change
 * button exists only in the general kind; after a saved change the list is read again on the same
 * tool.
 */
#include "frmExistHerr.h"

#include "AppState.h"
#include "CapturaTexto.h"
#include "CustodyByToolRequest.h"
#include "ListScreenHost.h"
#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "ValorFila.h"
#include "clsSrvExistencias.h"
#include "frmCambiaPrecio.h"
#include "modErrYMsg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {
constexpr int SeccionExistencias = 15;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionMovimientos = 8;
constexpr int SeccionPantalla = 15; // "HerrExistencias"
constexpr int CmdConsultar = 3;
constexpr int CmdBuscar = 4;
constexpr int CmdFiltrar = 5;
constexpr int CmdImprimir = 6;
constexpr int CmdSeries = 31;
} // namespace

frmExistHerr::frmExistHerr(const ScreenContext& context, int tipoExistencia, QWidget* parent)
    : ListScreen(context, specDe(context, tipoExistencia), parent), m_tipo(tipoExistencia)
{
    setObjectName(QStringLiteral("frmExistHerr"));
    // The bold total has a Minimum size policy, so the row shrinks other widgets before it cuts
    // the total. The stretch below pushes the total to the right end of the command row.
    lblTotal = new QLabel(this);
    QFont negrita = lblTotal->font();
    negrita.setBold(true);
    lblTotal->setFont(negrita);
    lblTotal->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred); // the total is never cut
    cmdCambiaPrecio = new QPushButton(QIcon::fromTheme(QStringLiteral("accessories-calculator")),
                                      context.messages.text(2782, SeccionMovimientos), this);
    // The button is hidden for the per-employee kind, and ajustaEstados also keeps it disabled
    // there.
    cmdCambiaPrecio->setVisible(m_tipo == General);
    connect(cmdCambiaPrecio, &QPushButton::clicked, this, [this] { cambiaPrecio(); });
    commandRow()->addWidget(cmdCambiaPrecio);
    commandRow()->addStretch(1);
    commandRow()->addWidget(lblTotal);
}

// The kind picks module 15 or 16, which also serves as the rights module. Settings keys get suffix
// 1 or 2, so the general kind stores "OrdenPor1" and the per-employee kind "OrdenPor2", and
// neither overwrites the other's filter or sort. Quantity columns pass -1 where money columns pass
// the currency decimals.
ListScreen::Spec frmExistHerr::specDe(const ScreenContext& context, int tipo)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section = SeccionExistencias) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;
    const int decimales = decimalesDeMascara(context.state.general.DecimalesMoneda);
    const bool general = tipo == General;

    Spec s;
    s.module = general ? 15 : 16;
    s.settingsSection = SeccionPantalla;
    s.rightsGroup = 2;
    s.rightsModule = s.module;
    s.caption = t(general ? 84 : 87, SeccionPrincipal);
    s.groupCaption = t(71, SeccionPrincipal);
    s.countText = t(11);
    s.idField = QStringLiteral("ID_HERRAMIENTA");
    const QString sufijo = QString::number(general ? 1 : 2);
    s.filterOnKey = QStringLiteral("FiltroActivo") + sufijo;
    s.filterFormKey = QStringLiteral("FiltroActivoFrm") + sufijo;
    s.filterSqlKey = QStringLiteral("FiltroActivoSql") + sufijo;
    s.sortColumnKey = QStringLiteral("OrdenPor") + sufijo;
    s.sortDirectionKey = QStringLiteral("TipoOrden") + sufijo;
    if (!general) s.columns.append({QStringLiteral("UBICACION"), t(9)});
    s.columns.append({QStringLiteral("CLAVE_HERRAMIENTA"), t(1)});
    s.columns.append({QStringLiteral("DESCRIPCION"), t(2)});
    s.columns.append({QStringLiteral("UNIDAD"), t(3)});
    s.columns.append({QStringLiteral("SERIE"), t(15), Display::Check});
    if (general) {
        s.columns.append({QStringLiteral("EXISTENCIAS_ALMACEN"), t(4), Display::Value, -1});
        s.columns.append({QStringLiteral("EXISTENCIAS_RESGUARDO"), t(5), Display::Value, -1});
        s.columns.append({QStringLiteral("EXISTENCIAS_TOTALES"), t(6), Display::Value, -1});
        s.columns.append({QStringLiteral("PRECIO"), t(7), Display::Value, decimales});
    } else {
        s.columns.append({QStringLiteral("BALANCE"), t(10), Display::Value, -1});
    }
    s.columns.append({QStringLiteral("MONTO"), t(8), Display::Value, decimales});
    s.searchFields = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(1)}, {QStringLiteral("DESCRIPCION"), t(2)}};
    s.filterFields = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(1), ColumnType::Text},
                      {QStringLiteral("CatHerramientas.DESCRIPCION"), t(2), ColumnType::Text},
                      {QStringLiteral("UNIDAD"), t(3), ColumnType::Text}};
    if (general) {
        s.filterFields.append({QStringLiteral("EXISTENCIAS_ALMACEN"), t(4), ColumnType::Decimal});
        s.filterFields.append({QStringLiteral("EXISTENCIAS_RESGUARDO"), t(5), ColumnType::Decimal});
    } else {
        // Prepended so that the location comes first among the per-employee filter fields, as it
        // does among the columns.
        s.filterFields.prepend({QStringLiteral("UBICACION"), t(9), ColumnType::Text});
    }
    s.commands = {
        {CmdConsultar, t(23, SeccionPrincipal), QStringLiteral("document-preview")},
        {CmdSeries, t(120, SeccionPrincipal), QStringLiteral("view-list-details")},
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdFiltrar, t(27, SeccionPrincipal), QStringLiteral("view-filter")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
    };
    return s;
}

// The service returns the rows together with their valued total. The total is stored and written
// to the label with the currency decimals and an empty currency symbol, so the label is refreshed
// on every reload, including filter changes.
RecordSet frmExistHerr::ObtenRegistros(const QString& condition)
{
    clsSrvExistencias existencias(context().database);
    ResultadoExistencias r = m_tipo == General ? existencias.ObtenExistencias(condition)
                                               : existencias.ObtenExistenciasEmpleado(condition);
    m_total = r.montoTotal;
    const int decimales = decimalesDeMascara(context().state.general.DecimalesMoneda);
    lblTotal->setText(context().messages.text(14, SeccionExistencias) + u' ' +
                      QLocale().toCurrencyString(m_total.toDouble(), QString(), decimales));
    return std::move(r.existencias);
}

// Sorting by any column other than the key adds the key as a tie-break in the same direction:
// "DESCRIPCION DESC" becomes "DESCRIPCION DESC, CLAVE_HERRAMIENTA DESC".
QString frmExistHerr::textoOrden(const QString& field, const QString& direction) const
{
    if (field == QLatin1String("CLAVE_HERRAMIENTA")) return field + u' ' + direction;
    return QStringLiteral("%1 %2, CLAVE_HERRAMIENTA %2").arg(field, direction);
}

Value frmExistHerr::valorFila(const QString& campo) const
{
    return ::valorFila(recordSet(), campo);
}

// This only turns off buttons the rights left enabled. Series needs a serial-numbered tool. Query
// needs something in custody: EXISTENCIAS_RESGUARDO in general, BALANCE per employee, above zero.
// The cost button needs the general kind, a current row and the module's modify right.
void frmExistHerr::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    if (states.contains(CmdSeries) && states[CmdSeries].enabled)
        states[CmdSeries].enabled = valorFila(QStringLiteral("SERIE")).toBool();
    const QString enResguardo =
        m_tipo == General ? QStringLiteral("EXISTENCIAS_RESGUARDO") : QStringLiteral("BALANCE");
    if (states.contains(CmdConsultar) && states[CmdConsultar].enabled)
        states[CmdConsultar].enabled = valorFila(enResguardo).toDecimal() > Decimal4();
    const bool fila = !valorFila(QStringLiteral("ID_HERRAMIENTA")).isNull();
    cmdCambiaPrecio->setEnabled(m_tipo == General && fila &&
                                context().permisos.derechosDe(2, spec().module).modificacion);
}

void frmExistHerr::filaCambiada()
{
    recalculaEstados();
}

void frmExistHerr::EjecutaComando(int code)
{
    switch (code) {
    case CmdConsultar:
        if (valorFila(QStringLiteral("ID_HERRAMIENTA")).isNull()) return;
        {
            // The custody request gets the whole list record set rather than an id.
            CustodyByToolRequest consulta{context(), recordSet()};
            context().screens.open(consulta);
        }
        break;
    case CmdSeries:
        series();
        break;
    case CmdBuscar:
        buscar();
        break;
    case CmdFiltrar:
        filtrar();
        break;
    case CmdImprimir:
        // Report 9 for the general kind and 10 per employee, both over the rows currently listed.
        context().host.ImprimeReporte(m_tipo == General ? 9 : 10, &recordSet());
        break;
    default:
        break;
    }
}

// Does nothing without a positive tool id on a serial-numbered row. Per employee, the employee's
// id is added so that only that employee's units are shown.
void frmExistHerr::series()
{
    const qint64 id = valorFila(QStringLiteral("ID_HERRAMIENTA")).toInt64();
    if (id <= 0 || !valorFila(QStringLiteral("SERIE")).toBool()) return;
    SeriesRequest consulta{
        context(), m_tipo == General ? SeriesRequest::ConsultaHerramienta : SeriesRequest::ConsultaEmpleado,
        id};
    if (m_tipo == PorEmpleado) consulta.idEmpleado = valorFila(QStringLiteral("ID_EMPLEADO")).toInt64();
    context().screens.open(consulta);
}

// The kind, the row and the modify right are checked again here, because the method is public and
// can run without its button. The dialog gets the current price and "key - description". Unless it
// is cancelled, the active id is set before the reload so the list comes back on the same tool.
void frmExistHerr::cambiaPrecio()
{
    context().messages.trap(QStringLiteral("frmExistHerr.cambiaPrecio"), [&] {
        const qint64 id = valorFila(QStringLiteral("ID_HERRAMIENTA")).toInt64();
        if (m_tipo != General || id <= 0) return;
        if (!context().permisos.TienePermiso(2, spec().module, modPermisos::Modificacion, true)) return;
        frmCambiaPrecio dialogo(context(), this);
        dialogo.ID_HERRAMIENTA = id;
        dialogo.PRECIO = valorFila(QStringLiteral("PRECIO")).toDecimal();
        dialogo.descripcion = valorFila(QStringLiteral("CLAVE_HERRAMIENTA")).toString() +
                              QStringLiteral(" - ") + valorFila(QStringLiteral("DESCRIPCION")).toString();
        dialogo.inicia();
        context().ui.exec(dialogo);
        if (dialogo.Cancelado) return;
        setIdActivo(id);
        gRefreshData();
    });
}
