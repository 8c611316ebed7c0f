/*
 * Sets up and feeds the catalogue tests. SetUp first lets BackendTest set up the back end, then
 * migrates the crib schema onto it. addTool and count then read and write that database through
 * the same db() connection. entryRecord builds the one-row, in-memory record set that the
 * service's add and change calls take.
 */
#include "CatalogFixture.h"

#include "ServiceError.h"

void CatalogFixture::SetUp()
{
    BackendTest::SetUp();
    // When the base has skipped this back end there is no database to migrate.
    if (IsSkipped()) return;
    migrate();
}

qint64 CatalogFixture::addTool(const QString& key, qint64 unitId)
{
    // Returns the generated ID_HERRAMIENTA; a unitId of 0 is written as a null value, so the tool
    // has no unit at all rather than a reference to unit 0.
    return db().insert(
        QStringLiteral(
            "INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION, ID_UNIDAD) VALUES (?, ?, ?)"),
        {key, QStringLiteral("Desc ") + key, unitId ? Value(unitId) : Value()},
        QStringLiteral("ID_HERRAMIENTA"));
}

qint64 CatalogFixture::count(const QString& table)
{
    // The table name is joined into the SQL text, so callers pass only fixed table names.
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table, {}, ColumnType::Integer).toInt64();
}

RecordSet entryRecord(const QString& description, std::optional<qint64> tipo)
{
    QList<Column> columns = {{QStringLiteral("DESCRIPCION"), ColumnType::Text, 100}};
    // TIPO is a column only when a value is given, so a record without it tests how the service
    // copes with a missing TIPO.
    if (tipo) columns.append({QStringLiteral("TIPO"), ColumnType::Integer, 0});
    RecordSet record(columns);
    record.addNew();
    record.setValue(u"DESCRIPCION", description);
    if (tipo) record.setValue(u"TIPO", *tipo);
    // Commits the added row into the record set before it is handed to the service.
    record.update();
    return record;
}
