/*
 * Address checks and URL building are delegated to MailUrl. revisa applies its checks in order, so
 * the first one that fails picks the message. envia reports that message with the trimmed address
 * before trying to open the URL through the Ui port.
 */
#include "CorreoEmpleado.h"

#include "MailUrl.h"
#include "ScreenContext.h"
#include "Ui.h"
#include "modErrYMsg.h"

namespace {

constexpr int MsgSinCorreo = 722;
constexpr int MsgCorreoSinArroba = 723;
constexpr int MsgCorreoNoValido = 2700;
constexpr int MsgSinProgramaCorreo = 2703;
constexpr int SeccionPrincipal = 10;
constexpr int TxtAsuntoCorreo = 150;

} // namespace

namespace CorreoEmpleado {

int revisa(const QString& correo)
{
    const QString direccion = correo.trimmed();
    // A blank or all-space address stops here with MsgSinCorreo, before the "@" check.
    if (direccion.isEmpty()) return MsgSinCorreo;
    if (!direccion.contains(u'@')) return MsgCorreoSinArroba;
    if (!MailUrl::isValidAddress(direccion)) return MsgCorreoNoValido;
    return 0;
}

QUrl url(const QString& correo, const QString& asunto)
{
    if (revisa(correo) != 0) return {};
    // MailUrl::build answers an optional; a failed build becomes an empty URL.
    return MailUrl::build(correo.trimmed(), asunto).value_or(QUrl());
}

bool envia(const ScreenContext& context, const QString& correo)
{
    return envia(context, correo, context.messages.text(TxtAsuntoCorreo, SeccionPrincipal), QString());
}

bool envia(const ScreenContext& context, const QString& correo, const QString& asunto, const QString& cuerpo)
{
    const int mensaje = revisa(correo);
    if (mensaje != 0) {
        context.messages.showMessage(mensaje, MsgStyle::Exclamation, {correo.trimmed()});
        return false;
    }
    const QUrl direccion = MailUrl::build(correo.trimmed(), asunto, cuerpo).value_or(QUrl());
    bool abierto = false;
    {
        BusyCursor reloj(context.ui);
        abierto = context.ui.openUrl(direccion);
    }
    // openUrl answering false means no program took the URL, so the user is told.
    if (!abierto) context.messages.showMessage(MsgSinProgramaCorreo, MsgStyle::Exclamation);
    return abierto;
}

} // namespace CorreoEmpleado
