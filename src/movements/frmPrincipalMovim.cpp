/*
 * Builds the movement list screen on top of ListScreen. specDe describes three views: entries,
 * exits and the kardex. The views share the base grid, and a GridDetalle below it holds the kardex
 * lines of the tool under the cursor. The tab bar and the base view index are kept in step both
 * ways: a tab click calls cambiaVista, and vistaCambiada moves the tab back without signalling
 * again. ObtenRegistros reads tools or documents for the current view and forgets the last kardex
 * tool, so the next filaCambiada reloads the lines through cargaKardex. Commands reach
 * EjecutaComando; Add and Query go through abreEditor, which re-reads the list only when the
 * editor reports changes.
 */
#include "frmPrincipalMovim.h"

#include "AppState.h"
#include "CapturaTexto.h"
#include "GridDetalle.h"
#include "ListScreenHost.h"
#include "ValorFila.h"
#include "clsSrvHerramientas.h"
#include "clsSrvMovimientos.h"
#include "frmCambiosMovim.h"
#include "modErrYMsg.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Default message section for this screen's texts, used by texto() and by specDe's t().
constexpr int SeccionMovimientos = 8;
constexpr int SeccionPrincipal = 10;
// Passed to the spec as the settings section under which each view's filter and sort keys are
// saved.
constexpr int SeccionPantalla = 8; // "MovimientoHerramienta"
// Command codes; the same numbers key the button states in ajustaEstados and are passed to
// gClickBotton.
constexpr int CmdAgregar = 0;
constexpr int CmdCancelar = 2;
constexpr int CmdConsultar = 3;
constexpr int CmdBuscar = 4;
constexpr int CmdFiltrar = 5;
constexpr int CmdImprimir = 6;
constexpr int MsgSinDocumento = 691;
constexpr int MsgConfirmaCancelar = 2757;
constexpr int TxtSinRegistros = 6;
constexpr int TxtMovimientosDe = 2786;
// The tool-count caption comes from the history screen's section, not from this one.
constexpr int SeccionHistoria = 13;
constexpr int TxtHerramientas = 10; // "Herramientas:"
} // namespace

frmPrincipalMovim::frmPrincipalMovim(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent)
{
    setObjectName(QStringLiteral("frmPrincipalMovim"));
    tabMovimientos = new QTabBar(this);
    tabMovimientos->setObjectName(QStringLiteral("tabMovimientos"));
    // cambiaVista runs first so the base has switched views before the kardex grid is shown or
    // hidden.
    connect(tabMovimientos, &QTabBar::currentChanged, this, [this](int index) {
        cambiaVista(index);
        muestraPartes();
    });

    lblKardex = new QLabel(this);
    grdKardex = new GridDetalle(this);
    grdKardex->setObjectName(QStringLiteral("grdKardex"));
    auto t = [this](int numero) { return texto(numero); };
    // The saved quantity mask becomes a decimal count, shared by the three quantity columns of the
    // lines.
    const int decimales = decimalesDeMascara(context.state.general.DecimalesCantidades);
    using Display = RecordSetModel::ColumnSpec::Display;
    grdKardex->setColumnas({{QStringLiteral("ID_MASTERMOVIMIENTO"), t(2766), Display::Value, -1, false},
                            {QStringLiteral("FECHA"), t(2767), Display::Value, -1, false},
                            {QStringLiteral("TIPO"), t(2783), Display::Value, -1, false},
                            {QStringLiteral("DESCRIPCION"), t(2768), Display::Value, -1, false},
                            {QStringLiteral("REFERENCIA"), t(2769), Display::Value, -1, false},
                            {QStringLiteral("CANTIDAD_ENTRADA"), t(2771), Display::Value, decimales, false},
                            {QStringLiteral("CANTIDAD_SALIDA"), t(2772), Display::Value, decimales, false},
                            {QStringLiteral("SALDO"), t(2773), Display::Value, decimales, false}});
    // Column 2 is TIPO; its values 1 and 2 are paired with texts 7 and 8.
    grdKardex->setTextos(2, {{1, t(7)}, {2, t(8)}});
    // Columns 5 and 6 are the entry and exit quantities.
    grdKardex->setVacioEnCero(5);
    grdKardex->setVacioEnCero(6);
    // Lets eventFilter turn a plain Enter on the lines into Query.
    grdKardex->installEventFilter(this);
    // Goes through gClickBotton so a double-click takes the same path as the Query command.
    connect(grdKardex, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) gClickBotton(CmdConsultar);
    });

    // Tabs follow the spec's view order, so a tab index is also a view index, which cambiaVista
    // relies on.
    QStringList vistas;
    for (const View& v : spec().views)
        vistas << v.caption;
    grdKardex->colocaBajo(grid(), tabMovimientos, vistas, lblKardex);
    // Sets the kardex grid's visibility for the view the base starts on.
    muestraPartes();
}

void frmPrincipalMovim::muestraPartes()
{
    const bool kardexVisible = vista() == VistaKardex;
    lblKardex->setVisible(kardexVisible);
    grdKardex->setVisible(kardexVisible);
}

QString frmPrincipalMovim::texto(int numero, int seccion) const
{
    return context().messages.text(numero, seccion);
}

// Static because the constructor calls it in the base-class initializer, before this object
// exists; it reads only the context.
ListScreen::Spec frmPrincipalMovim::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section = SeccionMovimientos) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;
    const int moneda = decimalesDeMascara(context.state.general.DecimalesMoneda);
    const int cantidades = decimalesDeMascara(context.state.general.DecimalesCantidades);

    Spec s;
    s.module = 8;
    s.settingsSection = SeccionPantalla;
    s.rightsGroup = 2;
    s.rightsModule = 8;
    s.caption = t(83, SeccionPrincipal);
    s.groupCaption = t(71, SeccionPrincipal);
    s.countText = t(2785);
    s.commands = {
        {CmdAgregar, t(20, SeccionPrincipal), QStringLiteral("document-new")},
        {CmdConsultar, t(23, SeccionPrincipal), QStringLiteral("document-preview")},
        {CmdCancelar, t(2787), QStringLiteral("edit-delete")},
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdFiltrar, t(27, SeccionPrincipal), QStringLiteral("view-filter")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
    };

    // The two document views differ only in their type, keys, report and the amount.
    auto documentos = [&](int tipo) {
        // tipo 1 builds entries and anything else builds exits; for example, tipo 2 gives the keys
        // "FiltroActivoS", "FiltroActivoFrmSal", "FiltroActivoSQLSal", "OrdenPor2" and
        // "TipoOrden2".
        const bool entradas = tipo == 1;
        const QString letra = entradas ? QStringLiteral("E") : QStringLiteral("S");
        const QString palabra = entradas ? QStringLiteral("Ent") : QStringLiteral("Sal");
        View v;
        v.caption = t(entradas ? 38 : 39);
        v.idField = QStringLiteral("ID_MASTERMOVIMIENTO");
        v.filterOnKey = QStringLiteral("FiltroActivo") + letra;
        v.filterFormKey = QStringLiteral("FiltroActivoFrm") + palabra;
        v.filterSqlKey = QStringLiteral("FiltroActivoSQL") + palabra;
        v.sortColumnKey = QStringLiteral("OrdenPor%1").arg(tipo);
        v.sortDirectionKey = QStringLiteral("TipoOrden%1").arg(tipo);
        v.columns = {{QStringLiteral("ID_MASTERMOVIMIENTO"), t(2766)},
                     {QStringLiteral("FECHA"), t(2767)},
                     {QStringLiteral("DESCRIPCION"), t(2768)},
                     {QStringLiteral("REFERENCIA"), t(2769)}};
        // Only entries carry an amount, with the currency's decimals; the filter and search lists
        // add it under the same condition.
        if (entradas) v.columns.append({QStringLiteral("MONTO"), t(2770), Display::Value, moneda});
        // Column 2 is DESCRIPCION.
        v.stretchColumn = 2;
        // The filter fields name columns such as DOCUMENTO and CatConceptosMovim.DESCRIPCION,
        // which differ from the grid's field names.
        v.filterFields = {{QStringLiteral("DOCUMENTO"), t(2766), ColumnType::Integer},
                          {QStringLiteral("FECHA"), t(2767), ColumnType::Date},
                          {QStringLiteral("REFERENCIA"), t(2769), ColumnType::Text},
                          {QStringLiteral("CatConceptosMovim.DESCRIPCION"), t(2768), ColumnType::Text}};
        if (entradas) v.filterFields.append({QStringLiteral("MONTO"), t(2770), ColumnType::Decimal});
        v.searchFields = {{QStringLiteral("ID_MASTERMOVIMIENTO"), t(2766)},
                          {QStringLiteral("FECHA"), t(2767)},
                          {QStringLiteral("REFERENCIA"), t(2769)},
                          {QStringLiteral("DESCRIPCION"), t(2768)}};
        if (entradas) v.searchFields.append({QStringLiteral("MONTO"), t(2770)});
        v.reportKind = entradas ? 7 : 8;
        return v;
    };

    View kardex;
    kardex.caption = t(40);
    // Kardex rows are tools, so the row id and the remembered row are tool ids, not document
    // numbers.
    kardex.idField = QStringLiteral("ID_HERRAMIENTA");
    // The kardex has no filter; its keys stay apart from the documents' so nothing leaks between them.
    kardex.filterOnKey = QStringLiteral("FiltroActivoK");
    kardex.filterFormKey = QStringLiteral("FiltroActivoFrmKar");
    kardex.filterSqlKey = QStringLiteral("FiltroActivoSQLKar");
    kardex.sortColumnKey = QStringLiteral("HerrOrdenPor");
    kardex.sortDirectionKey = QStringLiteral("HerrTipoOrden");
    kardex.columns = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(10)},
                      {QStringLiteral("DESCRIPCION"), t(11)},
                      {QStringLiteral("UNIDAD"), t(13)},
                      {QStringLiteral("EXISTENCIAS_TOTALES"), t(2775), Display::Value, cantidades},
                      {QStringLiteral("CLASIFICACION"), t(2774)}};
    kardex.stretchColumn = 1;
    // No filterFields are given; the Filter command is also disabled and ignored on this view.
    kardex.searchFields = {{QStringLiteral("CLAVE_HERRAMIENTA"), t(10)},
                           {QStringLiteral("DESCRIPCION"), t(11)},
                           {QStringLiteral("UNIDAD"), t(13)},
                           {QStringLiteral("CLASIFICACION"), t(2774)}};
    kardex.reportKind = 16;

    // The order must match VistaEntradas, VistaSalidas and VistaKardex (0, 1, 2); tipoMovimiento
    // derives the type from the index.
    s.views = {documentos(1), documentos(2), kardex};
    return s;
}

int frmPrincipalMovim::tipoMovimiento() const
{
    // Entries (0) give type 1 and exits (1) give type 2; the kardex gives 0.
    return vista() == VistaKardex ? 0 : vista() + 1;
}

void frmPrincipalMovim::muestraVista(int index)
{
    // If the index differs, the tab emits currentChanged and the constructor's handler switches
    // the view; the same index does nothing.
    tabMovimientos->setCurrentIndex(index);
}

RecordSet& frmPrincipalMovim::kardex()
{
    return grdKardex->lineas();
}

RecordSet frmPrincipalMovim::ObtenRegistros(const QString& condition)
{
    // A reload reads the kardex lines again too, and the lines take the grid's look as it stands now.
    m_herramientaKardex = -1;
    grdKardex->copiaApariencia(*grid(), context().state.general.FormatoFechaGen);
    if (vista() == VistaKardex) {
        clsSrvHerramientas herramientas(context().database);
        // The kardex ignores the filter condition and always reads the tools with an empty
        // condition.
        return herramientas.ObtenHerramientas(QString(), 1);
    }
    clsSrvMovimientos movimientos(context().database);
    return movimientos.ObtenMovimientos(condition, tipoMovimiento());
}

// Builds the sort clause. The two key fields sort alone; any other field gets the view's key and
// DESCRIPCION as tie-breaks in the same direction. For example, FECHA DESC on exits gives "FECHA
// DESC, ID_MASTERMOVIMIENTO DESC, DESCRIPCION DESC".
QString frmPrincipalMovim::textoOrden(const QString& field, const QString& direction) const
{
    if (field == QLatin1String("ID_MASTERMOVIMIENTO") || field == QLatin1String("CLAVE_HERRAMIENTA"))
        return field + u' ' + direction;
    const QString desempate =
        vista() == VistaKardex ? QStringLiteral("CLAVE_HERRAMIENTA") : QStringLiteral("ID_MASTERMOVIMIENTO");
    return QStringLiteral("%1 %2, %3 %2, DESCRIPCION %2").arg(field, direction, desempate);
}

void frmPrincipalMovim::vistaCambiada(int index)
{
    muestraPartes();
    // Leaving the kardex empties the lines and forgets the tool, so coming back reads them again.
    if (index != VistaKardex) {
        m_herramientaKardex = -1;
        grdKardex->muestra(RecordSet());
    }
    // Covers view changes that did not come from the tab. The blocker keeps currentChanged from
    // calling cambiaVista a second time.
    if (tabMovimientos->currentIndex() != index) {
        const QSignalBlocker block(tabMovimientos);
        tabMovimientos->setCurrentIndex(index);
    }
}

Value frmPrincipalMovim::valorFila(const QString& campo) const
{
    return ::valorFila(recordSet(), campo);
}

// Only narrows the states it gets: each test is ANDed with the enabled flag the rights already
// set.
void frmPrincipalMovim::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    const bool kardexVisible = vista() == VistaKardex;
    if (kardexVisible) {
        // Nothing is captured or filtered here; Query shows the document of the kardex line.
        if (states.contains(CmdAgregar)) states[CmdAgregar].enabled = false;
        if (states.contains(CmdFiltrar)) states[CmdFiltrar].enabled = false;
        if (states.contains(CmdConsultar))
            states[CmdConsultar].enabled = states[CmdConsultar].enabled && kardex().recordCount() > 0;
    }
    if (states.contains(CmdCancelar)) {
        // Cancel is shown and usable on the exits view only.
        states[CmdCancelar].enabled = states[CmdCancelar].enabled && vista() == VistaSalidas;
        states[CmdCancelar].shown = vista() == VistaSalidas;
    }
}

void frmPrincipalMovim::filaCambiada()
{
    // Only the kardex needs per-row work, since its lower grid depends on the tool under the
    // cursor.
    if (vista() != VistaKardex) return;
    // The kardex lists tools, not documents: the count says so.
    if (QLabel* panel = statusPanel(1))
        panel->setText(texto(TxtHerramientas, SeccionHistoria) + u' ' +
                       QString::number(recordSet().recordCount()));
    cargaKardex();
}

// A null id (no row) becomes -1, which clears the lines. The same valid tool returns early, so
// moving within one row does not hit the database.
void frmPrincipalMovim::cargaKardex()
{
    const Value id = valorFila(QStringLiteral("ID_HERRAMIENTA"));
    const qint64 herramienta = id.isNull() ? -1 : id.toInt64();
    if (herramienta == m_herramientaKardex && herramienta >= 0) return;
    m_herramientaKardex = herramienta;
    if (herramienta < 0) {
        grdKardex->muestra(RecordSet());
        lblKardex->setText(texto(TxtSinRegistros));
        return;
    }
    {
        // Scoped so the busy cursor ends as soon as the lines are read, before the label is set.
        BusyCursor busy(context().ui);
        clsSrvMovimientos movimientos(context().database);
        // The latest line shows the balance now; the grid opens on it.
        grdKardex->muestra(movimientos.ObtenKardexHerramienta(herramienta), true);
    }
    const int lineas = kardex().recordCount();
    // The label names the tool's key and the number of lines; with no lines it shows the
    // no-records text.
    lblKardex->setText(
        lineas == 0 ? texto(TxtSinRegistros)
                    : modErrYMsg::fillPlaceholders(texto(TxtMovimientosDe),
                                                   {valorFila(QStringLiteral("CLAVE_HERRAMIENTA")).toString(),
                                                    QString::number(lineas)}));
}

// Add and Filter are ignored on the kardex even if reached without their buttons.
void frmPrincipalMovim::EjecutaComando(int code)
{
    switch (code) {
    case CmdAgregar:
        if (vista() != VistaKardex) abreEditor(0, tipoMovimiento(), 0);
        break;
    case CmdConsultar:
        consulta();
        break;
    case CmdCancelar:
        cancelaSalida();
        break;
    case CmdBuscar:
        buscar();
        break;
    case CmdFiltrar:
        if (vista() != VistaKardex) filtrar();
        break;
    case CmdImprimir:
        imprime();
        break;
    default:
        break;
    }
}

void frmPrincipalMovim::consulta()
{
    if (vista() == VistaKardex) {
        if (!grdKardex->enLinea()) {
            context().messages.showMessage(MsgSinDocumento, MsgStyle::Information);
            return;
        }
        // A kardex line opens its own document: the type comes from its TIPO, so an exit line
        // opens as an exit even from this view.
        abreEditor(3, int(kardex().value(u"TIPO").toInt64()),
                   kardex().value(u"ID_MASTERMOVIMIENTO").toInt64());
        return;
    }
    const qint64 documento = currentRowId();
    if (documento < 0) {
        context().messages.showMessage(MsgSinDocumento, MsgStyle::Information);
        return;
    }
    abreEditor(3, tipoMovimiento(), documento);
}

// proceso 0 captures a new document and 3 shows one; only the showing process is given a document
// number.
void frmPrincipalMovim::abreEditor(int proceso, int tipo, qint64 documento)
{
    frmCambiosMovim editor(context(), this);
    editor.g_TipoMovGenerico = editor.g_TipoMovim = tipo;
    editor.g_TipoProceso = proceso;
    if (proceso == 3) {
        editor.g_lngIDActivo = documento;
        editor.g_strDocumento = QString::number(documento);
    }
    editor.inicia();
    context().ui.exec(editor);
    if (!editor.g_HuboCambios) return;
    // The list is repositioned only when the saved document has the shown view's type; kardex rows
    // are tools, so it never repositions there.
    if (vista() != VistaKardex && editor.g_lngIDActivo > 0 && editor.g_TipoMovim == tipoMovimiento())
        setIdActivo(editor.g_lngIDActivo);
    gRefreshData();
}

void frmPrincipalMovim::cancelaSalida()
{
    if (vista() != VistaSalidas) return;
    const qint64 documento = currentRowId();
    if (documento < 0) {
        context().messages.showMessage(MsgSinDocumento, MsgStyle::Information);
        return;
    }
    // Asks with the document number filled into the message; anything but Yes leaves the document
    // as it is.
    if (context().messages.showMessage(MsgConfirmaCancelar, MsgStyle::YesNo, {QString::number(documento)}) !=
        MsgButton::Yes)
        return;
    // Whatever the library answers, the list is read again: a refusal may mean another workstation
    // changed the document meanwhile.
    struct Relee
    {
        frmPrincipalMovim& pantalla;
        ~Relee() { pantalla.gRefreshData(); }
    } relee{*this};
    clsSrvMovimientos movimientos(context().database);
    movimientos.CancelaSalida(documento);
}

void frmPrincipalMovim::imprime()
{
    // Document views print the whole list; the kardex prints the lines with the tool's five
    // figures as parameters, and nothing when there is no tool row.
    if (vista() != VistaKardex) {
        context().host.ImprimeReporte(spec().reportKind, &recordSet());
        return;
    }
    if (valorFila(QStringLiteral("ID_HERRAMIENTA")).isNull()) return;
    const QList<Value> parametros = {
        valorFila(QStringLiteral("CLAVE_HERRAMIENTA")), valorFila(QStringLiteral("DESCRIPCION")),
        valorFila(QStringLiteral("UNIDAD")), valorFila(QStringLiteral("CLASIFICACION")),
        valorFila(QStringLiteral("EXISTENCIAS_TOTALES"))};
    context().host.ImprimeReporte(spec().reportKind, &kardex(), parametros);
}

bool frmPrincipalMovim::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdKardex && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Only plain Enter or Return is taken; with modifiers the key goes to the base filter.
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
            tecla->modifiers() == Qt::NoModifier) {
            gClickBotton(CmdConsultar);
            // Consumed so the grid does not also handle the key.
            return true;
        }
    }
    return ListScreen::eventFilter(watched, event);
}
