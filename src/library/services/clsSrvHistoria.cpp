#include "clsSrvHistoria.h"

namespace {

Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

const QList<Column>& columnas()
{
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),
        col("FECHA", ColumnType::Date),
        col("TIPO", ColumnType::Integer),
        col("NOMBRE", ColumnType::Text, 255),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("CANTIDAD_RESGUARDO", ColumnType::Decimal),
        col("CANTIDAD_DEVOLUCION", ColumnType::Decimal),
        col("CANTIDAD", ColumnType::Decimal),
        col("SERIE", ColumnType::Text, 30),
        col("ESTATUS", ColumnType::Integer),
        col("ESTADO_DEVOLUCION", ColumnType::Integer),
        col("ID_EMPLEADO", ColumnType::Integer),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("ID_SERIE", ColumnType::Integer),
        col("ID_DETALLERESG", ColumnType::Integer),
        col("PARTIDA", ColumnType::Integer),
    };
    return columns;
}

// Custody lines (one per unit handed over for serial-numbered tools), then return lines; `%1` and `%2`
// are the conditions that pick the employee or the tool in each half. The kind and the cancellation
// mark are written +m.TIPO and +m.CANCELADO so that no index on them tempts SQLite's planner into
// walking every document instead of the tool's lines or the employee's documents.
const QString Consulta = QStringLiteral(
    "SELECT m.FOLIO, m.FECHA, 1, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, "
    "CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE 10000 END, NULL, "
    "CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE 10000 END, u.SERIE_DESC, m.ESTATUS, NULL, "
    "m.ID_EMPLEADO, d.ID_HERRAMIENTA, s.ID_SERIE, d.ID_DETALLERESG, d.PARTIDA "
    "FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
    "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
    "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
    "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
    "LEFT JOIN ResguardosSeries s ON s.ID_DETALLERESG = d.ID_DETALLERESG "
    "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE "
    "WHERE %1 AND +m.TIPO = 1 AND +m.CANCELADO = 0 "
    "UNION ALL "
    "SELECT m.FOLIO, m.FECHA, 2, e.NOMBRE, t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, NULL, "
    "v.CANTIDAD, "
    "v.CANTIDAD, u.SERIE_DESC, m.ESTATUS, v.ESTADO_DEVOLUCION, m.ID_EMPLEADO, v.ID_HERRAMIENTA, v.ID_SERIE, "
    "v.ID_DETALLERESG, v.PARTIDA "
    "FROM ResguardosMaster m JOIN DevolucionesDetalle v ON v.DOCUMENTO = m.DOCUMENTO "
    "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = v.ID_HERRAMIENTA "
    "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
    "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
    "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = v.ID_SERIE "
    "WHERE %2 AND +m.TIPO = 2 AND +m.CANCELADO = 0 "
    "ORDER BY 2, 3, 1, 18, 11");

} // namespace

clsSrvHistoria::clsSrvHistoria(Database& db) : m_db(db) {}

// One statement: it sees one state of the database without a transaction of its own.
RecordSet clsSrvHistoria::ObtenHistoriaEmpleado(qint64 idEmpleado)
{
    static const QString sql =
        Consulta.arg(QStringLiteral("m.ID_EMPLEADO = ?"), QStringLiteral("m.ID_EMPLEADO = ?"));
    return m_db.query(sql, {idEmpleado, idEmpleado}, columnas());
}

RecordSet clsSrvHistoria::ObtenHistoriaHerramienta(qint64 idHerramienta)
{
    static const QString sql =
        Consulta.arg(QStringLiteral("d.ID_HERRAMIENTA = ?"), QStringLiteral("v.ID_HERRAMIENTA = ?"));
    return m_db.query(sql, {idHerramienta, idHerramienta}, columnas());
}
