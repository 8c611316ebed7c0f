/*
 * Serves custody and return documents over a Database: lists and queries build SQL over
 * ResguardosMaster and its detail, serial, tool and employee tables, and return RecordSets shaped
 * by the column lists declared here or in ResguardosCampos. Saves go to ResguardosGuarda and
 * cancellations to ResguardosCancela; this class only picks the kind and reshapes their errors.
 * The list read runs several statements inside one read transaction, loads every employee into a
 * hash once, and writes each document into the master layout in place. Single-statement reads run
 * without a transaction. The description set by DescripcionResguardo is used only by
 * GuardaResguardo, to add detail to its errors.
 */
#include "clsSrvResguardos.h"

#include "Condition.h"
#include "FechasDocumento.h"
#include "FilasRecibidas.h"
#include "ResguardosCampos.h"
#include "ResguardosCancela.h"
#include "ResguardosGuarda.h"
#include "ServiceError.h"

#include <QHash>

using namespace ResguardosCampos;

namespace {

// Size defaults to 0, which the lists below use for dates, numbers and unsized text.
Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// Yields -1 when the notes hold more than blanks, else 0: "  " trims to '' and gives 0. The list
// filter, the list read and the pending read all use this one expression, so a condition on
// TIENE_OBSERVACIONES agrees with the column shown.
const QString NotasExpr =
    QStringLiteral("CASE WHEN m.OBSERVACION IS NOT NULL AND trim(m.OBSERVACION) <> '' THEN -1 ELSE 0 END");

void requiereTipo(int tipo)
{
    // Checked before any SQL is built; any kind but the two throws 2250 with the number as its
    // argument.
    if (tipo != Resguardo && tipo != Devolucion) throw ServiceError(2250, {QString::number(tipo)});
}

// The lines of a document as the query screens read them back.
const QList<Column>& columnasDetalleDocumento()
{
    // Built once, on first use. The order is positional: each of the two statements in
    // ObtenDetalleDocumento selects exactly these 20 values in this order.
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),
        col("ID_DETALLERESG", ColumnType::Integer),
        col("PARTIDA", ColumnType::Integer),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("ID_IMAGEN", ColumnType::Integer),
        col("CANTIDAD", ColumnType::Decimal),
        col("CANTIDAD_RESGUARDO", ColumnType::Decimal),
        col("CANTIDAD_DEVUELTA", ColumnType::Decimal),
        col("CANTIDAD_DEVOLUCION", ColumnType::Decimal),
        col("BALANCE", ColumnType::Decimal),
        col("ESTATUS", ColumnType::Integer),
        col("ESTADO_DEVOLUCION", ColumnType::Integer),
        col("ID_SERIE", ColumnType::Integer),
        col("SERIE", ColumnType::Text, 30),
        col("SERIE_DESC", ColumnType::Text, 30),
        col("SERIE_DESCRIP", ColumnType::Text, 30),
        col("OBSERVACION", ColumnType::Text),
    };
    return columns;
}

const QList<Column>& columnasPendientes()
{
    // Positional with the statement of ObtenPendientesEmpleado: 10 shared columns, 6 figures and
    // serial columns, then notes flag, notes and employee name, 19 in all.
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),
        col("FECHA", ColumnType::Date),
        col("FECHA_LIMITE", ColumnType::Date),
        col("ID_DETALLERESG", ColumnType::Integer),
        col("PARTIDA", ColumnType::Integer),
        col("ID_HERRAMIENTA", ColumnType::Integer),
        col("CLAVE_HERRAMIENTA", ColumnType::Text, 255),
        col("DESCRIPCION", ColumnType::Text, 255),
        col("UNIDAD", ColumnType::Text, 100),
        col("ID_IMAGEN", ColumnType::Integer),
        col("CANTIDAD", ColumnType::Decimal),
        col("CANTIDAD_RESGUARDO", ColumnType::Decimal),
        col("CANTIDAD_DEVUELTA", ColumnType::Decimal),
        col("BALANCE", ColumnType::Decimal),
        col("ID_SERIE", ColumnType::Integer),
        col("SERIE_DESC", ColumnType::Text, 30),
        col("TIENE_OBSERVACIONES", ColumnType::Boolean),
        col("OBSERVACION", ColumnType::Text),
        col("NOMBRE_EMPLEADO", ColumnType::Text, 255),
    };
    return columns;
}

const QList<Column>& columnasResguardosHerramienta()
{
    // Positional with the 12 values selected by ObtenResguardosHerramienta.
    static const QList<Column> columns = {
        col("DOCUMENTO", ColumnType::Integer),
        col("FECHA", ColumnType::Date),
        col("EMPLEADO", ColumnType::Text, 255),
        col("CANTIDAD", ColumnType::Decimal),
        col("FECHA_LIMITE", ColumnType::Date),
        col("ID_EMPLEADO", ColumnType::Integer),
        col("CORREO_ELECTRONICO", ColumnType::Text, 255),
        col("REFERENCIA", ColumnType::Text, 100),
        col("ID_DETALLERESG", ColumnType::Integer),
        col("CANTIDAD_RESGUARDO", ColumnType::Decimal),
        col("CANTIDAD_DEVUELTA", ColumnType::Decimal),
        col("ESTATUS", ColumnType::Integer),
    };
    return columns;
}

} // namespace

// Holds a reference only: the Database must outlive this service.
clsSrvResguardos::clsSrvResguardos(Database& db) : m_db(db) {}

void clsSrvResguardos::DescripcionResguardo(const QString& texto)
{
    // Kept for every later save until replaced; an empty text leaves save errors unchanged.
    m_descripcion = texto;
}

const SqlFieldMap& clsSrvResguardos::listFields()
{
    // Built once. Maps each name a list condition may use to an expression over alias m
    // (documents) or e (employees); bare and table-qualified names reach the same expression, and
    // EMPLEADO and NOMBRE both read e.NOMBRE.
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
            {"ID_EMPLEADO", "m.ID_EMPLEADO", ColumnType::Integer},
            {"EMPLEADO", "e.NOMBRE", ColumnType::Text},
            {"NOMBRE", "e.NOMBRE", ColumnType::Text},
            {"REFERENCIA", "m.REFERENCIA", ColumnType::Text},
            {"FECHA_LIMITE", "m.FECHA_LIMITE", ColumnType::Date},
            {"ID_USUARIO", "m.ID_USUARIO", ColumnType::Integer},
            {"MONTO", "m.MONTO", ColumnType::Decimal},
            {"OBSERVACION", "m.OBSERVACION", ColumnType::Text},
            {"ESTATUS", "m.ESTATUS", ColumnType::Integer},
            {"CORREO_ELECTRONICO", "e.CORREO_ELECTRONICO", ColumnType::Text},
            {"ResguardosMaster.DOCUMENTO", "m.FOLIO", ColumnType::Integer},
            {"ResguardosMaster.FECHA", "m.FECHA", ColumnType::Date},
            {"ResguardosMaster.ID_EMPLEADO", "m.ID_EMPLEADO", ColumnType::Integer},
            {"ResguardosMaster.REFERENCIA", "m.REFERENCIA", ColumnType::Text},
            {"ResguardosMaster.FECHA_LIMITE", "m.FECHA_LIMITE", ColumnType::Date},
            {"ResguardosMaster.ESTATUS", "m.ESTATUS", ColumnType::Integer},
            {"ResguardosMaster.OBSERVACION", "m.OBSERVACION", ColumnType::Text},
            {"CatHerrEmpleados.NOMBRE", "e.NOMBRE", ColumnType::Text},
            {"CatHerrEmpleados.DEPARTAMENTO", "e.DEPARTAMENTO", ColumnType::Text},
            {"CatHerrEmpleados.CORREO_ELECTRONICO", "e.CORREO_ELECTRONICO", ColumnType::Text},
        };
        for (const auto& c : campos)
            map.insert(QString::fromLatin1(c.name), {QString::fromLatin1(c.expression), c.type});
        // Added apart from the table because its expression is a QString, not a Latin-1 literal.
        map.insert(QStringLiteral("TIENE_OBSERVACIONES"), {NotasExpr, ColumnType::Boolean});
        return map;
    }();
    return fields;
}

RecordSet clsSrvResguardos::ObtenListaResguardos(int tipo, const QString& filtro)
{
    requiereTipo(tipo);
    // The condition becomes backend-specific SQL text plus bound parameters, its field names
    // resolved through listFields().
    const SqlFragment condicion = Condition(filtro).toSql(listFields(), m_db.backend());
    // The employee's name and address come from one read of the employees, shared by all their rows:
    // a list of years names the same few thousand people tens of thousands of times. The documents'
    // statement joins the employees only when the condition names their fields.
    QString sql =
        QStringLiteral("SELECT m.FOLIO, m.TIPO, m.FECHA, m.ID_EMPLEADO, m.REFERENCIA, m.FECHA_LIMITE, "
                       "m.ID_USUARIO, m.MONTO, m.OBSERVACION, %1, m.ESTATUS FROM ResguardosMaster m ")
            .arg(NotasExpr);
    // The join is inner, so a document whose employee row is missing drops out only when the
    // condition names employee fields.
    if (condicion.reads(u"e"))
        sql += QStringLiteral("JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO ");
    sql += QStringLiteral("WHERE m.TIPO = ? AND m.CANCELADO = 0");
    // The kind is bound first because its placeholder comes before the condition's in the text.
    QList<Value> params = {qint64(tipo)};
    if (!condicion.sql.isEmpty()) {
        // Parenthesised so an OR inside the condition cannot escape the AND with TIPO and
        // CANCELADO.
        sql += QStringLiteral(" AND (%1)").arg(condicion.sql);
        params += condicion.params;
    }
    sql += QStringLiteral(" ORDER BY m.FOLIO");
    // Index in this list is the index in v below: FOLIO 0, ID_EMPLEADO 3, REFERENCIA 4 through
    // ESTATUS 10.
    static const QList<Column> leidas = {
        col("FOLIO", ColumnType::Integer),      col("TIPO", ColumnType::Integer),
        col("FECHA", ColumnType::Date),         col("ID_EMPLEADO", ColumnType::Integer),
        col("REFERENCIA", ColumnType::Text),    col("FECHA_LIMITE", ColumnType::Date),
        col("ID_USUARIO", ColumnType::Integer), col("MONTO", ColumnType::Decimal),
        col("OBSERVACION", ColumnType::Text),   col("TIENE_OBSERVACIONES", ColumnType::Boolean),
        col("ESTATUS", ColumnType::Integer),
    };

    // The employee read, the count and the document read share one read transaction, so they see
    // one state of the database.
    Transaction tx(m_db, TransactionMode::Read);
    QHash<qint64, std::pair<Value, Value>> empleados;
    m_db.forEach(QStringLiteral("SELECT ID_EMPLEADO, NOMBRE, CORREO_ELECTRONICO FROM CatHerrEmpleados"), {},
                 {col("ID_EMPLEADO", ColumnType::Integer), col("NOMBRE", ColumnType::Text),
                  col("CORREO_ELECTRONICO", ColumnType::Text)},
                 [&](const Value* v) {
                     // Employee id to (name, address).
                     empleados.insert(v[0].toInt64(), {v[1], v[2]});
                 });
    RecordSet lista(master());
    // The whole list holds at most the documents of the kind: one count on the number index, no growing
    // as rows come. A filtered list is often a small part of them: it grows as it goes.
    if (condicion.sql.isEmpty())
        lista.reserve(m_db.scalar(QStringLiteral("SELECT count(*) FROM ResguardosMaster WHERE TIPO = ?"),
                                  {qint64(tipo)}, ColumnType::Integer)
                          .toInt64());
    // Two empty values, given to documents whose employee is not in the hash.
    const std::pair<Value, Value> sinEmpleado;
    m_db.forEach(sql, params, leidas, [&](const Value* v) {
        const auto found = empleados.constFind(v[3].toInt64());
        // A reference, either into the hash or to sinEmpleado, so nothing is copied per row.
        const std::pair<Value, Value>& empleado = found == empleados.cend() ? sinEmpleado : *found;
        // In the order of ResguardosCampos::master(), written in place: a list of years has hundreds of
        // thousands of rows.
        Value* row = lista.appendBlankRow();
        row[0] = v[0]; // FOLIO, TIPO
        row[1] = v[1];
        row[2] = qint64(-1); // ID_CONCEPTO
        row[3] = v[2];       // FECHA, ID_EMPLEADO
        row[4] = v[3];
        row[5] = empleado.first;
        // Each read value lands two places later: REFERENCIA (4) goes to 6, ESTATUS (10) to 12;
        // slots 5 and 13 hold the employee's name and address.
        for (int leida = 4; leida <= 10; ++leida) // REFERENCIA … ESTATUS
            row[leida + 2] = v[leida];
        row[13] = empleado.second;
    });
    tx.commit();
    // Leaves the first document as the current row for the caller.
    lista.moveFirst();
    return lista;
}

void clsSrvResguardos::CancelaResguardo(qint64 documento)
{
    // A new ResguardosCancela per call, on the same connection.
    ResguardosCancela(m_db).resguardo(documento);
}

void clsSrvResguardos::CancelaDevolucion(qint64 documento)
{
    ResguardosCancela(m_db).devolucion(documento);
}

QString clsSrvResguardos::ObtenObservacionResguardo(qint64 documento)
{
    // TIPO 1 keeps a return with the same number from being read; cancelled documents are not
    // excluded here.
    return m_db
        .scalar(QStringLiteral("SELECT OBSERVACION FROM ResguardosMaster WHERE TIPO = 1 AND FOLIO = ?"),
                {documento}, ColumnType::Text)
        .toString();
}

QString clsSrvResguardos::ObtenObservacionDevolucion(qint64 documento)
{
    // TIPO 2 keeps a custody document with the same number from being read.
    return m_db
        .scalar(QStringLiteral("SELECT OBSERVACION FROM ResguardosMaster WHERE TIPO = 2 AND FOLIO = ?"),
                {documento}, ColumnType::Text)
        .toString();
}

RecordSet clsSrvResguardos::ObtenMasterResguardo()
{
    // No rows, unlike ObtenMasterDevolucion, which adds one.
    return RecordSet(master());
}

RecordSet clsSrvResguardos::ObtenDetalleResguardo()
{
    return RecordSet(detalle());
}

RecordSet clsSrvResguardos::ObtenSeriesResguardo()
{
    return RecordSet(series());
}

RecordSet clsSrvResguardos::ObtenMasterDevolucion()
{
    RecordSet set(master());
    // The one row gets the return defaults; update() stores it in the set before it is returned.
    set.addNew();
    set.setValue(u"TIPO", qint64(Devolucion));
    set.setValue(u"ID_CONCEPTO", qint64(-1));
    set.setValue(u"MONTO", Decimal4());
    set.setValue(u"ESTATUS", qint64(EstatusDevolucion));
    set.update();
    return set;
}

RecordSet clsSrvResguardos::ObtenDetalleDevolucion()
{
    return RecordSet(detalleDevolucion());
}

qint64 clsSrvResguardos::GuardaResguardo(const RecordSet& master, const RecordSet& detalle,
                                         const RecordSet& series, const BajaDevolucion* baja)
{
    // The kind comes from the current row of the master; any TIPO other than Devolucion, empty or
    // -1 included, saves a custody document.
    const bool devolucion =
        FilasRecibidas(master, FilasRecibidas::Alcance::Actual).value(0, u"TIPO").toInt64() == Devolucion;
    try {
        ResguardosGuarda guarda(m_db);
        return devolucion ? guarda.devolucion(master, detalle, baja)
                          : guarda.resguardo(master, detalle, series);
    } catch (const ServiceError& e) {
        // Passed on unchanged when the error has no message number, already carries a detail, or
        // no description was set; otherwise rethrown with the same number and arguments and the
        // description as its detail.
        if (e.messageNumber() == 0 || !e.detail().isEmpty() || m_descripcion.isEmpty()) throw;
        throw ServiceError(e.messageNumber(), e.arguments(), m_descripcion);
    }
}

QDate clsSrvResguardos::ObtenFechaUltimoDocumento(const QDate& fechaInicio)
{
    Transaction tx(m_db, TransactionMode::Read);
    const QDate fecha = FechasDocumento::ultima(m_db);
    tx.commit();
    // An invalid date means there is no standing document, so the caller's start date applies.
    return fecha.isValid() ? fecha : fechaInicio;
}

RecordSet clsSrvResguardos::ObtenPendientesEmpleado(qint64 idEmpleado)
{
    // Lines of tools without serial numbers with their balance, then each held unit of the others.
    static const QString comun = QStringLiteral("m.FOLIO, m.FECHA, m.FECHA_LIMITE, d.ID_DETALLERESG, "
                                                "d.PARTIDA, d.ID_HERRAMIENTA, t.CLAVE_HERRAMIENTA, "
                                                "t.DESCRIPCION, un.DESCRIPCION, t.ID_IMAGEN, ");
    // Shared by both branches; ends with a space so a WHERE or JOIN can follow it.
    static const QString origen =
        QStringLiteral(", %1, m.OBSERVACION, e.NOMBRE FROM ResguardosMaster m "
                       "JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
                       "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
                       "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
                       "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO ")
            .arg(NotasExpr);
    // The first branch takes lines with no serial rows, giving the balance as CANTIDAD and
    // BALANCE: 5 held, 2 returned gives 3 and 3. The second gives one row per unit no standing
    // return line names, with the one-unit figure. Each branch has its own employee placeholder,
    // so the id is bound twice; ORDER BY 1, 5, 16 sorts by number, line and serial description.
    static const QString sql =
        QStringLiteral("SELECT ") + comun +
        QStringLiteral(
            "d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, d.CANTIDAD_RESGUARDO, d.CANTIDAD_DEVUELTA, "
            "d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, NULL, NULL") +
        origen +
        QStringLiteral(
            "WHERE m.ID_EMPLEADO = ? AND m.TIPO = 1 AND m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < "
            "d.CANTIDAD_RESGUARDO "
            "AND NOT EXISTS (SELECT 1 FROM ResguardosSeries s WHERE s.ID_DETALLERESG = d.ID_DETALLERESG) "
            "UNION ALL SELECT ") +
        comun +
        QStringLiteral("10000, d.CANTIDAD_RESGUARDO, d.CANTIDAD_DEVUELTA, 10000, u.ID_SERIE, u.SERIE_DESC") +
        origen +
        QStringLiteral(
            "JOIN ResguardosSeries s ON s.ID_DETALLERESG = d.ID_DETALLERESG "
            "JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE "
            "WHERE m.ID_EMPLEADO = ? AND m.TIPO = 1 AND m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < "
            "d.CANTIDAD_RESGUARDO "
            "AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle v WHERE v.ID_DETALLERESG = s.ID_DETALLERESG "
            "AND v.ID_SERIE = s.ID_SERIE AND v.CANCELADO = 0) "
            "ORDER BY 1, 5, 16");
    // One statement sees one state of the database: no transaction needed (on the file back end it would
    // take the write lock), here and in the other single-statement reads.
    return m_db.query(sql, {idEmpleado, idEmpleado}, columnasPendientes());
}

RecordSet clsSrvResguardos::ObtenDetalleDocumento(qint64 documento, int tipo)
{
    requiereTipo(tipo);
    // %1, %2 and %3 appear several times, so each expression is repeated in the text; BALANCE is
    // %1 - %2. The left join on serials gives one row per unit, or one row with a null ID_SERIE
    // for a line without units: a returned unit shows the unit figure twice and BALANCE 0.
    static const QString resguardo =
        QStringLiteral(
            "SELECT m.FOLIO, d.ID_DETALLERESG, d.PARTIDA, d.ID_HERRAMIENTA, t.CLAVE_HERRAMIENTA, "
            "t.DESCRIPCION, un.DESCRIPCION, "
            "t.ID_IMAGEN, %1, %1, %2, %2, %1 - %2, %3, %3, s.ID_SERIE, u.SERIE_DESC, u.SERIE_DESC, "
            "u.SERIE_DESC, NULL "
            "FROM ResguardosMaster m JOIN ResguardosDetalle d ON d.DOCUMENTO = m.DOCUMENTO "
            "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = d.ID_HERRAMIENTA "
            "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
            "LEFT JOIN ResguardosSeries s ON s.ID_DETALLERESG = d.ID_DETALLERESG "
            "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = s.ID_SERIE "
            "WHERE m.TIPO = 1 AND m.FOLIO = ? AND m.CANCELADO = 0 ORDER BY d.PARTIDA, u.SERIE_DESC")
            .arg(
                // handed over: the line, or one unit
                QStringLiteral("(CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE 10000 END)"),
                // returned: the line's figure, or whether the unit came back
                QStringLiteral("(CASE WHEN s.ID_SERIE IS NULL THEN d.CANTIDAD_DEVUELTA "
                               "WHEN EXISTS (SELECT 1 FROM DevolucionesDetalle v WHERE "
                               "v.ID_DETALLERESG = s.ID_DETALLERESG AND v.ID_SERIE = s.ID_SERIE "
                               "AND v.CANCELADO = 0) THEN 10000 ELSE 0 END)"),
                // state of the latest standing return of the line or unit
                QStringLiteral("COALESCE((SELECT v.ESTADO_DEVOLUCION FROM DevolucionesDetalle v "
                               "WHERE v.ID_DETALLERESG = d.ID_DETALLERESG AND v.CANCELADO = 0 "
                               "AND (s.ID_SERIE IS NULL OR v.ID_SERIE = s.ID_SERIE) "
                               "ORDER BY v.ID_DETALLEDEV DESC LIMIT 1), 0)"));
    // DOCUMENTO is r.FOLIO, the number of the custody document the line came from, not the
    // return's; BALANCE is that custody line's present balance.
    static const QString devolucion =
        QStringLiteral("SELECT r.FOLIO, v.ID_DETALLERESG, v.PARTIDA, v.ID_HERRAMIENTA, t.CLAVE_HERRAMIENTA, "
                       "t.DESCRIPCION, un.DESCRIPCION, "
                       "t.ID_IMAGEN, v.CANTIDAD, CASE WHEN v.ID_SERIE IS NULL THEN d.CANTIDAD_RESGUARDO ELSE "
                       "10000 END, v.CANTIDAD, "
                       "v.CANTIDAD, d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, v.ESTADO_DEVOLUCION, "
                       "v.ESTADO_DEVOLUCION, v.ID_SERIE, "
                       "u.SERIE_DESC, u.SERIE_DESC, u.SERIE_DESC, v.OBSERVACION "
                       "FROM ResguardosMaster m JOIN DevolucionesDetalle v ON v.DOCUMENTO = m.DOCUMENTO "
                       "JOIN ResguardosDetalle d ON d.ID_DETALLERESG = v.ID_DETALLERESG "
                       "JOIN ResguardosMaster r ON r.DOCUMENTO = d.DOCUMENTO "
                       "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = v.ID_HERRAMIENTA "
                       "LEFT JOIN CatUnidades un ON un.ID_UNIDADES = t.ID_UNIDAD "
                       "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = v.ID_SERIE "
                       "WHERE m.TIPO = 2 AND m.FOLIO = ? AND m.CANCELADO = 0 ORDER BY v.PARTIDA");
    // The kind was checked above, so anything but Resguardo is a return.
    return m_db.query(tipo == Resguardo ? resguardo : devolucion, {documento}, columnasDetalleDocumento());
}

RecordSet clsSrvResguardos::ObtenDetalleDocumentoDev(qint64 documento, int tipo)
{
    Q_UNUSED(tipo); // a status-4 document is a return whatever kind the caller names
    // Passing Devolucion means requiereTipo never throws here, whatever the caller gave.
    return ObtenDetalleDocumento(documento, Devolucion);
}

RecordSet clsSrvResguardos::ObtenResguardosHerramienta(qint64 idHerramienta)
{
    // The unary plus on m.TIPO and m.CANCELADO keeps SQLite from choosing an index on those
    // columns, so the search is driven by the tool.
    static const QString sql =
        QStringLiteral("SELECT m.FOLIO, m.FECHA, e.NOMBRE, d.CANTIDAD_RESGUARDO - d.CANTIDAD_DEVUELTA, "
                       "m.FECHA_LIMITE, m.ID_EMPLEADO, "
                       "e.CORREO_ELECTRONICO, m.REFERENCIA, d.ID_DETALLERESG, d.CANTIDAD_RESGUARDO, "
                       "d.CANTIDAD_DEVUELTA, m.ESTATUS "
                       "FROM ResguardosDetalle d JOIN ResguardosMaster m ON m.DOCUMENTO = d.DOCUMENTO "
                       "JOIN CatHerrEmpleados e ON e.ID_EMPLEADO = m.ID_EMPLEADO "
                       "WHERE d.ID_HERRAMIENTA = ? AND +m.TIPO = 1 AND +m.CANCELADO = 0 AND "
                       "d.CANTIDAD_DEVUELTA < d.CANTIDAD_RESGUARDO "
                       "ORDER BY m.FOLIO, d.PARTIDA");
    return m_db.query(sql, {idHerramienta}, columnasResguardosHerramienta());
}

qint64 clsSrvResguardos::CuentaResguardosHerramienta(qint64 idHerramienta)
{
    // Counts detail lines of any standing document with balance left; unlike
    // ObtenResguardosHerramienta it has no TIPO condition.
    return m_db
        .scalar(QStringLiteral("SELECT count(*) FROM ResguardosDetalle d JOIN ResguardosMaster m ON "
                               "m.DOCUMENTO = d.DOCUMENTO "
                               "WHERE d.ID_HERRAMIENTA = ? AND +m.CANCELADO = 0 AND d.CANTIDAD_DEVUELTA < "
                               "d.CANTIDAD_RESGUARDO"),
                {idHerramienta}, ColumnType::Integer)
        .toInt64();
}
