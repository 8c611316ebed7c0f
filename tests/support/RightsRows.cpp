/*
 * Builds an in-memory rights record set with a fixed seven-column layout, one row per Right.
 */
#include "RightsRows.h"

RecordSet rightsOf(const QList<Right>& rows)
{
    RecordSet set({{QStringLiteral("ID_GRUPO"), ColumnType::Integer, 0},
                   {QStringLiteral("ID_MODULO"), ColumnType::Integer, 0},
                   {QStringLiteral("EJECUCION"), ColumnType::Boolean, 0},
                   {QStringLiteral("ALTAS"), ColumnType::Boolean, 0},
                   {QStringLiteral("MODIFICACION"), ColumnType::Boolean, 0},
                   {QStringLiteral("BAJAS"), ColumnType::Boolean, 0},
                   {QStringLiteral("REPORTES"), ColumnType::Boolean, 0}});
    for (const Right& r : rows)
        set.appendRow({Value(qint64(r.group)), Value(qint64(r.module)), r.ejecucion, r.altas, r.modificacion,
                       r.bajas, r.reportes});
    return set;
}
