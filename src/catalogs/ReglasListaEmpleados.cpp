/*
 * Builds the employee list's sort text and decides whether the e-mail command is offered; the
 * address checks and the mailto: URL come from CorreoEmpleado.
 */
#include "ReglasListaEmpleados.h"

#include "CorreoEmpleado.h"

QString ReglasListaEmpleados::textoOrden(const QString& campo, const QString& direccion)
{
    if (campo.isEmpty()) return {};
    // "CLAVE" with "ASC" gives "CLAVE ASC, NOMBRE ASC".
    const QString texto = campo + u' ' + direccion;
    if (campo.compare(u"NOMBRE", Qt::CaseInsensitive) == 0) return texto;
    return texto + QStringLiteral(", NOMBRE ") + direccion;
}

bool ReglasListaEmpleados::correoActivo(const Value& correo)
{
    // An address made only of spaces counts as none.
    return !correo.isNull() && !correo.toString().trimmed().isEmpty();
}

int ReglasListaEmpleados::revisaCorreo(const QString& correo)
{
    return CorreoEmpleado::revisa(correo);
}

QUrl ReglasListaEmpleados::urlCorreo(const QString& correo, const QString& asunto)
{
    return CorreoEmpleado::url(correo, asunto);
}
