/*
 * Applies the date rule for new documents. hoy takes the server's date on PostgreSQL and the
 * system date otherwise. ultima takes the newest standing date across the two master tables.
 * revisa checks the proposed date against today first, then against that floor.
 */
#include "FechasDocumento.h"

#include "ServiceError.h"

#include <algorithm>

namespace FechasDocumento {

QDate hoy(Database& db)
{
    if (db.backend() == Backend::PostgreSQL)
        return db.scalar(QStringLiteral("SELECT CURRENT_DATE"), {}, ColumnType::Date).toDate();
    return QDate::currentDate();
}

QDate ultima(Database& db)
{
    // Newest first along the date indexes, skipping the few cancelled documents.
    QDate fecha;
    for (const char* tabla : {"ResguardosMaster", "MovimientosMaster"}) {
        const QDate suya =
            db.scalar(QStringLiteral("SELECT FECHA FROM %1 WHERE CANCELADO = 0 ORDER BY FECHA DESC LIMIT 1")
                          .arg(QLatin1String(tabla)),
                      {}, ColumnType::Date)
                .toDate();
        // A table with no standing rows yields an invalid date and changes nothing; otherwise the
        // newer of the two dates is kept.
        if (suya.isValid() && (!fecha.isValid() || suya > fecha)) fecha = suya;
    }
    return fecha;
}

void revisa(Database& db, const QDate& fecha)
{
    const QDate hoyDb = hoy(db);
    if (fecha > hoyDb) throw ServiceError(2959, {texto(fecha), texto(hoyDb)});
    const QDate ultimaDb = ultima(db);
    if (!ultimaDb.isValid()) return;
    // Example: latest document 20/07 and today 15/07 gives a floor of 15/07, so a document dated
    // ahead of the clock never lifts the floor above today.
    const QDate minima = std::min(ultimaDb, hoyDb);
    if (fecha < minima) throw ServiceError(2257, {texto(fecha), texto(minima)});
}

QString texto(const QDate& fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace FechasDocumento
