/*
 * Shows the history of the tools in two views chosen on a tab bar: by employee and by tool. The
 * upper list comes unfiltered from the employee or tool service. The GridDetalle below it holds
 * the history lines of the current row from clsSrvHistoria, read again only when that row's id
 * changes. Each view remembers its last row in m_idModo, so switching tabs returns to it. The line
 * sort is kept in the settings under keys 2 and 4, apart from the list's own sort keys 1 and 3.
 * Printing sends the lines as report data, with the header fields of the current row as
 * parameters.
 */
#include "frmHistHerr.h"

#include "AppState.h"
#include "CapturaTexto.h"
#include "GridDetalle.h"
#include "ImageCatalogRequest.h"
#include "ListScreenHost.h"
#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "SettingText.h"
#include "ValorFila.h"
#include "clsSrvEmpleados.h"
#include "clsSrvHerramientas.h"
#include "clsSrvHistoria.h"
#include "modErrYMsg.h"
#include "modReportes.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int SeccionMovimientos = 8;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionHistoria = 13;
constexpr int SeccionResguardos = 9;
constexpr int SeccionPantalla = 13; // "HerrHistoria"
constexpr int CmdBuscar = 4;
constexpr int CmdImprimir = 6;
constexpr int CmdImagen = 7;
constexpr int CmdSeries = 31;
constexpr int ReporteHistoria = 12;
constexpr int TxtSinRegistros = 6;
constexpr int TxtHistorialDe = 2796;
constexpr int ColNombre = 3;
} // namespace

frmHistHerr::frmHistHerr(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent)
{
    setObjectName(QStringLiteral("frmHistHerr"));
    tabHistoria = new QTabBar(this);
    tabHistoria->setObjectName(QStringLiteral("tabHistoria"));
    // Clicking the column already sorted ascending turns it descending. Any other click sorts
    // ascending. For example, two clicks on column 1 give ascending, then descending.
    connect(tabHistoria, &QTabBar::currentChanged, this, [this](int index) { cambiaVista(index); });

    lblDetalle = new QLabel(this);
    grDetalle = new GridDetalle(this);
    grDetalle->setObjectName(QStringLiteral("grDetalle"));
    columnasLineas();
    connect(grDetalle, &GridDetalle::encabezadoPulsado, this, [this](int columna) {
        ordenaLineas(columna,
                     columna == m_ordenLineas && m_direccionLineas == Ascendente ? Descendente : Ascendente);
    });

    QStringList vistas;
    for (const View& v : spec().views)
        vistas << v.caption;
    // Tab captions follow the order of the views, employee first and tool second. The tab index is
    // therefore the mode minus one, as muestraModo and preparaVista assume.
    grDetalle->colocaBajo(grid(), tabHistoria, vistas, lblDetalle);
    // History has no filter: the switch would offer nothing.
    filterSwitch()->hide();
    // The first tab, employees, is prepared before any view change so its columns and line sort
    // are in place.
    preparaVista(0);
}

QString frmHistHerr::texto(int numero, int seccion) const
{
    return context().messages.text(numero, seccion);
}

// Screen module 13 is checked against rights module 14. The list sort keys end in 1 for employees
// and 3 for tools; preparaVista and ordenaLineas keep 2 and 4 for the line grid.
ListScreen::Spec frmHistHerr::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section = SeccionMovimientos) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;

    Spec s;
    s.module = 13;
    s.settingsSection = SeccionPantalla;
    s.rightsGroup = 2;
    s.rightsModule = 14;
    s.caption = t(86, SeccionPrincipal);
    s.groupCaption = t(71, SeccionPrincipal);
    s.commands = {
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
        {CmdImagen, t(29, SeccionPrincipal), QStringLiteral("image-x-generic")},
        {CmdSeries, t(120, SeccionPrincipal), QStringLiteral("view-list-details")},
    };

    auto vista = [&](int modo) {
        View v;
        v.caption = t(modo == PorEmpleado ? 20 : 21, SeccionHistoria);
        // No filter: keys of their own, never written with anything.
        v.filterOnKey = QStringLiteral("FiltroActivo%1").arg(modo);
        v.filterFormKey = QStringLiteral("FiltroActivoFrm%1").arg(modo);
        v.filterSqlKey = QStringLiteral("FiltroActivoSql%1").arg(modo);
        v.sortColumnKey = QStringLiteral("Orden%1").arg(modo == PorEmpleado ? 1 : 3);
        v.sortDirectionKey = QStringLiteral("TipoOrden%1").arg(modo == PorEmpleado ? 1 : 3);
        v.reportKind = ReporteHistoria;
        return v;
    };
    View empleados = vista(PorEmpleado);
    empleados.idField = QStringLiteral("ID_EMPLEADO");
    empleados.columns = {{QStringLiteral("NOMBRE"), t(2790)},
                         {QStringLiteral("DEPARTAMENTO"), t(2791)},
                         {QStringLiteral("TELEFONO_DIRECTO"), t(2792)},
                         {QStringLiteral("EXTENCION"), t(2793)},
                         {QStringLiteral("CORREO_ELECTRONICO"), t(2794)},
                         {QStringLiteral("ID_IMAGEN"), t(2795), Display::ImageMark, -1, false}};
    empleados.stretchColumn = 0;
    empleados.searchFields = {{QStringLiteral("NOMBRE"), t(2790)},
                              {QStringLiteral("DEPARTAMENTO"), t(2791)},
                              {QStringLiteral("TELEFONO_DIRECTO"), t(2792)},
                              {QStringLiteral("EXTENCION"), t(2793)},
                              {QStringLiteral("CORREO_ELECTRONICO"), t(2794)}};
    View herramientas = vista(PorHerramienta);
    herramientas.idField = QStringLiteral("ID_HERRAMIENTA");
    herramientas.columns = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(10)},
                            {QStringLiteral("DESCRIPCION"), t(11)},
                            {QStringLiteral("UNIDAD"), t(13)},
                            {QStringLiteral("SERIE"), t(26), Display::Check},
                            {QStringLiteral("ID_IMAGEN"), t(2795), Display::ImageMark, -1, false}};
    herramientas.stretchColumn = 1;
    herramientas.searchFields = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(10)},
                                 {QStringLiteral("DESCRIPCION"), t(11)},
                                 {QStringLiteral("UNIDAD"), t(13)}};
    s.views = {empleados, herramientas};
    return s;
}

// Quantities use the quantity decimals. Column 2 shows text for movement codes 1 and 2. Column 9
// maps status codes 1 to 4 onto texts 7 to 10 of the custody section; code 3, for instance, shows
// text 9.
void frmHistHerr::columnasLineas()
{
    auto t = [this](int numero, int seccion = SeccionMovimientos) { return texto(numero, seccion); };
    const int decimales = decimalesDeMascara(context().state.general.DecimalesCantidades);
    using Display = RecordSetModel::ColumnSpec::Display;
    grDetalle->setColumnas({{QStringLiteral("DOCUMENTO"), t(2766)},
                            {QStringLiteral("FECHA"), t(2767)},
                            {QStringLiteral("TIPO"), t(2783)},
                            {QStringLiteral("NOMBRE"), t(2790)},
                            {QStringLiteral("CLAVE_HERRAMIENTA"), t(10)},
                            {QStringLiteral("DESCRIPCION"), t(11)},
                            {QStringLiteral("UNIDAD"), t(13)},
                            {QStringLiteral("CANTIDAD"), t(12), Display::Value, decimales},
                            {QStringLiteral("SERIE"), t(19)},
                            {QStringLiteral("ESTATUS"), t(2784)}});
    grDetalle->setTextos(2, {{1, t(2788)}, {2, t(2789)}});
    QHash<qint64, QString> estatus;
    for (int codigo = 1; codigo <= 4; ++codigo)
        estatus.insert(codigo, t(6 + codigo, SeccionResguardos));
    grDetalle->setTextos(9, estatus);
}

void frmHistHerr::muestraModo(int modo)
{
    tabHistoria->setCurrentIndex(modo - 1);
}

RecordSet& frmHistHerr::historia()
{
    return grDetalle->lineas();
}

// The condition is ignored. Resetting m_filaLineas makes cargaLineas read the lines again even
// when the row id has not changed.
RecordSet frmHistHerr::ObtenRegistros(const QString& condition)
{
    Q_UNUSED(condition); // history has no filter
    // A reload reads the lines again too, and the lines take the grid's look as it stands now.
    m_filaLineas = -1;
    grDetalle->copiaApariencia(*grid(), context().state.general.FormatoFechaGen);
    if (modo() == PorEmpleado) return clsSrvEmpleados(context().database).ObtenEmpleados(QString());
    return clsSrvHerramientas(context().database).ObtenHerramientas(QString());
}

// The signal blocker lines the tab up with the view without firing currentChanged a second time.
// The old lines are cleared, and the view's remembered row, if any, becomes the active one before
// the view is prepared.
void frmHistHerr::vistaCambiada(int index)
{
    if (tabHistoria->currentIndex() != index) {
        const QSignalBlocker block(tabHistoria);
        tabHistoria->setCurrentIndex(index);
    }
    m_filaLineas = -1;
    grDetalle->muestra(RecordSet());
    if (m_idModo[index] > 0) setIdActivo(m_idModo[index]);
    preparaVista(index);
}

// In the employee view, column 3 (name) is hidden; in the tool view, columns 4 to 6 (key,
// description, unit). The sort is read from key 2 or 4. A setting that toInteger does not accept
// within its bounds falls back to column 0 and direction 3.
void frmHistHerr::preparaVista(int index)
{
    // By employee the lines are all his: the name column says nothing; by tool the tool columns.
    grDetalle->setColumnHidden(ColNombre, index + 1 == PorEmpleado);
    for (int columna = 4; columna <= 6; ++columna)
        grDetalle->setColumnHidden(columna, index + 1 == PorHerramienta);
    const int clave = index + 1 == PorEmpleado ? 2 : 4;
    m_ordenLineas = int(
        SettingText::toInteger(readSetting(QStringLiteral("Orden%1").arg(clave), QStringLiteral("0")), 0, 9)
            .value_or(0));
    m_direccionLineas =
        int(SettingText::toInteger(readSetting(QStringLiteral("TipoOrden%1").arg(clave), QStringLiteral("3")),
                                   0, 3)
                .value_or(3));
}

Value frmHistHerr::valorFila(const QString& campo) const
{
    return ::valorFila(recordSet(), campo);
}

// Image needs a positive image id on the row. Series is shown only in the tool view and needs a
// serial-numbered tool. Print needs a current row.
void frmHistHerr::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    const Value imagen = valorFila(QStringLiteral("ID_IMAGEN"));
    if (states.contains(CmdImagen))
        states[CmdImagen].enabled = states[CmdImagen].enabled && !imagen.isNull() && imagen.toInt64() > 0;
    if (states.contains(CmdSeries)) {
        states[CmdSeries].enabled = states[CmdSeries].enabled && modo() == PorHerramienta &&
                                    valorFila(QStringLiteral("SERIE")).toBool();
        states[CmdSeries].shown = modo() == PorHerramienta;
    }
    if (states.contains(CmdImprimir))
        states[CmdImprimir].enabled = states[CmdImprimir].enabled && currentRowId() > 0;
}

// The status panel shows the count of rows in the list. A positive row id is remembered for the
// current view before the lines are loaded.
void frmHistHerr::filaCambiada()
{
    const int cuenta = recordSet().recordCount();
    if (QLabel* panel = statusPanel(1))
        panel->setText(texto(modo() == PorEmpleado ? 6 : 10, SeccionHistoria) + u' ' +
                       QString::number(cuenta));
    const qint64 id = currentRowId();
    if (id > 0) m_idModo[vista()] = id;
    cargaLineas();
}

// Reading is skipped when the same positive id is already loaded. An id of zero or less empties
// the grid. The label fills the template with the row's name or tool key and the line count, for
// example a name and 12, and falls back to the no-records text when there are no lines.
void frmHistHerr::cargaLineas()
{
    const qint64 id = currentRowId();
    if (id == m_filaLineas && id > 0) return;
    m_filaLineas = id;
    if (id <= 0) {
        grDetalle->muestra(RecordSet());
        lblDetalle->setText(texto(TxtSinRegistros));
        return;
    }
    {
        BusyCursor busy(context().ui);
        clsSrvHistoria historia(context().database);
        RecordSet lineas = modo() == PorEmpleado ? historia.ObtenHistoriaEmpleado(id)
                                                 : historia.ObtenHistoriaHerramienta(id);
        grDetalle->muestra(std::move(lineas));
        aplicaOrdenLineas();
    }
    const QString nombre =
        valorFila(modo() == PorEmpleado ? QStringLiteral("NOMBRE") : QStringLiteral("CLAVE_HERRAMIENTA"))
            .toString();
    const int lineas = historia().recordCount();
    lblDetalle->setText(
        lineas == 0 ? texto(TxtSinRegistros)
                    : modErrYMsg::fillPlaceholders(texto(TxtHistorialDe), {nombre, QString::number(lineas)}));
}

// The indicator is hidden first, so no order, or a column outside the model, leaves no arrow.
// aboutToChange and changed wrap setSort so the view redraws. Column 1 descending, for example,
// gives "FECHA DESC", and the lines go back to the first record.
void frmHistHerr::aplicaOrdenLineas()
{
    QHeaderView* encabezado = grDetalle->horizontalHeader();
    encabezado->setSortIndicatorShown(false);
    const auto& columnas = grDetalle->modelo().columns();
    if (m_direccionLineas == SinOrden || m_ordenLineas < 0 || m_ordenLineas >= columnas.size()) return;
    grDetalle->modelo().aboutToChange();
    historia().setSort(columnas.at(m_ordenLineas).field +
                       (m_direccionLineas == Descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    grDetalle->modelo().changed();
    historia().moveFirst();
    encabezado->setSortIndicator(m_ordenLineas,
                                 m_direccionLineas == Descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
    encabezado->setSortIndicatorShown(true);
}

// A column outside the model beeps and changes nothing. A valid choice is applied and saved under
// key 2 or 4, depending on the view.
void frmHistHerr::ordenaLineas(int columna, int direccion)
{
    context().messages.trap(QStringLiteral("frmHistHerr.sbSortGridMovs"), [&] {
        if (columna < 0 || columna >= grDetalle->modelo().columns().size()) {
            context().ui.beep();
            return;
        }
        m_ordenLineas = columna;
        m_direccionLineas = direccion;
        aplicaOrdenLineas();
        const int clave = modo() == PorEmpleado ? 2 : 4;
        writeSettings({{QStringLiteral("Orden%1").arg(clave), QString::number(columna)},
                       {QStringLiteral("TipoOrden%1").arg(clave), QString::number(direccion)}});
    });
}

void frmHistHerr::EjecutaComando(int code)
{
    switch (code) {
    case CmdBuscar:
        buscar();
        break;
    case CmdImprimir:
        imprime();
        break;
    case CmdImagen: {
        const Value imagen = valorFila(QStringLiteral("ID_IMAGEN"));
        if (imagen.isNull() || imagen.toInt64() <= 0) return;
        ImageCatalogRequest consulta{context(), ImageCatalogRequest::Consulta, imagen.toInt64()};
        context().screens.open(consulta);
        break;
    }
    case CmdSeries: {
        const qint64 id = currentRowId();
        // Serials are offered only in the tool view, for a serial-numbered tool.
        if (modo() != PorHerramienta || id <= 0 || !valorFila(QStringLiteral("SERIE")).toBool()) return;
        SeriesRequest consulta{context(), SeriesRequest::ConsultaHerramienta, id};
        context().screens.open(consulta);
        break;
    }
    default:
        break;
    }
}

// The first parameter, 1 or 2, tells the report which view it prints. It is followed by that
// view's header fields and the status formula, with the current history lines as the data.
void frmHistHerr::imprime()
{
    if (currentRowId() <= 0) return;
    const QString estado = modReportes::FormulaEstatusDocumento(context().messages.catalog());
    QList<Value> parametros;
    if (modo() == PorEmpleado)
        parametros = {1,
                      valorFila(QStringLiteral("NOMBRE")),
                      valorFila(QStringLiteral("DEPARTAMENTO")),
                      valorFila(QStringLiteral("TELEFONO_DIRECTO")),
                      valorFila(QStringLiteral("EXTENCION")),
                      valorFila(QStringLiteral("CORREO_ELECTRONICO")),
                      estado};
    else
        parametros = {2, valorFila(QStringLiteral("CLAVE_HERRAMIENTA")),
                      valorFila(QStringLiteral("DESCRIPCION")), valorFila(QStringLiteral("UNIDAD")), estado};
    context().host.ImprimeReporte(ReporteHistoria, &historia(), parametros);
}
