/*
 * Runs what follows a saved document: the printed receipt offer, then an e-mail offer to the
 * employee. ofrece fills a missing store keeper name from settings and runs the print question and
 * report inside the message trap. It asks about the e-mail only when an address remains after
 * trimming.
 */
#include "ReciboResguardo.h"

#include "AppState.h"
#include "CorreoEmpleado.h"
#include "FechaDocumento.h"
#include "ReportServices.h"
#include "ScreenContext.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

namespace ReciboResguardo {

namespace {
constexpr int Seccion = 9;
constexpr int MsgImprimir = 742;
constexpr int MsgOfreceCorreo = 2808;
constexpr int TxtAsunto = 2824;
constexpr int TxtResguardo = 37;
constexpr int TxtDevolucion = 38;
} // namespace

QString almacenista(const ScreenContext& context)
{
    return context.settings.read(0, QStringLiteral("Almacenista"), QString());
}

void ofrece(const ScreenContext& context, modReportes::DatosRecibo datos)
{
    // A name supplied by the caller wins; the setting only fills an empty one.
    if (datos.almacenista.isEmpty()) datos.almacenista = almacenista(context);
    context.messages.trap(QStringLiteral("ReciboResguardo.ofrece"), [&] {
        if (context.messages.showMessage(MsgImprimir, MsgStyle::YesNo) != MsgButton::Yes) return;
        ReportServices servicios{context.state, context.database, context.messages.catalog(), context.ui,
                                 context.imagenes};
        modReportes::ImprimeRecibo(servicios, datos);
    });
    if (datos.correo.trimmed().isEmpty()) return;
    // The employee name and the trimmed address fill the message's placeholders.
    if (context.messages.showMessage(MsgOfreceCorreo, MsgStyle::YesNo,
                                     {datos.empleado, datos.correo.trimmed()}) == MsgButton::Yes)
        enviaCorreo(context, datos);
}

bool enviaCorreo(const ScreenContext& context, const modReportes::DatosRecibo& datos)
{
    const QString fecha = FechaDocumento::texto(context, datos.fecha);
    // The subject template gets the document kind text (text 38 when datos.tipo is 2, text 37
    // otherwise), the document number and the formatted date.
    const QString asunto = modErrYMsg::fillPlaceholders(
        context.messages.text(TxtAsunto, Seccion),
        {context.messages.text(datos.tipo == 2 ? TxtDevolucion : TxtResguardo, Seccion),
         QString::number(datos.documento), fecha});
    return CorreoEmpleado::envia(context, datos.correo, asunto, datos.comentario);
}

} // namespace ReciboResguardo
