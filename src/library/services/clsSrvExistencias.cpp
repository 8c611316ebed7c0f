/*
 * Builds the two stock lists. consulta parses the caller's condition against the field map for its
 * kind and back end, and builds one SELECT over the tools (general) or over the holdings above
 * zero (by employee). Inside one read transaction it loads the unit names into a hash, counts rows
 * to reserve room, and streams the rows. Each row has its unit key swapped for the unit name, and
 * MONTO is added to the total. fields() builds its four maps once and shares them across all
 * calls.
 */
#include "clsSrvExistencias.h"

#include "Condition.h"
#include "ResguardosCampos.h"
#include "ServiceError.h"

#include <QHash>

namespace {

// Kind numbers as the header documents them; fields() and consulta treat any value other than
// PorEmpleado as general.
constexpr int General = 1;
constexpr int PorEmpleado = 2;

Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// The thirteen returned columns, in the same order as both SELECT lists; built on first use and
// shared by every call.
const QList<Column>& columnas()
{
    static const QList<Column> columns = {
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("ID_EMPLEADO", ColumnType::Integer),
        col("UBICACION", ColumnType::Text, 255),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("SERIE", ColumnType::Boolean),
        col("BALANCE", ColumnType::Decimal),
        col("EXISTENCIAS_ALMACEN", ColumnType::Decimal),
        col("EXISTENCIAS_RESGUARDO", ColumnType::Decimal),
        col("EXISTENCIAS_TOTALES", ColumnType::Decimal),
        col("PRECIO", ColumnType::Decimal),
        col("MONTO", ColumnType::Decimal),
    };
    return columns;
}

// quantity × price in ten-thousandths, rounded half away from zero (both are never negative). PostgreSQL
// multiplies in numeric so that a large stock at a high price cannot overflow.
QString valorado(const QString& cantidad, Backend backend)
{
    // Numeric division of a non-negative sum truncates, so adding 5000 first rounds half up; the
    // bigint cast brings the result back to the integer ten-thousandths the other back end yields.
    if (backend == Backend::PostgreSQL)
        return QStringLiteral("div((%1)::numeric * t.PRECIO + 5000, 10000)::bigint").arg(cantidad);
    // Units times price, then the fraction: a stock at the limits times a price at the limits would
    // overflow the 64-bit product of the two raw figures; these two products stay inside it.
    return QStringLiteral("(((%1) / 10000) * t.PRECIO + (((%1) % 10000) * t.PRECIO + 5000) / 10000)")
        .arg(cantidad);
}

// Uses the alias t, so it is only valid in statements that name CatHerramientas t; it feeds the
// EXISTENCIAS_TOTALES column, its condition field and the general MONTO.
const QString Total = QStringLiteral("t.EXISTENCIAS_ALMACEN + t.EXISTENCIAS_RESGUARDO");

// Both kinds map the bare names and the table-qualified names to the same expressions. UNIDAD
// resolves to un.DESCRIPCION, which is why consulta adds the unit join whenever a condition is
// present. Only the by-employee map knows ID_EMPLEADO, BALANCE, UBICACION and the employee fields.
// For general, MONTO values the total; by employee it values BALANCE.
SqlFieldMap construyeCampos(int tipo, Backend backend)
{
    SqlFieldMap map;
    const struct
    {
        const char* name;
        const char* expression;
        ColumnType type;
    } comunes[] = {
        {"ID_HERRAMIENTA", "t.ID_HERRAMIENTA", ColumnType::Integer},
        {"CLAVE_HERRAMIENTA", "t.CLAVE_HERRAMIENTA", ColumnType::Text},
        {"DESCRIPCION", "t.DESCRIPCION", ColumnType::Text},
        {"UNIDAD", "un.DESCRIPCION", ColumnType::Text},
        {"SERIE", "t.SERIE", ColumnType::Boolean},
        {"EXISTENCIAS_ALMACEN", "t.EXISTENCIAS_ALMACEN", ColumnType::Decimal},
        {"EXISTENCIAS_RESGUARDO", "t.EXISTENCIAS_RESGUARDO", ColumnType::Decimal},
        {"PRECIO", "t.PRECIO", ColumnType::Decimal},
        {"CatHerramientas.ID_HERRAMIENTA", "t.ID_HERRAMIENTA", ColumnType::Integer},
        {"CatHerramientas.CLAVE_HERRAMIENTA", "t.CLAVE_HERRAMIENTA", ColumnType::Text},
        {"CatHerramientas.DESCRIPCION", "t.DESCRIPCION", ColumnType::Text},
        {"CatHerramientas.SERIE", "t.SERIE", ColumnType::Boolean},
        {"CatHerramientas.PRECIO", "t.PRECIO", ColumnType::Decimal},
        {"CatHerramientas.LOCALIZACION", "t.LOCALIZACION", ColumnType::Text},
        {"CatUnidades.DESCRIPCION", "un.DESCRIPCION", ColumnType::Text},
    };
    for (const auto& c : comunes)
        map.insert(QString::fromLatin1(c.name), {QString::fromLatin1(c.expression), c.type});
    map.insert(QStringLiteral("EXISTENCIAS_TOTALES"),
               {QStringLiteral("(%1)").arg(Total), ColumnType::Decimal});
    if (tipo == PorEmpleado) {
        map.insert(QStringLiteral("MONTO"),
                   {valorado(QStringLiteral("x.BALANCE"), backend), ColumnType::Decimal});
        map.insert(QStringLiteral("BALANCE"), {QStringLiteral("x.BALANCE"), ColumnType::Decimal});
        map.insert(QStringLiteral("ID_EMPLEADO"), {QStringLiteral("x.ID_EMPLEADO"), ColumnType::Integer});
        map.insert(QStringLiteral("UBICACION"), {QStringLiteral("e.NOMBRE"), ColumnType::Text});
        map.insert(QStringLiteral("CatHerrEmpleados.NOMBRE"), {QStringLiteral("e.NOMBRE"), ColumnType::Text});
        map.insert(QStringLiteral("CatHerrEmpleados.DEPARTAMENTO"),
                   {QStringLiteral("e.DEPARTAMENTO"), ColumnType::Text});
    } else {
        map.insert(QStringLiteral("MONTO"), {valorado(Total, backend), ColumnType::Decimal});
    }
    return map;
}

} // namespace

clsSrvExistencias::clsSrvExistencias(Database& db) : m_db(db) {}

const SqlFieldMap& clsSrvExistencias::fields(int tipo, Backend backend)
{
    // Built once, on the first call, indexed [kind][back end]; the returned reference stays valid
    // for the program's life.
    static const SqlFieldMap maps[2][2] = {
        {construyeCampos(General, Backend::SQLite), construyeCampos(General, Backend::PostgreSQL)},
        {construyeCampos(PorEmpleado, Backend::SQLite), construyeCampos(PorEmpleado, Backend::PostgreSQL)},
    };
    return maps[tipo == PorEmpleado ? 1 : 0][backend == Backend::PostgreSQL ? 1 : 0];
}

ResultadoExistencias clsSrvExistencias::ObtenExistencias(const QString& filtro)
{
    return consulta(General, filtro);
}

ResultadoExistencias clsSrvExistencias::ObtenExistenciasEmpleado(const QString& filtro)
{
    return consulta(PorEmpleado, filtro);
}

ResultadoExistencias clsSrvExistencias::consulta(int tipo, const QString& filtro)
{
    const Backend backend = m_db.backend();
    const SqlFragment condicion = Condition(filtro).toSql(fields(tipo, backend), backend);
    // The unit's name comes from one read of the few units, shared by every row that names it; the
    // statement joins the units only when the condition may name them.
    const QString unidades =
        condicion.sql.isEmpty() ? QString()
                                : QStringLiteral(" LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD");
    QString sql;
    QString orden;
    QString cuenta;
    // ID_EMPLEADO, UBICACION and BALANCE are selected as NULL so both kinds share one column
    // layout; position 5 carries the raw ID_UNIDAD.
    if (tipo == General) {
        sql = QStringLiteral(
                  "SELECT t.ID_HERRAMIENTA, NULL, NULL, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, t.ID_UNIDAD, "
                  "t.SERIE, NULL, t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, %1, t.PRECIO, %2 "
                  "FROM CatHerramientas t")
                  .arg(Total, valorado(Total, backend)) +
              unidades;
        if (!condicion.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.sql;
        orden = ResguardosCampos::porTexto(QStringLiteral("t.CLAVE_HERRAMIENTA"), backend);
        cuenta = QStringLiteral("SELECT count(*) FROM CatHerramientas");
    } else {
        // Inner joins drop holdings whose employee or tool row is missing. The fixed BALANCE > 0
        // clause comes first, so the caller's condition is appended with AND.
        sql = QStringLiteral(
                  "SELECT x.ID_HERRAMIENTA, x.ID_EMPLEADO, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, "
                  "t.ID_UNIDAD, t.SERIE, x.BALANCE, t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, %1, "
                  "t.PRECIO, %2 FROM ExistenciasEmpleado x "
                  "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = x.ID_EMPLEADO "
                  "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = x.ID_HERRAMIENTA")
                  .arg(Total, valorado(QStringLiteral("x.BALANCE"), backend)) +
              unidades + QStringLiteral(" WHERE x.BALANCE > 0");
        // The parentheses keep an OR inside the condition from escaping the BALANCE > 0 clause.
        if (!condicion.sql.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion.sql);
        // Rows are grouped by employee name, then ordered by tool key within each employee.
        orden = ResguardosCampos::porTexto(QStringLiteral("e.NOMBRE"), backend) + QStringLiteral(", ") +
                ResguardosCampos::porTexto(QStringLiteral("t.CLAVE_HERRAMIENTA"), backend);
        cuenta = QStringLiteral("SELECT count(*) FROM ExistenciasEmpleado WHERE BALANCE > 0");
    }
    sql += QStringLiteral(" ORDER BY ") + orden;
    // The same layout as columnas() except position 5, which the statement fills with the integer
    // unit key instead of the name.
    static const QList<Column> leidas = [] {
        QList<Column> c = columnas();
        c[5] = {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0};
        return c;
    }();

    // The unit read, the count and the list all run in this one read transaction.
    Transaction tx(m_db, TransactionMode::Read);
    QHash<qint64, Value> nombres;
    m_db.forEach(QStringLiteral("SELECT ID_UNIDADES, DESCRIPCION FROM CatUnidades"), {},
                 {col("ID_UNIDADES", ColumnType::Integer), col("DESCRIPCION", ColumnType::Text)},
                 [&](const Value* v) { nombres.insert(v[0].toInt64(), v[1]); });
    ResultadoExistencias resultado{RecordSet(columnas()), Decimal4()};
    // At most every row of the table read: one count, and no growing as rows come.
    resultado.existencias.reserve(m_db.scalar(cuenta, {}, ColumnType::Integer).toInt64());
    // v follows leidas. A unit key missing from the hash gives QHash's default-constructed Value.
    // MONTO at v[12] is added exactly, as Decimal4, before the row is stored.
    m_db.forEach(sql, condicion.params, leidas, [&](const Value* v) {
        resultado.montoTotal += v[12].toDecimal();
        resultado.existencias.appendRow({v[0], v[1], v[2], v[3], v[4],
                                         v[5].isNull() ? Value() : nombres.value(v[5].toInt64()), v[6], v[7],
                                         v[8], v[9], v[10], v[11], v[12]});
    });
    tx.commit();
    // Leaves the record set positioned on its first row for the caller.
    resultado.existencias.moveFirst();
    return resultado;
}
