#include "clsSrvExistencias.h"

#include "Condition.h"
#include "ResguardosCampos.h"
#include "ServiceError.h"

namespace {

constexpr int General = 1;
constexpr int PorEmpleado = 2;

Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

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
    if (backend == Backend::PostgreSQL)
        return QStringLiteral("div((%1)::numeric * t.PRECIO + 5000, 10000)::bigint").arg(cantidad);
    return QStringLiteral("(((%1) * t.PRECIO + 5000) / 10000)").arg(cantidad);
}

const QString Total = QStringLiteral("t.EXISTENCIAS_ALMACEN + t.EXISTENCIAS_RESGUARDO");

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
    QString sql;
    QString orden;
    if (tipo == General) {
        sql =
            QStringLiteral("SELECT t.ID_HERRAMIENTA, NULL, NULL, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, "
                           "un.DESCRIPCION, t.SERIE, "
                           "NULL, t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, %1, t.PRECIO, %2 "
                           "FROM CatHerramientas t LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD")
                .arg(Total, valorado(Total, backend));
        if (!condicion.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion.sql;
        orden = ResguardosCampos::porTexto(QStringLiteral("t.CLAVE_HERRAMIENTA"), backend);
    } else {
        sql = QStringLiteral(
                  "SELECT x.ID_HERRAMIENTA, x.ID_EMPLEADO, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, "
                  "un.DESCRIPCION, t.SERIE, x.BALANCE, t.EXISTENCIAS_ALMACEN, t.EXISTENCIAS_RESGUARDO, %1, "
                  "t.PRECIO, %2 FROM ExistenciasEmpleado x "
                  "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = x.ID_EMPLEADO "
                  "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = x.ID_HERRAMIENTA "
                  "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD WHERE x.BALANCE > 0")
                  .arg(Total, valorado(QStringLiteral("x.BALANCE"), backend));
        if (!condicion.sql.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condicion.sql);
        orden = ResguardosCampos::porTexto(QStringLiteral("e.NOMBRE"), backend) + QStringLiteral(", ") +
                ResguardosCampos::porTexto(QStringLiteral("t.CLAVE_HERRAMIENTA"), backend);
    }
    sql += QStringLiteral(" ORDER BY ") + orden;

    Transaction tx(m_db);
    ResultadoExistencias resultado{m_db.query(sql, condicion.params, columnas()), Decimal4()};
    tx.commit();
    const int monto = resultado.existencias.fieldIndex(u"MONTO");
    for (int i = 0; i < resultado.existencias.recordCount(); ++i)
        resultado.montoTotal += resultado.existencias.valueAt(i, monto).toDecimal();
    return resultado;
}
