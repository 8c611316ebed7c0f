/*
 * Gives ListScreen everything specific to the employee list: the Spec (columns, search and filter
 * fields, commands), rows from clsSrvEmpleados, the sort text and the row-dependent command
 * states. EjecutaComando() dispatches each command code. Add, modify and query open
 * frmMovEmpleados through abreEditor(), whose result either reports the employee gone or hands
 * back the id to reactivate before the list is read again. Delete asks first, calls the service
 * and, on refusal, reads the employee again to tell "no longer exists" from "in use".
 */
#include "frmCatEmpleados.h"

#include "CorreoEmpleado.h"
#include "ImageCatalogRequest.h"
#include "ListScreenHost.h"
#include "ReglasListaEmpleados.h"
#include "ReglasListaHerramientas.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "Ui.h"
#include "clsSrvEmpleados.h"
#include "frmMovEmpleados.h"
#include "modErrYMsg.h"

#include <QTableView>

namespace {

constexpr int SeccionEmpleados = 2;
constexpr int SeccionHerramientas = 1;
constexpr int SeccionPrincipal = 10;
constexpr int TxtNombre = 1;
constexpr int TxtDepartamento = 2;
constexpr int TxtTelefono = 3;
constexpr int TxtExtension = 4;
constexpr int TxtCorreo = 5;
constexpr int TxtConteo = 6;
constexpr int TxtProceso = 7;
constexpr int TxtImagen = 2351;
constexpr int TxtInactivo = 2703;
constexpr int ReporteEmpleados = 2;
constexpr int MsgConfirmaElimina = 2662;
constexpr int MsgNoSeElimina = 726;
constexpr int MsgYaNoExiste = 2702;

} // namespace

frmCatEmpleados::frmCatEmpleados(const ScreenContext& context, QWidget* parent)
    : ListScreen(context, specDe(context), parent)
{
    setObjectName(QStringLiteral("frmCatEmpleados"));
}

ListScreen::Spec frmCatEmpleados::specDe(const ScreenContext& context)
{
    const modErrYMsg& m = context.messages;
    auto t = [&m](int number, int section) { return m.text(number, section); };
    using Display = RecordSetModel::ColumnSpec::Display;

    Spec s;
    s.module = 2;
    s.settingsSection = 2;
    s.rightsGroup = 1;
    s.rightsModule = 2;
    s.caption = t(81, SeccionPrincipal);
    s.groupCaption = t(70, SeccionPrincipal);
    s.countText = t(TxtConteo, SeccionEmpleados);
    s.idField = QStringLiteral("ID_EMPLEADO");
    const QString nombre = QStringLiteral("NOMBRE");
    const QString departamento = QStringLiteral("DEPARTAMENTO");
    const QString telefono = QStringLiteral("TELEFONO_DIRECTO");
    const QString extension = QStringLiteral("EXTENCION");
    const QString correo = QStringLiteral("CORREO_ELECTRONICO");
    // ID_IMAGEN is shown as a mark and INACTIVO as a check box; the others are plain text.
    s.columns = {
        {nombre, t(TxtNombre, SeccionEmpleados)},
        {departamento, t(TxtDepartamento, SeccionEmpleados)},
        {QStringLiteral("ID_IMAGEN"), t(TxtImagen, SeccionHerramientas), Display::ImageMark},
        {telefono, t(TxtTelefono, SeccionEmpleados)},
        {extension, t(TxtExtension, SeccionEmpleados)},
        {correo, t(TxtCorreo, SeccionEmpleados)},
        {QStringLiteral("INACTIVO"), t(TxtInactivo, SeccionEmpleados), Display::Check},
    };
    // The same five text fields, with the same captions, serve both search and filter. The image
    // and inactive columns are in neither.
    for (const auto& [campo, texto] : {std::pair{nombre, TxtNombre},
                                       {departamento, TxtDepartamento},
                                       {telefono, TxtTelefono},
                                       {extension, TxtExtension},
                                       {correo, TxtCorreo}}) {
        s.searchFields.append({campo, t(texto, SeccionEmpleados)});
        s.filterFields.append({campo, t(texto, SeccionEmpleados), ColumnType::Text});
    }
    s.commands = {
        {CmdAgregar, t(20, SeccionPrincipal), QStringLiteral("document-new")},
        {CmdModificar, t(21, SeccionPrincipal), QStringLiteral("document-edit")},
        {CmdEliminar, t(22, SeccionPrincipal), QStringLiteral("edit-delete")},
        {CmdConsultar, t(23, SeccionPrincipal), QStringLiteral("document-preview")},
        {CmdBuscar, t(26, SeccionPrincipal), QStringLiteral("edit-find")},
        {CmdFiltrar, t(27, SeccionPrincipal), QStringLiteral("view-filter")},
        {CmdImprimir, t(25, SeccionPrincipal), QStringLiteral("document-print")},
        {CmdVerImagen, t(29, SeccionPrincipal), QStringLiteral("image-x-generic")},
        {CmdCorreo, t(32, SeccionPrincipal), QStringLiteral("mail-message-new")},
    };
    return s;
}

RecordSet frmCatEmpleados::ObtenRegistros(const QString& condition)
{
    clsSrvEmpleados srv(context().database);
    // The condition comes from the base list, which builds it from the current filter.
    return srv.ObtenEmpleados(condition, 0);
}

QString frmCatEmpleados::textoOrden(const QString& field, const QString& direction) const
{
    return ReglasListaEmpleados::textoOrden(field, direction);
}

void frmCatEmpleados::ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states)
{
    // No current row when the set is empty or positioned at BOF or EOF. The rules then get an
    // empty Value.
    const bool fila = !recordSet().isEof() && !recordSet().isBof() && recordSet().recordCount() > 0;
    const auto valor = [&](const char* campo) {
        return fila ? recordSet().value(QString::fromLatin1(campo)) : Value();
    };
    // Only narrows: a command already disabled by the rights stays disabled, and only enabled ones
    // are judged by the row.
    if (states.contains(CmdVerImagen) && states[CmdVerImagen].enabled)
        states[CmdVerImagen].enabled = ReglasListaHerramientas::verImagenActivo(valor("ID_IMAGEN"));
    if (states.contains(CmdCorreo) && states[CmdCorreo].enabled)
        states[CmdCorreo].enabled = ReglasListaEmpleados::correoActivo(valor("CORREO_ELECTRONICO"));
}

void frmCatEmpleados::EjecutaComando(int code)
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
        // The record set is passed as the list currently holds it.
        context().host.ImprimeReporte(ReporteEmpleados, &recordSet());
        break;
    case CmdVerImagen:
        verImagen();
        break;
    case CmdCorreo:
        gsbEnviaCorreo();
        break;
    default:
        break;
    }
}

void frmCatEmpleados::editar(int modo)
{
    // Add uses id -1. Modify and query need a current row and do nothing without one.
    const qint64 id = modo == CmdAgregar ? -1 : currentRowId();
    if (modo != CmdAgregar && id < 0) return;
    const ResultadoEditor r = abreEditor(modo, id);
    // A vanished employee is handled before any change flag is looked at.
    if (r.noExiste) {
        yaNoExiste();
        return;
    }
    if (r.uvoCambios) {
        // The id reported by the editor becomes the active id before the list is read again.
        setIdActivo(r.idActivo);
        gRefreshData();
    }
}

void frmCatEmpleados::yaNoExiste()
{
    context().messages.showMessage(MsgYaNoExiste, MsgStyle::Exclamation);
    // -1 clears the active id, since that employee is no longer in the list.
    setIdActivo(-1);
    gRefreshData();
}

void frmCatEmpleados::elimina()
{
    const qint64 id = currentRowId();
    // Without a current row nothing is asked or deleted.
    if (id < 0) return;
    // The question names the employee, and No is the default: Enter alone deletes nothing.
    if (!context().messages.confirmaSiNo(MsgConfirmaElimina, {valorFila(QStringLiteral("NOMBRE"))})) return;
    clsSrvEmpleados srv(context().database);
    srv.AsignaTextoProceso(context().messages.text(TxtProceso, SeccionEmpleados));
    // The service gets the id and the name as shown in the row.
    if (!srv.EliminaEmpleado(id, valorFila(QStringLiteral("NOMBRE")))) {
        // Gone or renamed at another workstation is not "in use": say so and show the list as it is.
        RecordSet ahora = srv.ObtenEmpleado(id);
        ahora.moveFirst();
        // No row means it was deleted elsewhere, and a name that differs ignoring case means it
        // was renamed. Both count as "no longer exists". For example, row "ANA" against stored
        // "Ana" is the same employee, so message 726 follows.
        if (ahora.isEof() || ahora.value(u"NOMBRE").toString().compare(valorFila(QStringLiteral("NOMBRE")),
                                                                       Qt::CaseInsensitive) != 0) {
            yaNoExiste();
            return;
        }
        context().messages.showMessage(MsgNoSeElimina, MsgStyle::Exclamation);
        return;
    }
    // After a delete the active id is cleared and the list is read again.
    setIdActivo(-1);
    gRefreshData();
}

void frmCatEmpleados::verImagen()
{
    // Nothing to show on an empty set or past the last row.
    if (recordSet().isEof() || recordSet().recordCount() == 0) return;
    const qint64 imagen = ReglasListaHerramientas::idImagen(recordSet().value(u"ID_IMAGEN"));
    // Any id of 0 or below opens nothing.
    if (imagen <= 0) return;
    ImageCatalogRequest consulta{context(), ImageCatalogRequest::Consulta, imagen};
    context().screens.open(consulta);
    // Focus returns to the grid once the image screen has been opened.
    grid()->setFocus();
}

void frmCatEmpleados::gsbEnviaCorreo()
{
    CorreoEmpleado::envia(context(), valorFila(QStringLiteral("CORREO_ELECTRONICO")));
}

QString frmCatEmpleados::valorFila(const QString& campo) const
{
    // Empty at BOF or EOF, so callers get "" instead of reading off a row.
    return recordSet().isEof() || recordSet().isBof() ? QString() : recordSet().value(campo).toString();
}

frmCatEmpleados::ResultadoEditor frmCatEmpleados::abreEditor(int modo, qint64 idEmpleado)
{
    frmMovEmpleados editor(context(), this);
    editor.gTipoProceso = modo;
    editor.glngIDActivo = idEmpleado;
    // A query hands the editor the list's own record set.
    if (modo == CmdConsultar) editor.grecActive = &recordSet();
    editor.inicia();
    // inicia() runs before the dialog is shown. If it reports the employee gone, the editor is
    // never shown and the caller gets {false, -1, true}.
    if (editor.gNoExiste) return {false, -1, true};
    context().ui.exec(editor);
    // The id returned is the editor's glngIDActivo after it closes, which for an add is whatever
    // the editor left there.
    return {editor.gUvoCambios, editor.glngIDActivo, false};
}
