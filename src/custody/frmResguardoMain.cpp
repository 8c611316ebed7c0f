/*
 * Runs the custody list: three tabs (custody documents, return documents, overdue lines) built
 * from one static Spec, each tab's index equal to its view's index. Switching tabs saves the
 * current row id of the tab being left in m_actual and restores the one remembered for the tab
 * being shown. After every model reset, despuesDeCargar hides the returns tab's extra columns and
 * updates the overdue label. cuentaVencidos keeps that count cached, keyed by the database change
 * stamp and the day. Command codes from the toolbar go through EjecutaComando to one private
 * handler each, and every handler reads the current row through valorCampo.
 */
#include "frmResguardoMain.h"

#include "AppState.h"
#include "CorreoEmpleado.h"
#include "CustodyRequests.h"
#include "ListScreenHost.h"
#include "NotesRequest.h"
#include "ReglasResguardos.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "clsDatosReporte.h"
#include "clsSrvResguardos.h"
#include "frmConsultResguardo.h"
#include "modErrYMsg.h"
#include "modReportes.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>

namespace {

// Message catalogue sections: specDe's t() reads each Txt number from SeccionResguardo unless a
// section is passed, so the same number can name different texts in different sections.
constexpr int SeccionResguardo = 9;
constexpr int SeccionPrincipal = 10;
constexpr int SeccionPestanas = 14;
constexpr int SeccionDetalle = 13;
constexpr int TxtFolio = 1;
constexpr int TxtReferencia = 2;
constexpr int TxtEmpleado = 3;
constexpr int TxtFechaLimite = 5;
constexpr int TxtEstado = 6;
constexpr int TxtFecha = 11;
constexpr int TxtConteo = 22;
constexpr int TxtVencidos = 2825;
constexpr int TxtNotas = 2826;
constexpr int TxtCancelar = 2827;
constexpr int TxtDiasAtraso = 2828;
constexpr int TxtDocumentosVencidos = 2829;
constexpr int TxtDepartamento = 2831;
constexpr int TxtClave = 7;
constexpr int TxtDescripcion = 8;
constexpr int TxtUnidad = 9;
constexpr int TxtSaldo = 17;
constexpr int TxtPestanaResguardo = 40;
constexpr int TxtPestanaDevolucion = 41;
constexpr int TxtEstadoResguardos = 85;
constexpr int TxtEstadoDevoluciones = 200;
// Report kinds for ImprimeReporte on the custody and returns tabs; the overdue tab uses
// clsDatosReporte::ReporteVencidos.
constexpr int ReporteResguardos = 11;
constexpr int ReporteDevoluciones = 17;
constexpr int MsgConfirmaCancelar = 704;
// Both tabs list documents under the same columns: those hidden on the returns tab.
constexpr int ColFecha = 1;
// Indexes follow the order of the documentos list in specDe: 0 folio, 1 date, 2 reference, 3
// employee, 4 limit date, so reordering that list means changing these.
constexpr int ColReferencia = 2;
constexpr int ColFechaLimite = 4;
const QColor Rojo(255, 0, 0); // colour value 255

} // namespace

// Tabs are added in the order of spec().views, so tab index and view index agree, and
// VistaVencidos (2) gets the icon. The tab bar is inserted only when the layout is a box layout.
// Clicks go to muestraVista.
frmResguardoMain::frmResguardoMain(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent), m_tabs(new QTabBar(this)), m_vencidos(new QLabel(this))
{
    setObjectName(QStringLiteral("frmResguardoMain"));
    m_tabs->setObjectName(QStringLiteral("TabRes"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    for (const View& v : spec().views)
        m_tabs->addTab(v.caption);
    m_tabs->setTabIcon(VistaVencidos, QIcon::fromTheme(QStringLiteral("appointment-missed")));
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(2, m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { muestraVista(index); });

    m_vencidos->setObjectName(QStringLiteral("lblVencidos"));
    m_vencidos->setStyleSheet(QStringLiteral("color: #ff0000;"));
    // The list's own status bar holds the record count panels; the count of overdue documents goes last.
    if (auto* bar = qobject_cast<QStatusBar*>(statusPanel(1)->parentWidget()))
        bar->addPermanentWidget(m_vencidos);
    // Hidden until despuesDeCargar finds at least one overdue document.
    m_vencidos->hide();
    // The model's reset drives the after-load work, so it runs on every reload, whether caused by
    // a filter, a tab switch or a refresh.
    connect(&model(), &QAbstractItemModel::modelReset, this, &frmResguardoMain::despuesDeCargar);
}

// Builds the whole list description from the messages and the start-up date; it is static so the
// ListScreen base can receive the Spec before the object exists.
ListScreen::Spec frmResguardoMain::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section = SeccionResguardo) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;
    using Columna = RecordSetModel::ColumnSpec;
    // Captured by value into the limit-date colour, so rows are judged against the date current
    // when the spec was built, not the clock at paint time.
    const QDate hoy = context.state.today;

    Spec s;
    s.module = 9;
    s.settingsSection = 9;
    s.rightsGroup = 2;
    s.rightsModule = 9;
    s.caption = t(TxtEstadoResguardos, SeccionPrincipal);
    s.groupCaption = t(71, SeccionPrincipal);
    s.countText = t(TxtConteo);

    const QString documento = QStringLiteral("DOCUMENTO");
    const QString fecha = QStringLiteral("FECHA");
    const QString referencia = QStringLiteral("REFERENCIA");
    const QString empleado = QStringLiteral("EMPLEADO");
    const QString fechaLimite = QStringLiteral("FECHA_LIMITE");

    Columna limite{fechaLimite, t(TxtFechaLimite)};
    // Red when ReglasResguardos::vencido says the row is overdue. A record set without
    // FECHA_LIMITE keeps the default colour, and one without ESTATUS passes a null Value as the
    // status.
    limite.color = [hoy](const RecordSet& rs, int row) {
        const int estatus = rs.fieldIndex(u"ESTATUS");
        const int fecha = rs.fieldIndex(u"FECHA_LIMITE");
        if (fecha < 0) return QColor();
        const Value sinEstatus;
        return ReglasResguardos::vencido(estatus < 0 ? sinEstatus : rs.valueAt(row, estatus),
                                         rs.valueAt(row, fecha), hoy)
                   ? Rojo
                   : QColor();
    };
    Columna notas{QStringLiteral("TIENE_OBSERVACIONES"), t(TxtNotas), Display::FlagIcon};
    notas.icon = QStringLiteral("document-edit");
    notas.sortable = false;
    Columna estatus{QStringLiteral("ESTATUS"), t(TxtEstado)};
    // A status with no text number (0) shows an empty cell instead of a catalogue lookup.
    estatus.text = [&messages = context.messages](const Value& v) {
        const int numero = ReglasResguardos::textoEstatus(v);
        return numero == 0 ? QString() : messages.text(numero, SeccionResguardo);
    };
    const QList<Columna> documentos = {
        {documento, t(TxtFolio)},
        {fecha, t(TxtFecha)},
        {referencia, t(TxtReferencia)},
        {empleado, t(TxtEmpleado)},
        limite,
        notas,
        estatus,
    };

    const QList<frmBuscar::Campo> busqueda = {{documento, t(TxtFolio)},
                                              {empleado, t(TxtEmpleado)},
                                              {fecha, t(TxtFecha)},
                                              {fechaLimite, t(TxtFechaLimite)}};
    const QList<clsFiltro::Campo> filtroDocumentos = {
        {documento, t(TxtFolio), ColumnType::Integer},
        {fecha, t(TxtFecha), ColumnType::Date},
        {referencia, t(TxtReferencia), ColumnType::Text},
        {empleado, t(TxtEmpleado), ColumnType::Text},
        {fechaLimite, t(TxtFechaLimite), ColumnType::Date},
        {QStringLiteral("ESTATUS"), t(TxtEstado), ColumnType::Integer},
    };

    // Both document tabs get identical columns, search fields and filter fields. They differ only
    // in caption, report kind and the suffix ("Resg" or "Dev") from which ReglasResguardos builds
    // their saved-filter keys.
    auto vista = [&](int caption, const QString& sufijo, int reporte) {
        View v;
        v.caption = t(caption, SeccionPestanas);
        v.columns = documentos;
        v.idField = documento;
        const auto claves = ReglasResguardos::clavesFiltro(sufijo);
        v.filterOnKey = claves.activo;
        v.filterFormKey = claves.forma;
        v.filterSqlKey = claves.condicion;
        v.filterFields = filtroDocumentos;
        v.searchFields = busqueda;
        v.reportKind = reporte;
        v.stretchColumn = 3; // the employee takes the width left
        // Until the user picks an order, the newest documents (the open ones) come first.
        v.defaultSortColumn = ColFecha;
        v.defaultSortDirection = Descendente;
        return v;
    };
    s.views = {vista(TxtPestanaResguardo, QStringLiteral("Resg"), ReporteResguardos),
               vista(TxtPestanaDevolucion, QStringLiteral("Dev"), ReporteDevoluciones)};

    // The overdue lines: every line still held past its limit date, by employee.
    View vencidos;
    vencidos.caption = t(TxtVencidos);
    Columna limiteVencido{fechaLimite, t(TxtFechaLimite)};
    // Every row on this tab is past its limit, so the limit date is always red without a check.
    limiteVencido.color = [](const RecordSet&, int) { return Rojo; };
    vencidos.columns = {
        {empleado, t(TxtEmpleado)},
        {QStringLiteral("DEPARTAMENTO"), t(TxtDepartamento)},
        {documento, t(TxtFolio)},
        {fecha, t(TxtFecha)},
        limiteVencido,
        {QStringLiteral("DIAS_VENCIDO"), t(TxtDiasAtraso)},
        {QStringLiteral("CLAVE_HERRAMIENTA"), t(TxtClave, SeccionDetalle)},
        {QStringLiteral("DESCRIPCION"), t(TxtDescripcion, SeccionDetalle)},
        {QStringLiteral("BALANCE"), t(TxtSaldo, SeccionDetalle)},
        {QStringLiteral("UNIDAD"), t(TxtUnidad, SeccionDetalle)},
    };
    // Rows are identified by the line id, not the document, so the remembered current row of this
    // tab points at one line.
    vencidos.idField = QStringLiteral("ID_DETALLERESG");
    const auto claves = ReglasResguardos::clavesFiltro(QStringLiteral("Venc"));
    vencidos.filterOnKey = claves.activo;
    vencidos.filterFormKey = claves.forma;
    vencidos.filterSqlKey = claves.condicion;
    // Its own sort keys, so sorting the overdue lines does not change the order of the document
    // tabs.
    vencidos.sortColumnKey = QStringLiteral("OrdenPorVenc");
    vencidos.sortDirectionKey = QStringLiteral("TipoOrdenVenc");
    vencidos.filterFields = {
        {empleado, t(TxtEmpleado), ColumnType::Text},
        {QStringLiteral("DEPARTAMENTO"), t(TxtDepartamento), ColumnType::Text},
        {documento, t(TxtFolio), ColumnType::Integer},
        {fechaLimite, t(TxtFechaLimite), ColumnType::Date},
        {QStringLiteral("CLAVE_HERRAMIENTA"), t(TxtClave, SeccionDetalle), ColumnType::Text},
        {QStringLiteral("DESCRIPCION"), t(TxtDescripcion, SeccionDetalle), ColumnType::Text},
    };
    vencidos.searchFields = {{empleado, t(TxtEmpleado)},
                             {documento, t(TxtFolio)},
                             {QStringLiteral("CLAVE_HERRAMIENTA"), t(TxtClave, SeccionDetalle)},
                             {QStringLiteral("DESCRIPCION"), t(TxtDescripcion, SeccionDetalle)}};
    vencidos.reportKind = clsDatosReporte::ReporteVencidos;
    // Index 7 is DESCRIPCION in the column list above (employee 0 … key 6, description 7).
    vencidos.stretchColumn = 7;
    s.views.append(vencidos);

    // The codes come from the Comando enum and are the values EjecutaComando switches on.
    s.commands = {
        {CmdNuevo, t(20, SeccionPrincipal), QStringLiteral("document-new")},
        {CmdConsultar, t(23, SeccionPrincipal), QStringLiteral("document-preview")},
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdFiltrar, t(27, SeccionPrincipal), QStringLiteral("view-filter")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
        {CmdNotas, t(TxtNotas), QStringLiteral("document-edit")},
        {CmdCorreo, t(32, SeccionPrincipal), QStringLiteral("mail-message-new")},
        {CmdCancelar, t(TxtCancelar), QStringLiteral("edit-delete")},
    };
    return s;
}

// Indexes outside the views or equal to the tab already shown are ignored. This also stops a
// re-entry if the tab change comes back through currentChanged. The leaving tab's row id is stored
// before cambiaVista.
void frmResguardoMain::muestraVista(int vista)
{
    if (vista < 0 || vista >= vistas()) return;
    if (vista == this->vista()) return;
    m_actual[std::size_t(this->vista())] = currentRowId();
    cambiaVista(vista);
}

// The signal blocker keeps setCurrentIndex from emitting currentChanged and calling muestraVista
// again. Its scope ends before the remembered row (-1 on a first visit) is restored.
void frmResguardoMain::vistaCambiada(int index)
{
    {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    setIdActivo(m_actual[std::size_t(index)]);
}

// The overdue tab fetches lines as of the start-up date. The document tabs ask for kind 2
// (returns) or 1 (custody), the same mapping tipoActual uses.
RecordSet frmResguardoMain::ObtenRegistros(const QString& condition)
{
    clsSrvResguardos srv(context().database);
    if (vista() == VistaVencidos) return srv.ObtenLineasVencidas(context().state.today, condition);
    return srv.ObtenListaResguardos(vista() == VistaDevoluciones ? 2 : 1, condition);
}

void frmResguardoMain::despuesDeCargar()
{
    // A reset shows every column again: the returns tab hides the reference and the limit date.
    const bool devoluciones = vista() == VistaDevoluciones;
    grid()->setColumnHidden(ColReferencia, devoluciones);
    grid()->setColumnHidden(ColFechaLimite, devoluciones);
    // The columns are set even before the first load; the status text and overdue count wait until
    // data is loaded.
    if (!isLoaded()) return;
    const int texto = devoluciones ? TxtEstadoDevoluciones : TxtEstadoResguardos;
    context().host.MuestraEstado(context().messages.text(texto, SeccionPrincipal));
    // Trapped separately, so a failed count leaves the label as it was and does not disturb the
    // loaded list.
    context().messages.trap(QStringLiteral("frmResguardoMain.Vencidos"), [&] {
        const qint64 cuantos = cuentaVencidos();
        m_vencidos->setText(context().messages.fillPlaceholders(
            context().messages.text(TxtDocumentosVencidos, SeccionResguardo), {QString::number(cuantos)}));
        m_vencidos->setVisible(cuantos > 0);
    });
}

// Counts again on the first call, when the change stamp differs from the cached one, or when the
// start-up date changed. For example, counted at stamp 7, then a save moves it to 8, so the next
// reload queries again; a filter at stamp 8 reuses the count.
qint64 frmResguardoMain::cuentaVencidos()
{
    // Taken before the count: a document saved meanwhile moves the stamp and is counted next time.
    const quint64 sello = context().database.changeStamp();
    const QDate hoy = context().state.today;
    if (!m_selloVencidos || *m_selloVencidos != sello || m_diaVencidos != hoy) {
        m_cuentaVencidos = clsSrvResguardos(context().database).CuentaResguardosVencidos(hoy);
        m_selloVencidos = sello;
        m_diaVencidos = hoy;
    }
    return m_cuentaVencidos;
}

QString frmResguardoMain::textoOrden(const QString& field, const QString& direction) const
{
    return ReglasResguardos::textoOrden(field, direction);
}

void frmResguardoMain::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    // A line of the overdue tab is not a document to cancel: that is done on the custody tab.
    if (vista() == VistaVencidos && states.contains(CmdCancelar)) states[CmdCancelar].enabled = false;
}

// Returns a null Value when there is no current record (before first, after last or empty) or the
// field is not in this tab's record set.
Value frmResguardoMain::valorCampo(const QString& campo) const
{
    const RecordSet& rs = recordSet();
    if (rs.isEof() || rs.isBof() || rs.recordCount() == 0 || rs.fieldIndex(campo) < 0) return {};
    return rs.value(campo);
}

QString frmResguardoMain::valorFila(const QString& campo) const
{
    return valorCampo(campo).toString();
}

// A missing DOCUMENTO yields -1, which the handlers treat as no current document.
qint64 frmResguardoMain::documentoActual() const
{
    const Value v = valorCampo(QStringLiteral("DOCUMENTO"));
    return v.isNull() ? -1 : v.toInt64();
}

// The overdue tab counts as custody (1), like the custody tab.
int frmResguardoMain::tipoActual() const
{
    return vista() == VistaDevoluciones ? 2 : 1;
}

// Unknown codes are ignored.
void frmResguardoMain::EjecutaComando(int code)
{
    switch (code) {
    case CmdNuevo:
        nuevo();
        break;
    case CmdConsultar:
        consulta();
        break;
    case CmdBuscar:
        buscar();
        break;
    case CmdFiltrar:
        filtrar();
        break;
    case CmdImprimir:
        imprime();
        break;
    case CmdNotas:
        notas();
        break;
    case CmdCorreo:
        gsbEnviaCorreo();
        break;
    case CmdCancelar:
        cancela();
        break;
    default:
        break;
    }
}

// The current row's e-mail goes to the editor. On the returns tab it opens the return capture
// dated with the start-up date; on either other tab it opens the custody capture. Nothing is
// reloaded unless the editor reports changes.
void frmResguardoMain::nuevo()
{
    const QString correo = valorFila(QStringLiteral("CORREO_ELECTRONICO"));
    bool huboCambios = false;
    qint64 idActivo = -1;
    if (vista() == VistaDevoluciones) {
        ReturnCaptureRequest r{context(), context().state.today, correo};
        context().screens.open(r);
        huboCambios = r.huboCambios;
        idActivo = r.idActivo;
    } else {
        CustodyCaptureRequest r{context(), correo};
        context().screens.open(r);
        huboCambios = r.huboCambios;
        idActivo = r.idActivo;
    }
    if (!huboCambios) return;
    // The overdue tab lists lines, not documents: it keeps its row.
    if (vista() != VistaVencidos) setIdActivo(idActivo);
    // Reloading triggers despuesDeCargar, which refreshes the overdue count through the moved
    // change stamp.
    gRefreshData();
}

// A row with status 4 reads its return observation and any other status its custody observation,
// both by the current document number.
QString frmResguardoMain::notasActuales()
{
    const qint64 documento = documentoActual();
    clsSrvResguardos srv(context().database);
    return valorCampo(QStringLiteral("ESTATUS")).toInt64() == 4 ? srv.ObtenObservacionDevolucion(documento)
                                                                : srv.ObtenObservacionResguardo(documento);
}

// Without a current document nothing opens. Otherwise the query form is filled from the row: a
// null status becomes 0 with no status text, and a null employee becomes -1. Then it runs modally
// and focus returns to the grid.
void frmResguardoMain::consulta()
{
    const qint64 documento = documentoActual();
    if (documento < 0) return;
    frmConsultResguardo f(context(), this);
    f.g_nmTipoMov = tipoActual();
    f.g_Documento = documento;
    f.g_FechaResguardo = valorCampo(QStringLiteral("FECHA")).toDate();
    f.g_Comentarios = notasActuales();
    f.g_EmpleadoNombre = valorFila(QStringLiteral("EMPLEADO"));
    f.g_Referencia = valorFila(QStringLiteral("REFERENCIA"));
    const Value estatus = valorCampo(QStringLiteral("ESTATUS"));
    f.g_EstatusResguardo = estatus.isNull() ? 0 : int(estatus.toInt64());
    const int texto = ReglasResguardos::textoEstatus(estatus);
    f.g_DescripEstatus = texto == 0 ? QString() : context().messages.text(texto, SeccionResguardo);
    const Value empleado = valorCampo(QStringLiteral("ID_EMPLEADO"));
    f.g_IdEmpleado = empleado.isNull() ? -1 : empleado.toInt64();
    f.g_CorreoElectronico = valorFila(QStringLiteral("CORREO_ELECTRONICO"));
    f.inicia();
    context().ui.exec(f);
    grid()->setFocus();
}

// Parameters are positional: the returns report gets its status formula as the fifth value after
// four nulls. The overdue report gets the start-up date in the general date format, and the
// custody report gets the status formula first.
void frmResguardoMain::imprime()
{
    const MessageCatalog& catalogo = context().messages.catalog();
    switch (vista()) {
    case VistaDevoluciones:
        context().host.ImprimeReporte(
            ReporteDevoluciones, &recordSet(),
            {Value(), Value(), Value(), Value(), modReportes::FormulaEstatusDocumento(catalogo)});
        break;
    case VistaVencidos:
        context().host.ImprimeReporte(
            clsDatosReporte::ReporteVencidos, &recordSet(),
            {modReportes::FechaTexto(context().state.today, context().state.general.FormatoFechaGen)});
        break;
    default:
        context().host.ImprimeReporte(ReporteResguardos, &recordSet(),
                                      {modReportes::FormulaEstatusDocumento(catalogo)});
        break;
    }
}

void frmResguardoMain::notas()
{
    if (documentoActual() < 0) return;
    NotesRequest r{context(), notasActuales(), true};
    context().screens.open(r);
    grid()->setFocus();
}

void frmResguardoMain::gsbEnviaCorreo()
{
    CorreoEmpleado::envia(context(), valorFila(QStringLiteral("CORREO_ELECTRONICO")));
}

// Does nothing without a document or on the overdue tab. Otherwise it asks a yes/no question
// naming the document, and cancels the return or custody document according to the tab.
void frmResguardoMain::cancela()
{
    const qint64 documento = documentoActual();
    if (documento < 0 || vista() == VistaVencidos) return;
    if (context().messages.showMessage(MsgConfirmaCancelar, MsgStyle::YesNo, {QString::number(documento)}) !=
        MsgButton::Yes)
        return;
    clsSrvResguardos srv(context().database);
    // A refusal (2252, 2253) reaches the error trap as the library's own message; the list stays.
    if (vista() == VistaDevoluciones)
        srv.CancelaDevolucion(documento);
    else
        srv.CancelaResguardo(documento);
    // The cancelled document is no longer kept as the row to return to; the reload then places the
    // cursor as the list does by default.
    setIdActivo(-1);
    gRefreshData();
}
