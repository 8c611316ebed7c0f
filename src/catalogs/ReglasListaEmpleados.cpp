#include "ReglasListaEmpleados.h"

#include "MailUrl.h"

namespace {

constexpr int MsgSinCorreo = 722;
constexpr int MsgCorreoSinArroba = 723;
constexpr int MsgCorreoNoValido = 2700;

} // namespace

QString ReglasListaEmpleados::textoOrden(const QString& campo, const QString& direccion)
{
    if (campo.isEmpty()) return {};
    const QString texto = campo + u' ' + direccion;
    if (campo.compare(u"NOMBRE", Qt::CaseInsensitive) == 0) return texto;
    return texto + QStringLiteral(", NOMBRE ") + direccion;
}

bool ReglasListaEmpleados::correoActivo(const Value& correo)
{
    return !correo.isNull() && !correo.toString().trimmed().isEmpty();
}

int ReglasListaEmpleados::revisaCorreo(const QString& correo)
{
    const QString direccion = correo.trimmed();
    if (direccion.isEmpty()) return MsgSinCorreo;
    if (!direccion.contains(u'@')) return MsgCorreoSinArroba;
    if (!MailUrl::isValidAddress(direccion)) return MsgCorreoNoValido;
    return 0;
}

QUrl ReglasListaEmpleados::urlCorreo(const QString& correo, const QString& asunto)
{
    if (revisaCorreo(correo) != 0) return {};
    return MailUrl::build(correo.trimmed(), asunto).value_or(QUrl());
}
