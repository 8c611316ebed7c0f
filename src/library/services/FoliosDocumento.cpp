/*
 * Bumps the series' counter, or creates it at 1 when the update touched no row, then reads back
 * the stored value.
 */
#include "FoliosDocumento.h"

qint64 siguienteFolio(Database& db, const QString& clase)
{
    if (db.execute(QStringLiteral("UPDATE FoliosDocumento SET ULTIMO = ULTIMO + 1 WHERE CLASE = ?"),
                   {clase}) != 1)
        db.execute(QStringLiteral("INSERT INTO FoliosDocumento (CLASE, ULTIMO) VALUES (?, 1)"), {clase});
    return db
        .scalar(QStringLiteral("SELECT ULTIMO FROM FoliosDocumento WHERE CLASE = ?"), {clase},
                ColumnType::Integer)
        .toInt64();
}
