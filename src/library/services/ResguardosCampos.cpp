/*
 * Defines the column lists of the custody and return record sets, and three helpers the custody
 * services share. Each list is built once in a function-local static and returned by reference.
 * The helpers draw the next folio of a document kind, recompute a custody document's status from
 * its lines, and build a folded text expression for ORDER BY. The lists only describe columns; the
 * services read and fill the record sets by these names.
 */
#include "ResguardosCampos.h"

#include "FoliosDocumento.h"
#include "ServiceError.h"

namespace ResguardosCampos {

namespace {

// A size of 0 stands for a column with no declared width.
Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

} // namespace

const QList<Column>& master()
{
    // The static is initialised once, on the first call (thread-safe since C++11), and the
    // returned reference stays valid for the life of the program.
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),    col("TIPO", ColumnType::Integer),
        col("ID_CONCEPTO", ColumnType::Integer),  col("FECHA", ColumnType::Date),
        col("ID_EMPLEADO", ColumnType::Integer),  col("EMPLEADO", ColumnType::Text, 255),
        col("REFERENCIA", ColumnType::Text, 100), col("FECHA_LIMITE", ColumnType::Date),
        col("ID_USUARIO", ColumnType::Integer),   col("MONTO", ColumnType::Decimal),
        col("OBSERVACION", ColumnType::Text),     col("TIENE_OBSERVACIONES", ColumnType::Boolean),
        col("ESTATUS", ColumnType::Integer),      col("CORREO_ELECTRONICO", ColumnType::Text, 255),
    };
    return columns;
}

const QList<Column>& detalle()
{
    static const QList<Column> columns = {
        col("PARTIDA", ColumnType::Text, 10),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("CANTIDAD", ColumnType::Decimal),
        col("UNIDAD", ColumnType::Text, 100),
        col("EXISTENCIAS", ColumnType::Decimal),
        col("SUBTOTAL", ColumnType::Decimal),
        col("SERIE", ColumnType::Boolean),
        col("ID_IMAGEN", ColumnType::Integer),
    };
    return columns;
}

const QList<Column>& series()
{
    static const QList<Column> columns = {
        col("ID_SERIE", ColumnType::Integer),          col("ID_HERRAMIENTA", ColumnType::Integer),
        col("PARTIDA", ColumnType::Integer),           col("SERIE_DESC", ColumnType::Text, 30),
        col("Ubicacion", ColumnType::Integer),         col("SELECCION", ColumnType::Boolean),
        col("NOMBRE_EMPLEADO", ColumnType::Text, 255),
    };
    return columns;
}

const QList<Column>& detalleDevolucion()
{
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),
        col("ID_DETALLERESG", ColumnType::Integer),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("CANTIDAD", ColumnType::Decimal),
        col("ID_IMAGEN", ColumnType::Integer),
        col("ID_SERIE", ColumnType::Integer),
        col("SERIE_DESCRIP", ColumnType::Text, 30),
        col("ESTADO_DEVOLUCION", ColumnType::Integer),
        col("DEVOLVER", ColumnType::Boolean),
        col("TIENE_OBSERVACIONES", ColumnType::Boolean),
        col("OBSERVACION", ColumnType::Text),
        col("NOMBRE_EMPLEADO", ColumnType::Text, 255),
    };
    return columns;
}

// Any kind other than Resguardo draws from the DEVOLUCION series.
qint64 siguienteFolio(Database& db, int tipo)
{
    return ::siguienteFolio(db,
                            tipo == Resguardo ? QStringLiteral("RESGUARDO") : QStringLiteral("DEVOLUCION"));
}

void recalculaEstatus(Database& db, qint64 documento)
{
    // The CASE is tested in order. With lines of 5 lent and 2 returned and of 3 lent and 3
    // returned, something was returned and one line is still short, so the status is 2. A document
    // with no lines gets 1. The TIPO = 1 filter leaves the status 4 of return documents untouched.
    db.execute(QStringLiteral("UPDATE ResguardosMaster SET ESTATUS = CASE "
                              "WHEN NOT EXISTS (SELECT 1 FROM ResguardosDetalle d WHERE d.DOCUMENTO = "
                              "ResguardosMaster.DOCUMENTO "
                              "AND d.CANTIDAD_DEVUELTA > 0) THEN 1 "
                              "WHEN NOT EXISTS (SELECT 1 FROM ResguardosDetalle d WHERE d.DOCUMENTO = "
                              "ResguardosMaster.DOCUMENTO "
                              "AND d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO) THEN 3 "
                              "ELSE 2 END WHERE DOCUMENTO = ? AND TIPO = 1"),
               {documento});
}

QString porTexto(const QString& expression, Backend backend)
{
    // On PostgreSQL, COLLATE "C" gives byte order, which for UTF-8 is code point order. The other
    // back end gets the folded expression unchanged.
    const QString folded = QStringLiteral("tc_fold(%1)").arg(expression);
    return backend == Backend::PostgreSQL ? folded + QStringLiteral(" COLLATE \"C\"") : folded;
}

} // namespace ResguardosCampos
