/*
 * Gives ListScreen everything specific to the tool list: the Spec (a stretching description
 * column, the report kind, columns, search and filter fields, commands), rows from
 * clsSrvHerramientas, the sort text, and the image and series command states. EjecutaComando()
 * dispatches each code. Add, modify and query open frmMovHerramienta through abreEditor(). Delete
 * asks first, then lists any links found by clsSrvLigas and stops, and only with no links asks the
 * tools service to delete. The series command opens a SeriesRequest for the current row's id.
 */
#include "frmCatHerramienta.h"

#include "AppState.h"
#include "ImageCatalogRequest.h"
#include "ListScreenHost.h"
#include "ReglasListaHerramientas.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "Ui.h"
#include "clsSrvHerramientas.h"
#include "clsSrvLigas.h"
#include "frmMovHerramienta.h"
#include "modErrYMsg.h"

#include <QTableView>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionPrincipal = 10;
constexpr int TxtConteo = 3;
constexpr int TxtClasificacion = 4;
constexpr int TxtClave = 5;
constexpr int TxtDescripcion = 6;
constexpr int TxtUnidad = 7;
constexpr int TxtProceso = 10;
constexpr int TxtLocalizacion = 2350;
constexpr int TxtImagen = 2351;
constexpr int TxtSerie = 2352;
constexpr int TxtNumerosSerie = 2353;
constexpr int ReporteHerramientas = 1; // report kind of the tool list
constexpr int MsgConfirmaElimina = 2661;
constexpr int MsgNoSeElimina = 724;
constexpr int MsgLigas = 1085;

} // namespace

frmCatHerramienta::frmCatHerramienta(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent)
{
    setObjectName(QStringLiteral("frmCatHerramienta"));
}

ListScreen::Spec frmCatHerramienta::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;

    Spec s;
    s.module = 1;
    s.settingsSection = 1;
    s.rightsGroup = 1;
    s.rightsModule = 1;
    s.caption = t(80, SeccionPrincipal);
    s.groupCaption = t(70, SeccionPrincipal);
    s.countText = t(TxtConteo, SeccionHerramientas);
    s.idField = QStringLiteral("ID_HERRAMIENTA");
    s.stretchColumn = 1; // the description takes the width left
    s.reportKind = ReporteHerramientas;
    // SERIE is shown as a check box and ID_IMAGEN as a mark.
    s.columns = {
        {QStringLiteral("CLAVE_HERRAMIENTA"), t(TxtClave, SeccionHerramientas)},
        {QStringLiteral("DESCRIPCION"), t(TxtDescripcion, SeccionHerramientas)},
        {QStringLiteral("UNIDAD"), t(TxtUnidad, SeccionHerramientas)},
        {QStringLiteral("ID_IMAGEN"), t(TxtImagen, SeccionHerramientas), Display::ImageMark},
        {QStringLiteral("SERIE"), t(TxtSerie, SeccionHerramientas), Display::Check},
        {QStringLiteral("CLASIFICACION"), t(TxtClasificacion, SeccionHerramientas)},
        {QStringLiteral("LOCALIZACION"), t(TxtLocalizacion, SeccionHerramientas)},
    };
    const QString clave = QStringLiteral("CLAVE_HERRAMIENTA");
    const QString descripcion = QStringLiteral("DESCRIPCION");
    const QString unidad = QStringLiteral("UNIDAD");
    const QString clasificacion = QStringLiteral("CLASIFICACION");
    // Search offers four text fields, while the filter adds location as text and series as a
    // boolean.
    s.searchFields = {
        {clave, t(TxtClave, SeccionHerramientas)},
        {descripcion, t(TxtDescripcion, SeccionHerramientas)},
        {unidad, t(TxtUnidad, SeccionHerramientas)},
        {clasificacion, t(TxtClasificacion, SeccionHerramientas)},
    };
    // Names as the list's rows call them: the tools service takes the same names.
    s.filterFields = {
        {clave, t(TxtClave, SeccionHerramientas), ColumnType::Text},
        {descripcion, t(TxtDescripcion, SeccionHerramientas), ColumnType::Text},
        {unidad, t(TxtUnidad, SeccionHerramientas), ColumnType::Text},
        {clasificacion, t(TxtClasificacion, SeccionHerramientas), ColumnType::Text},
        {QStringLiteral("LOCALIZACION"), t(TxtLocalizacion, SeccionHerramientas), ColumnType::Text},
        {QStringLiteral("SERIE"), t(TxtSerie, SeccionHerramientas), ColumnType::Boolean},
    };
    s.commands = {
        {CmdAgregar, t(20, SeccionPrincipal), QStringLiteral("document-new")},
        {CmdModificar, t(21, SeccionPrincipal), QStringLiteral("document-edit")},
        {CmdEliminar, t(22, SeccionPrincipal), QStringLiteral("edit-delete")},
        {CmdConsultar, t(23, SeccionPrincipal), QStringLiteral("document-preview")},
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdFiltrar, t(27, SeccionPrincipal), QStringLiteral("view-filter")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
        {CmdVerImagen, t(29, SeccionPrincipal), QStringLiteral("image-x-generic")},
        {CmdSeries, t(TxtNumerosSerie, SeccionHerramientas), QStringLiteral("view-list-details")},
    };
    return s;
}

RecordSet frmCatHerramienta::ObtenRegistros(const QString& condition)
{
    clsSrvHerramientas srv(context().database);
    // The condition comes from the base list, which builds it from the current filter.
    return srv.ObtenHerramientas(condition, 0);
}

QString frmCatHerramienta::textoOrden(const QString& field, const QString& direction) const
{
    return ReglasListaHerramientas::textoOrden(field, direction);
}

void frmCatHerramienta::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    // No current row when the set is empty or positioned at BOF or EOF. The rules then get an
    // empty Value.
    const bool fila = !recordSet().isEof() && !recordSet().isBof() && recordSet().recordCount() > 0;
    const auto valor = [&](const QString& campo) { return fila ? recordSet().value(campo) : Value(); };
    // Only narrows: a command already disabled by the rights stays disabled, and only enabled ones
    // are judged by the row.
    if (states.contains(CmdVerImagen) && states[CmdVerImagen].enabled)
        states[CmdVerImagen].enabled =
            ReglasListaHerramientas::verImagenActivo(valor(QStringLiteral("ID_IMAGEN")));
    // The series command follows the row's SERIE value.
    if (states.contains(CmdSeries) && states[CmdSeries].enabled)
        states[CmdSeries].enabled = ReglasListaHerramientas::seriesActivo(valor(QStringLiteral("SERIE")));
}

void frmCatHerramienta::EjecutaComando(int code)
{
    // Codes with no case here are ignored.
    switch (code) {
    case CmdAgregar:
    case CmdModificar:
    case CmdConsultar:
        editar(code);
        break;
    case CmdEliminar:
        elimina();
        break;
    case CmdBuscar:
        buscar();
        break;
    case CmdFiltrar:
        filtrar();
        break;
    case CmdImprimir:
        context().host.ImprimeReporte(ReporteHerramientas,
                                      &recordSet()); // the rows as shown: filter and sort
        break;
    case CmdVerImagen:
        verImagen();
        break;
    case CmdSeries:
        // Without a current row the series screen is not opened.
        if (currentRowId() >= 0) {
            SeriesRequest consulta{context(), SeriesRequest::ConsultaHerramienta, currentRowId()};
            context().screens.open(consulta);
        }
        break;
    default:
        break;
    }
}

void frmCatHerramienta::editar(int modo)
{
    // Add uses id -1. Modify and query need a current row and do nothing without one.
    const qint64 id = modo == CmdAgregar ? -1 : currentRowId();
    if (modo != CmdAgregar && id < 0) return;
    const ResultadoEditor r = abreEditor(modo, id);
    // Only a reported change reloads the list. There is no "no longer exists" path here.
    if (r.uvoCambios) {
        setIdActivo(r.idActivo);
        gRefreshData();
    }
}

void frmCatHerramienta::elimina()
{
    const qint64 id = currentRowId();
    if (id < 0) return;
    // The question names the tool, and No is the default: Enter alone deletes nothing.
    const QStringList herramienta{valorFila(QStringLiteral("CLAVE_HERRAMIENTA")),
                                  valorFila(QStringLiteral("DESCRIPCION"))};
    // The question is given both the key and the description of the row.
    if (!context().messages.confirmaSiNo(MsgConfirmaElimina, herramienta)) return;

    // Links are looked up only after the user confirms. Any link found is listed with message 1085
    // and stops the delete.
    clsSrvLigas ligas(context().database);
    // The service's answer is turned into a list of lines, and an empty list means the tool has no
    // links.
    const QStringList lista = ReglasListaHerramientas::divideLigas(ligas.ObtenLigasHerramienta(id));
    if (!lista.isEmpty()) {
        context().messages.detailBox(MsgLigas, lista);
        return;
    }
    clsSrvHerramientas srv(context().database);
    srv.AsignaTextoProceso(context().messages.text(TxtProceso, SeccionHerramientas));
    // The service gets the id and the key as shown. A refusal shows 724 and leaves the list
    // unchanged.
    if (!srv.EliminaHerramienta(id, valorFila(QStringLiteral("CLAVE_HERRAMIENTA")))) {
        context().messages.showMessage(MsgNoSeElimina, MsgStyle::Exclamation);
        return;
    }
    // After a delete the active id is cleared and the list is read again.
    setIdActivo(-1);
    gRefreshData();
}

void frmCatHerramienta::verImagen()
{
    if (recordSet().isEof() || recordSet().recordCount() == 0) return;
    const qint64 imagen = ReglasListaHerramientas::idImagen(recordSet().value(QStringLiteral("ID_IMAGEN")));
    // Only -1 is skipped here, so an id of 0 still opens the image screen.
    if (imagen == -1) return;
    ImageCatalogRequest consulta{context(), ImageCatalogRequest::Consulta, imagen};
    context().screens.open(consulta);
    grid()->setFocus();
}

QString frmCatHerramienta::valorFila(const QString& campo) const
{
    // Empty only at EOF. A row at BOF is still read.
    return recordSet().isEof() ? QString() : recordSet().value(campo).toString();
}

frmCatHerramienta::ResultadoEditor frmCatHerramienta::abreEditor(int modo, qint64 idHerramienta)
{
    frmMovHerramienta editor(context(), this);
    editor.gTipoProceso = modo;
    editor.glngIDActivo = idHerramienta;
    // A query hands the editor the list's own record set.
    if (modo == CmdConsultar) editor.grecActive = &recordSet();
    editor.inicia();
    // inicia() runs, and then the editor is always shown.
    context().ui.exec(editor);
    return {editor.gUvoCambios, editor.glngIDActivo};
}
