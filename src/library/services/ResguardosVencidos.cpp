// The overdue reads of clsSrvResguardos: the lines a crib keeper has to chase and how many documents
// they belong to.
#include "Condition.h"
#include "ResguardosCampos.h"
#include "clsSrvResguardos.h"

namespace {

// The size stays 0 for columns given no width, such as integers, dates and decimals.
Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// Standing custody documents with something still held whose limit date has passed.
const QString Vencido = QStringLiteral("m.TIPO = 1 AND m.CANCELADO = 0 AND m.ESTATUS IN (1, 2) AND "
                                       "m.FECHA_LIMITE IS NOT NULL AND m.FECHA_LIMITE < ?");

} // namespace

// The names a user filter may use on overdue lines, each mapped to its SQL expression and type;
// ObtenLineasVencidas turns the filter into SQL through this map. The map is built once, on the
// first call, as a function-local static.
const SqlFieldMap& clsSrvResguardos::overdueFields()
{
    static const SqlFieldMap fields = [] {
        SqlFieldMap map;
        const struct
        {
            const char* name;
            const char* expression;
            ColumnType type;
        } campos[] = {
            {"DOCUMENTO", "m.FOLIO", ColumnType::Integer},
            {"FECHA", "m.FECHA", ColumnType::Date},
            {"FECHA_LIMITE", "m.FECHA_LIMITE", ColumnType::Date},
            {"ID_EMPLEADO", "m.ID_EMPLEADO", ColumnType::Integer},
            {"EMPLEADO", "e.NOMBRE", ColumnType::Text},
            {"DEPARTAMENTO", "e.DEPARTAMENTO", ColumnType::Text},
            {"REFERENCIA", "m.REFERENCIA", ColumnType::Text},
            {"CLAVE_HERRAMIENTA", "t.CLAVE_HERRAMIENTA", ColumnType::Text},
            {"DESCRIPCION", "t.DESCRIPCION", ColumnType::Text},
            {"BALANCE", "(d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA)", ColumnType::Decimal},
        };
        for (const auto& c : campos)
            map.insert(QString::fromLatin1(c.name), {QString::fromLatin1(c.expression), c.type});
        return map;
    }();
    return fields;
}

// The first parameter, hoy, binds the ? in Vencido, and the filter's parameters are appended after
// it, so they follow the placeholders in order. Only lines returned in part or not at all are
// listed.
RecordSet clsSrvResguardos::ObtenLineasVencidas(const QDate& hoy, const QString& filtro)
{
    const SqlFragment condicion = Condition(filtro).toSql(overdueFields(), m_db.backend());
    QString sql =
        QStringLiteral("SELECT d.ID_DETALLERESG, m.FOLIO, m.FECHA, m.FECHA_LIMITE, m.ID_EMPLEADO, e.NOMBRE, "
                       "e.DEPARTAMENTO, e.CORREO_ELECTRONICO, m.REFERENCIA, m.ESTATUS, d.ID_HERRAMIENTA, "
                       "t.CLAVE_HERRAMIENTA, t.DESCRIPCION, un.DESCRIPCION, d.CANTIDAD_RESGUARDO, "
                       "d.CANTIDAD_DEVUELTA, d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA "
                       "FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
                       "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
                       "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
                       "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD WHERE ") +
        Vencido + QStringLiteral(" AND d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO");
    QList<Value> params = {hoy};
    // An empty filter adds nothing; a filter is wrapped in parentheses so an OR inside it cannot
    // escape the surrounding AND.
    if (!condicion.sql.isEmpty()) {
        sql += QStringLiteral(" AND (%1)").arg(condicion.sql);
        params += condicion.params;
    }
    // Rows are grouped by employee name, rendered for the back end by ResguardosCampos::porTexto,
    // then by the oldest limit date, the document and the line.
    sql += QStringLiteral(" ORDER BY %1, m.FECHA_LIMITE, m.FOLIO, d.PARTIDA")
               .arg(ResguardosCampos::porTexto(QStringLiteral("e.NOMBRE"), m_db.backend()));
    // These follow the SELECT's columns one for one and in order; forEach reads each row by them,
    // and UNIDAD is the unit's DESCRIPCION, null when the left join finds no unit.
    static const QList<Column> leidas = {
        col("ID_DETALLERESG", ColumnType::Integer),
        col("DOCUMENTO", ColumnType::Integer),
        col("FECHA", ColumnType::Date),
        col("FECHA_LIMITE", ColumnType::Date),
        col("ID_EMPLEADO", ColumnType::Integer),
        col("EMPLEADO", ColumnType::Text, 255),
        col("DEPARTAMENTO", ColumnType::Text, 255),
        col("CORREO_ELECTRONICO", ColumnType::Text, 255),
        col("REFERENCIA", ColumnType::Text, 100),
        col("ESTATUS", ColumnType::Integer),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("CANTIDAD_RESGUARDO", ColumnType::Decimal),
        col("CANTIDAD_DEVUELTA", ColumnType::Decimal),
        col("BALANCE", ColumnType::Decimal),
    };
    QList<Column> columnas = leidas;
    // DIAS_VENCIDO goes at index 4, right after FECHA_LIMITE at index 3, and each row below gets
    // its value at the same index.
    columnas.insert(4, col("DIAS_VENCIDO", ColumnType::Integer));
    RecordSet lineas(columnas);
    // The days overdue are counted here, not in SQL: date arithmetic differs between the back ends.
    m_db.forEach(sql, params, leidas, [&](const Value* v) {
        std::vector<Value> fila(v, v + leidas.size());
        // Days from the limit date to today: a limit on the 10th checked on the 13th gives 3.
        // Vencido requires FECHA_LIMITE < hoy, so the value is at least 1.
        fila.insert(fila.begin() + 4, Value(qint64(v[3].toDate().daysTo(hoy))));
        lineas.appendRow(std::move(fila));
    });
    // Leaves the cursor on the first row, so a caller reads from the start.
    lineas.moveFirst();
    return lineas;
}

// Counts documents, not lines, with the same Vencido test but without the line-level
// returned-quantity check or any user filter.
qint64 clsSrvResguardos::CuentaResguardosVencidos(const QDate& hoy)
{
    return m_db
        .scalar(QStringLiteral("SELECT count(*) FROM ResguardosMaster m WHERE ") + Vencido, {hoy},
                ColumnType::Integer)
        .toInt64();
}
