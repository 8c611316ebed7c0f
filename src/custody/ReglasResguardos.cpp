/*
 * Pure rules for the custody screens. They build a record-set sort text from a chosen field, map
 * status and return-state codes to text numbers, decide when a limit date is past, and form a
 * tab's filter settings keys. A null Value counts as code 0 throughout, so it falls outside every
 * mapped range.
 */
#include "ReglasResguardos.h"

#include <QStringList>

namespace ReglasResguardos {

namespace {

bool es(const QString& campo, const char* nombre)
{
    // The match ignores case, so "fecha" and "FECHA" pick the same tie-breakers.
    return campo.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

int codigo(const Value& v)
{
    return v.isNull() ? 0 : int(v.toInt64());
}

} // namespace

QString textoOrden(const QString& campo, const QString& direccion)
{
    if (campo.isEmpty()) return {};
    QStringList siguientes;
    if (es(campo, "DOCUMENTO"))
        siguientes = {QStringLiteral("FECHA")};
    else if (es(campo, "FECHA"))
        siguientes = {QStringLiteral("DOCUMENTO")};
    else if (es(campo, "EMPLEADO"))
        siguientes = {QStringLiteral("DOCUMENTO"), QStringLiteral("FECHA")};
    else
        siguientes = {QStringLiteral("DOCUMENTO")};
    // Example: campo "EMPLEADO" with direccion "DESC" builds "EMPLEADO DESC, DOCUMENTO DESC, FECHA
    // DESC". The first field keeps the caller's spelling.
    QString texto = campo + u' ' + direccion;
    for (const QString& s : siguientes)
        texto += QStringLiteral(", ") + s + u' ' + direccion;
    return texto;
}

int textoEstatus(const Value& estatus)
{
    const int c = codigo(estatus);
    // Example: code 2 gives 8, while code 0 (or null) or 5 gives 0.
    return c >= 1 && c <= 4 ? 6 + c : 0;
}

int textoEstadoDevolucion(const Value& estado)
{
    const int c = codigo(estado);
    return c >= 1 && c <= 5 ? 30 + c : 0;
}

bool vencido(const Value& estatus, const Value& fechaLimite, const QDate& hoy)
{
    if (fechaLimite.isNull() || !hoy.isValid()) return false;
    const int c = codigo(estatus);
    // Codes 3 and 4 are never overdue, whatever the date.
    if (c == 3 || c == 4) return false;
    const QDate limite = fechaLimite.toDate();
    return limite.isValid() && limite < hoy;
}

ClavesFiltro clavesFiltro(const QString& sufijo)
{
    return {QStringLiteral("FiltroActivo") + sufijo, QStringLiteral("FiltroActivoFrm") + sufijo,
            QStringLiteral("FiltroActivoSql") + sufijo};
}

} // namespace ReglasResguardos
