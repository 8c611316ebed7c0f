/*
 * Brings each schema test up on a freshly migrated "main" schema; count reads one integer through
 * scalar, and texts walks a RecordSet from first row to end.
 */
#include "SchemaFixture.h"

#include "RecordSet.h"

void SchemaTest::SetUp()
{
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    migrate(QStringLiteral("main"));
}

qint64 SchemaTest::count(const QString& sql)
{
    return db().scalar(sql, {}, ColumnType::Integer).toInt64();
}

QStringList SchemaTest::texts(const QString& sql)
{
    RecordSet rows = db().query(sql, {}, {Column{QStringLiteral("TEXTO"), ColumnType::Text, 0}});
    QStringList result;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext())
        result << rows.value(0).toString();
    return result;
}
