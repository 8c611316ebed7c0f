/*
 * Makes every stock and unit change as one UPDATE whose WHERE clause holds the precondition. The
 * affected-row count then tells success from failure, with no separate read. On failure a second
 * query looks up the tool key or unit number, only to build the ServiceError. Nothing here commits
 * or rolls back. When a two-statement method fails halfway, its first statement is undone only by
 * the caller's transaction.
 */
#include "StockLedger.h"

#include "LimitesCifras.h"
#include "ServiceError.h"

StockLedger::StockLedger(Database& db) : m_db(db) {}

std::optional<StockLedger::Tool> StockLedger::lockTool(qint64 toolId)
{
    std::optional<Tool> tool;
    // The callback fills the optional for each row returned. When no row comes back, the optional
    // stays empty and the caller gets nullopt.
    m_db.forEach(
        QStringLiteral("SELECT CLAVE_HERRAMIENTA, SERIE, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO, PRECIO "
                       "FROM CatHerramientas WHERE ID_HERRAMIENTA = ?") +
            (m_db.backend() == Backend::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        {toolId},
        {{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 0},
         {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
         {QStringLiteral("EXISTENCIAS_ALMACEN"), ColumnType::Decimal, 0},
         {QStringLiteral("EXISTENCIAS_RESGUARDO"), ColumnType::Decimal, 0},
         {QStringLiteral("PRECIO"), ColumnType::Decimal, 0}},
        [&](const Value* v) {
            tool = Tool{v[0].toString(), v[1].toBool(), v[2].toDecimal(), v[3].toDecimal(), v[4].toDecimal()};
        });
    return tool;
}

void StockLedger::requirePositive(Decimal4 quantity)
{
    // Zero and negative amounts are both refused. A take of -2 would otherwise add 2 through the
    // same UPDATE.
    if (quantity <= Decimal4()) throw ServiceError(2204, {quantity.toPlainString()});
}

QString StockLedger::toolKey(qint64 toolId)
{
    const Value key =
        m_db.scalar(QStringLiteral("SELECT CLAVE_HERRAMIENTA FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                    {toolId}, ColumnType::Text);
    // A missing tool is named by its id, so the message can still be built.
    return key.isNull() ? QString::number(toolId) : key.toString();
}

QString StockLedger::unitName(qint64 unitId)
{
    const Value serial =
        m_db.scalar(QStringLiteral("SELECT SERIE_DESC FROM SeriesHerramienta WHERE ID_SERIE = ?"), {unitId},
                    ColumnType::Text);
    return serial.isNull() ? QString::number(unitId) : serial.toString();
}

void StockLedger::shortOfStock(qint64 toolId, Decimal4 quantity)
{
    // The stock is read after the update failed, only to report it. A missing tool gives a null
    // value here.
    const Value inStore = m_db.scalar(
        QStringLiteral("SELECT EXISTENCIAS_ALMACEN FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"), {toolId},
        ColumnType::Decimal);
    throw ServiceError(2200,
                       {toolKey(toolId), inStore.toDecimal().toPlainString(), quantity.toPlainString()});
}

void StockLedger::addToStore(qint64 toolId, Decimal4 quantity)
{
    requirePositive(quantity);
    // The bound keeps the column an exact integer: past it SQLite would turn the sum into a float.
    const Decimal4 limit = Decimal4::fromInt(LimitesCifras::CantidadMaxima);
    // The bound is checked against store plus custody. For example, with store 40 and custody 10,
    // adding 5 succeeds only when 50 <= limit - 5. The first test short-circuits a quantity above
    // the limit, so limit - quantity never goes negative in the query.
    if (quantity <= limit &&
        m_db.execute(
            QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN + ? "
                           "WHERE ID_HERRAMIENTA = ? AND EXISTENCIAS_ALMACEN + EXISTENCIAS_RESGUARDO <= ?"),
            {quantity, toolId, limit - quantity}) == 1)
        return;
    // No row was touched, either because the tool does not exist or because the sum would pass the
    // bound. The key lookup tells these two cases apart.
    const Value key =
        m_db.scalar(QStringLiteral("SELECT CLAVE_HERRAMIENTA FROM CatHerramientas WHERE ID_HERRAMIENTA = ?"),
                    {toolId}, ColumnType::Text);
    if (key.isNull()) throw ServiceError(2205, {QString::number(toolId)});
    throw ServiceError(2955, {key.toString(), QString::number(LimitesCifras::CantidadMaxima)});
}

void StockLedger::takeFromStore(qint64 toolId, Decimal4 quantity)
{
    requirePositive(quantity);
    // The test and the subtraction happen in one statement, so no other save can slip in between.
    // For example, with 3 in store, taking 5 touches 0 rows and throws 2200.
    if (m_db.execute(
            QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN - ? "
                           "WHERE ID_HERRAMIENTA = ? AND EXISTENCIAS_ALMACEN >= ?"),
            {quantity, toolId, quantity}) != 1)
        shortOfStock(toolId, quantity);
}

void StockLedger::lendToEmployee(qint64 toolId, qint64 employeeId, Decimal4 quantity)
{
    requirePositive(quantity);
    // Store and custody move in one statement, so the tool's total stays the same.
    if (m_db.execute(
            QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN - ?, "
                           "EXISTENCIAS_RESGUARDO = EXISTENCIAS_RESGUARDO + ? "
                           "WHERE ID_HERRAMIENTA = ? AND EXISTENCIAS_ALMACEN >= ?"),
            {quantity, quantity, toolId, quantity}) != 1)
        shortOfStock(toolId, quantity);
    // No UPSERT on the file back end: raise the holding, or start it.
    if (m_db.execute(QStringLiteral("UPDATE ExistenciasEmpleado SET BALANCE = BALANCE + ? "
                                    "WHERE ID_EMPLEADO = ? AND ID_HERRAMIENTA = ?"),
                     {quantity, employeeId, toolId}) == 0)
        m_db.execute(
            QStringLiteral(
                "INSERT INTO ExistenciasEmpleado (ID_EMPLEADO, ID_HERRAMIENTA, BALANCE) VALUES (?, ?, ?)"),
            {employeeId, toolId, quantity});
}

void StockLedger::returnFromEmployee(qint64 toolId, qint64 employeeId, Decimal4 quantity)
{
    requirePositive(quantity);
    // The tool row first, then the holding, as lendToEmployee does: two documents moving the same tool for
    // the same employee take their locks in one order and cannot deadlock.
    if (m_db.execute(
            QStringLiteral("UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = EXISTENCIAS_ALMACEN + ?, "
                           "EXISTENCIAS_RESGUARDO = EXISTENCIAS_RESGUARDO - ? "
                           "WHERE ID_HERRAMIENTA = ? AND EXISTENCIAS_RESGUARDO >= ?"),
            {quantity, quantity, toolId, quantity}) != 1)
        throw ServiceError(2202, {quantity.toPlainString(), toolKey(toolId)});
    // If the employee holds too little, the tool row has already been changed by the statement
    // above. Only the caller's rollback restores it.
    if (m_db.execute(QStringLiteral("UPDATE ExistenciasEmpleado SET BALANCE = BALANCE - ? "
                                    "WHERE ID_EMPLEADO = ? AND ID_HERRAMIENTA = ? AND BALANCE >= ?"),
                     {quantity, employeeId, toolId, quantity}) != 1)
        throw ServiceError(2202, {quantity.toPlainString(), toolKey(toolId)});
}

qint64 StockLedger::createUnit(qint64 toolId, const QString& serial)
{
    // The new unit starts at place 1 (InStore) with its number trimmed, and the generated ID_SERIE
    // is returned.
    return m_db.insert(
        QStringLiteral(
            "INSERT INTO SeriesHerramienta (ID_HERRAMIENTA, SERIE_DESC, UBICACION) VALUES (?, ?, 1)"),
        {toolId, serial.trimmed()}, QStringLiteral("ID_SERIE"));
}

void StockLedger::unitToEmployee(qint64 unitId, qint64 employeeId)
{
    // Only a unit in the store moves. A missing unit, or one that is with an employee or gone,
    // touches no row.
    if (m_db.execute(QStringLiteral("UPDATE SeriesHerramienta SET UBICACION = 2, ID_EMPLEADO = ? "
                                    "WHERE ID_SERIE = ? AND UBICACION = 1"),
                     {employeeId, unitId}) != 1)
        throw ServiceError(2201, {unitName(unitId)});
}

void StockLedger::unitToStoreFromEmployee(qint64 unitId, qint64 employeeId)
{
    // The unit must be held by this same employee. A unit lent to someone else fails with 2203.
    if (m_db.execute(QStringLiteral("UPDATE SeriesHerramienta SET UBICACION = 1, ID_EMPLEADO = NULL "
                                    "WHERE ID_SERIE = ? AND UBICACION = 2 AND ID_EMPLEADO = ?"),
                     {unitId, employeeId}) != 1)
        throw ServiceError(2203, {unitName(unitId)});
}

void StockLedger::unitOut(qint64 unitId)
{
    // Only a unit in the store can leave, which keeps a unit from being taken out twice.
    if (m_db.execute(
            QStringLiteral("UPDATE SeriesHerramienta SET UBICACION = 3 WHERE ID_SERIE = ? AND UBICACION = 1"),
            {unitId}) != 1)
        throw ServiceError(2201, {unitName(unitId)});
}

void StockLedger::unitBackIn(qint64 unitId)
{
    // Only a gone unit comes back. Cancelling the same exit twice fails on the second try.
    if (m_db.execute(
            QStringLiteral("UPDATE SeriesHerramienta SET UBICACION = 1 WHERE ID_SERIE = ? AND UBICACION = 3"),
            {unitId}) != 1)
        throw ServiceError(2206, {unitName(unitId)});
}
