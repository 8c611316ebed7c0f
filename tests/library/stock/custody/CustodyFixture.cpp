/*
 * Builds, on a freshly migrated database, the custody and return documents the tests need, filled
 * as the screens fill them, and turns the resulting stock into short strings. SetUp must run
 * first: it creates the StockFixture and the clsSrvResguardos service that every other helper
 * reaches through m_stock and srv(). A custody document goes armaResguardo, then resguardo, then
 * GuardaResguardo. A return goes filasDevolucion, then bajaDe, then devolucionCon, which hands the
 * rows and the optional write-off to the same GuardaResguardo. IDs are looked up by key, name or
 * serial text with a fresh query on every call. documentos, estado, verifica and filas read the
 * database directly.
 */
#include "CustodyFixture.h"

#include "Condition.h"
#include "ServiceError.h"
#include "VerificadorExistencias.h"
#include "clsSrvMovimientos.h"

namespace {

// Builds a result-column descriptor from a Latin-1 name; the size stays 0 when the caller gives
// none, as for numbers, dates and booleans.
Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// Runs sql with no parameters, maps each row through part and joins the pieces with separator.
// With no rows the result is an empty string, which is what documentos gives for an empty document
// table.
QString texto(Database& db, const QString& sql, const QList<Column>& columns,
              const std::function<QString(const Value*)>& part,
              const QString& separator = QStringLiteral(" "))
{
    QStringList parts;
    db.forEach(sql, {}, columns, [&](const Value* v) { parts << part(v); });
    return parts.join(separator);
}

} // namespace

// On a skipped back end this returns before migrating, so m_stock and m_srv stay empty, and srv(),
// herramienta and the other helpers would dereference them. Migration comes first because both
// fixtures are built on the migrated db().
void CustodyTest::SetUp()
{
    BackendTest::SetUp();
    if (IsSkipped()) return;
    migrate();
    m_stock = std::make_unique<StockFixture>(db());
    m_srv = std::make_unique<clsSrvResguardos>(db());
}

clsSrvResguardos& CustodyTest::srv()
{
    return *m_srv;
}

qint64 CustodyTest::herramienta(const QString& clave, bool serie)
{
    return m_stock->herramienta(clave, serie);
}

qint64 CustodyTest::empleado(const QString& nombre)
{
    const qint64 id = m_stock->empleado(nombre);
    db().execute(QStringLiteral("UPDATE CatHerrEmpleados SET CORREO_ELECTRONICO = ? WHERE ID_EMPLEADO = ?"),
                 {nombre.toLower() + QStringLiteral("@taller.mx"), id});
    return id;
}

// Nothing is cached, so a tool added later in the test is found straight away.
qint64 CustodyTest::idHerramienta(const QString& clave)
{
    return db()
        .scalar(QStringLiteral("SELECT ID_HERRAMIENTA FROM CatHerramientas WHERE CLAVE_HERRAMIENTA = ?"),
                {clave}, ColumnType::Integer)
        .toInt64();
}

qint64 CustodyTest::idEmpleado(const QString& nombre)
{
    return db()
        .scalar(QStringLiteral("SELECT ID_EMPLEADO FROM CatHerrEmpleados WHERE NOMBRE = ?"), {nombre},
                ColumnType::Integer)
        .toInt64();
}

qint64 CustodyTest::idSerie(const QString& serie)
{
    return db()
        .scalar(QStringLiteral("SELECT ID_SERIE FROM SeriesHerramienta WHERE SERIE_DESC = ?"), {serie},
                ColumnType::Integer)
        .toInt64();
}

// StockFixture::entrada takes the quantity as text. For a serial-numbered tool, series names the
// units entered.
qint64 CustodyTest::entrada(const QString& clave, int cantidad, const QStringList& series,
                            const QString& costo)
{
    return m_stock->entrada(idHerramienta(clave), QString::number(cantidad), series, costo);
}

// Fills the three record sets the movements service saves: one master row, one detail line on line
// "1", and one ticked unit row per named serial.
qint64 CustodyTest::salida(const QString& clave, int cantidad, const QStringList& series)
{
    clsSrvMovimientos movimientos(db());
    RecordSet master = movimientos.ObtenMasterVacio(), detalle = movimientos.ObtenDetalleVacio(),
              unidades = movimientos.ObtenSeriesVacias();
    master.addNew();
    master.setValue(u"TIPO", 2);
    master.setValue(u"ID_CONCEPTO", 5);
    master.setValue(u"ID_USUARIO", 1);
    master.setValue(u"FECHA", hoy);
    master.update();
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_HERRAMIENTA", idHerramienta(clave));
    // With serial numbers, the line quantity is their count and cantidad is ignored. For example,
    // cantidad 3 with {"A"} takes out 1.
    detalle.setValue(u"CANTIDAD", Decimal4::fromInt(series.isEmpty() ? cantidad : series.size()));
    detalle.update();
    for (const QString& serie : series) {
        unidades.addNew();
        unidades.setValue(u"ID_SERIE", idSerie(serie));
        unidades.setValue(u"ID_HERRAMIENTA", idHerramienta(clave));
        unidades.setValue(u"PARTIDA", 1);
        unidades.setValue(u"SERIE_DESC", serie);
        unidades.setValue(u"SELECCION", true);
        unidades.update();
    }
    return movimientos.GuardaMovimiento(master, detalle, unidades);
}

// The service description is set before each save, because devolucionCon sets a different one on
// the same service object.
qint64 CustodyTest::resguardo(const QString& nombre, const QList<Linea>& lineas, QDate fecha, QDate limite)
{
    const DocumentoResguardo doc = armaResguardo(nombre, lineas, fecha, limite);
    srv().DescripcionResguardo(QStringLiteral("Resguardo de herramienta"));
    return srv().GuardaResguardo(doc.master, doc.detalle, doc.series);
}

// An invalid fecha (the default) means today. An invalid limite leaves FECHA_LIMITE unset, so the
// document has no limit date.
CustodyTest::DocumentoResguardo CustodyTest::armaResguardo(const QString& nombre, const QList<Linea>& lineas,
                                                           QDate fecha, QDate limite)
{
    RecordSet master = srv().ObtenMasterResguardo();
    master.addNew();
    master.setValue(u"ID_USUARIO", qint64(1));
    master.setValue(u"FECHA", fecha.isValid() ? fecha : hoy);
    master.setValue(u"ID_EMPLEADO", idEmpleado(nombre));
    master.setValue(u"REFERENCIA", QStringLiteral("OT-17"));
    master.setValue(u"MONTO", Decimal4());
    if (limite.isValid()) master.setValue(u"FECHA_LIMITE", limite);
    master.update();

    RecordSet detalle = srv().ObtenDetalleResguardo();
    RecordSet series = srv().ObtenSeriesResguardo();
    // Lines are numbered from 1 as text, so the first tool is line "1" and the second is line "2".
    int partida = 0;
    for (const Linea& l : lineas) {
        const qint64 tool = idHerramienta(l.clave);
        detalle.addNew();
        detalle.setValue(u"PARTIDA", QString::number(++partida));
        detalle.setValue(u"ID_HERRAMIENTA", tool);
        detalle.setValue(u"CLAVE_HERRAMIENTA", l.clave);
        // A zero quantity means as many units as serials ticked. For example, {"S", 0, {"B","A"}}
        // gives CANTIDAD 2.
        detalle.setValue(u"CANTIDAD", l.cantidad.isZero() ? Decimal4::fromInt(l.series.size()) : l.cantidad);
        detalle.setValue(u"SUBTOTAL", Decimal4());
        detalle.setValue(u"SERIE", !l.series.isEmpty());
        detalle.update();
        // The selection offers every unit of the tool in the store; the chosen ones are ticked.
        db().forEach(QStringLiteral("SELECT ID_SERIE, SERIE_DESC FROM SeriesHerramienta WHERE ID_HERRAMIENTA "
                                    "= ? AND UBICACION = 1"),
                     {tool}, {col("ID_SERIE", ColumnType::Integer), col("SERIE_DESC", ColumnType::Text)},
                     [&](const Value* v) {
                         series.addNew();
                         series.setValue(u"ID_SERIE", v[0]);
                         series.setValue(u"ID_HERRAMIENTA", tool);
                         series.setValue(u"PARTIDA", qint64(1));
                         series.setValue(u"SERIE_DESC", v[1]);
                         // The field is written "Ubicacion" as spelled here; CustodyQueriesTest
                         // checks that the series template has a field by that name.
                         series.setValue(u"Ubicacion", qint64(1));
                         // Matching is by serial text, so the order within l.series does not
                         // matter: {"B","A"} ticks A and B alike.
                         series.setValue(u"SELECCION", l.series.contains(v[1].toString()));
                         series.update();
                     });
        // A unit named but not in the store (the test wants it refused) is offered as the screen last saw it.
        for (const QString& s : l.series) {
            // Each named serial is searched for from the first row. When the store query already
            // added it, nothing more is added, so only serials absent from the store get the extra
            // row below.
            series.moveFirst();
            if (series.find(QStringLiteral("SERIE_DESC = ") + quoteLiteral(s))) continue;
            series.addNew();
            // idSerie finds the unit by its text wherever it is kept, so the row carries the real
            // ID of a unit that is outside the store.
            series.setValue(u"ID_SERIE", idSerie(s));
            series.setValue(u"ID_HERRAMIENTA", tool);
            series.setValue(u"SERIE_DESC", s);
            series.setValue(u"SELECCION", true);
            series.update();
        }
    }
    detalle.addNew(); // the blank line the grid keeps
    detalle.setValue(u"PARTIDA", QStringLiteral("*"));
    detalle.setValue(u"ID_HERRAMIENTA", qint64(-1));
    detalle.update();
    return {master, detalle, series};
}

// Expands each pending line into one row of quantity 1 per unit still held; a balance of 2 gives
// two identical rows. Each Regreso then marks up to r.unidades matching unmarked rows. When fewer
// rows match than asked, the test records a failure, but the rows are still returned.
RecordSet CustodyTest::filasDevolucion(const QString& nombre, const QList<Regreso>& regresos)
{
    RecordSet pendientes = srv().ObtenPendientesEmpleado(idEmpleado(nombre));
    RecordSet filas = srv().ObtenDetalleDevolucion();
    for (pendientes.moveFirst(); !pendientes.isEof(); pendientes.moveNext()) {
        // The balance is rounded to whole units and divided by Decimal4::Scale to get a row count.
        // A balance of 0 adds no rows.
        const qint64 n = pendientes.value(u"BALANCE").toDecimal().rounded(0).raw() / Decimal4::Scale;
        for (qint64 i = 0; i < n; ++i) {
            filas.addNew();
            for (const char* f :
                 {"DOCUMENTO", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "DESCRIPCION", "ID_DETALLERESG",
                  "ID_IMAGEN", "ID_SERIE", "UNIDAD", "TIENE_OBSERVACIONES", "OBSERVACION"})
                filas.setValue(QString::fromLatin1(f), pendientes.value(QString::fromLatin1(f)));
            // The pending set calls the serial SERIE_DESC, while the return rows call it
            // SERIE_DESCRIP, so it is copied apart from the loop above.
            filas.setValue(u"SERIE_DESCRIP", pendientes.value(u"SERIE_DESC"));
            filas.setValue(u"CANTIDAD", Decimal4::fromInt(1));
            filas.setValue(u"ESTADO_DEVOLUCION", QStringLiteral("1"));
            filas.setValue(u"DEVOLVER", false);
            filas.setValue(u"NOMBRE_EMPLEADO", nombre);
            filas.update();
        }
    }
    for (const Regreso& r : regresos) {
        int marcadas = 0;
        // The scan stops once r.unidades rows are marked. Rows marked by an earlier Regreso are
        // skipped, so two entries for the same document and tool mark different units.
        for (filas.moveFirst(); !filas.isEof() && marcadas < r.unidades; filas.moveNext()) {
            if (filas.value(u"DOCUMENTO").toInt64() != r.documento ||
                filas.value(u"CLAVE_HERRAMIENTA").toString() != r.clave || filas.value(u"DEVOLVER").toBool())
                continue;
            // An empty serie matches any row, which is how tools without serial numbers are
            // returned.
            if (!r.serie.isEmpty() && filas.value(u"SERIE_DESCRIP").toString() != r.serie) continue;
            filas.setValue(u"DEVOLVER", true);
            filas.setValue(u"ESTADO_DEVOLUCION", QString::number(r.estado));
            filas.update();
            ++marcadas;
        }
        if (marcadas < r.unidades)
            ADD_FAILURE() << "no row to return for " << r.clave.toStdString() << " " << r.serie.toStdString();
    }
    return filas;
}

// Only rows marked DEVOLVER with ESTADO_DEVOLUCION 3 go into the write-off. Each becomes a detail
// line of quantity 1, plus a ticked unit row when it has a serial. The master row is added only
// after at least one line exists; with none, the result is nullopt.
std::optional<BajaDevolucion> CustodyTest::bajaDe(const QString& nombre, const RecordSet& filas)
{
    BajaDevolucion baja{
        RecordSet({col("TIPO", ColumnType::Integer), col("ID_CONCEPTO", ColumnType::Integer),
                   col("ID_USUARIO", ColumnType::Integer), col("REFERENCIA", ColumnType::Text, 100),
                   col("FECHA", ColumnType::Date), col("OBSERVACION", ColumnType::Text),
                   col("MONTO", ColumnType::Decimal)}),
        RecordSet({col("PARTIDA", ColumnType::Text, 10), col("ID_HERRAMIENTA", ColumnType::Integer),
                   col("CLAVE_HERRAMIENTA", ColumnType::Text), col("DESCRIPCION", ColumnType::Text),
                   col("ID_SERIE", ColumnType::Integer), col("CANTIDAD", ColumnType::Decimal),
                   col("COSTO", ColumnType::Decimal), col("SUBTOTAL", ColumnType::Decimal),
                   col("EXISTENCIAS", ColumnType::Decimal)}),
        RecordSet({col("ID_HERRAMIENTA", ColumnType::Integer), col("SERIE_DESC", ColumnType::Text, 30),
                   col("SELECCION", ColumnType::Boolean), col("NOMBRE_EMPLEADO", ColumnType::Text)})};
    // Moving the cursor needs a non-const set, so the scan walks rows, which is assigned from
    // filas.
    RecordSet rows = filas;
    bool alguna = false;
    for (rows.moveFirst(); !rows.isEof(); rows.moveNext()) {
        if (!rows.value(u"DEVOLVER").toBool() || rows.value(u"ESTADO_DEVOLUCION").toInt64() != 3) continue;
        alguna = true;
        baja.detalle.addNew();
        baja.detalle.setValue(u"PARTIDA", QStringLiteral("1"));
        for (const char* f : {"ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "DESCRIPCION", "ID_SERIE"})
            baja.detalle.setValue(QString::fromLatin1(f), rows.value(QString::fromLatin1(f)));
        baja.detalle.setValue(u"CANTIDAD", Decimal4::fromInt(1));
        baja.detalle.setValue(u"COSTO", Decimal4());
        baja.detalle.setValue(u"SUBTOTAL", Decimal4());
        baja.detalle.setValue(u"EXISTENCIAS", Decimal4());
        baja.detalle.update();
        if (!rows.value(u"SERIE_DESCRIP").toString().isEmpty()) {
            baja.series.addNew();
            baja.series.setValue(u"ID_HERRAMIENTA", rows.value(u"ID_HERRAMIENTA"));
            baja.series.setValue(u"SERIE_DESC", rows.value(u"SERIE_DESCRIP"));
            baja.series.setValue(u"SELECCION", true);
            baja.series.setValue(u"NOMBRE_EMPLEADO", nombre);
            baja.series.update();
        }
    }
    if (!alguna) return std::nullopt;
    baja.master.addNew();
    baja.master.setValue(u"TIPO", qint64(2));
    baja.master.setValue(u"ID_CONCEPTO", qint64(7));
    baja.master.setValue(u"ID_USUARIO", qint64(1));
    baja.master.setValue(u"REFERENCIA", nombre + QStringLiteral(" (Devolución #<?>)"));
    baja.master.setValue(u"FECHA", hoy);
    baja.master.setValue(u"OBSERVACION", QString());
    baja.master.setValue(u"MONTO", Decimal4());
    baja.master.update();
    return baja;
}

// Fills the return-master template the service supplies. An invalid fecha means today.
RecordSet CustodyTest::masterDevolucion(const QString& nombre, QDate fecha)
{
    RecordSet master = srv().ObtenMasterDevolucion();
    master.setValue(u"ID_USUARIO", qint64(1));
    master.setValue(u"FECHA", fecha.isValid() ? fecha : hoy);
    master.setValue(u"ID_EMPLEADO", idEmpleado(nombre));
    master.setValue(u"OBSERVACION", QStringLiteral("Regresa del turno"));
    master.update();
    return master;
}

// Returns are saved through GuardaResguardo as well, with an empty series set. A null baja saves
// the return with no write-off.
qint64 CustodyTest::devolucionCon(const QString& nombre, const RecordSet& filas, const BajaDevolucion* baja,
                                  QDate fecha)
{
    srv().DescripcionResguardo(QStringLiteral("Devolución de herramienta"));
    return srv().GuardaResguardo(masterDevolucion(nombre, fecha), filas, RecordSet(), baja);
}

qint64 CustodyTest::devolucion(const QString& nombre, const QList<Regreso>& regresos, QDate fecha)
{
    const RecordSet filas = filasDevolucion(nombre, regresos);
    const std::optional<BajaDevolucion> baja = bajaDe(nombre, filas);
    // baja points into the local optional, which lives until the save has returned.
    return devolucionCon(nombre, filas, baja ? &*baja : nullptr, fecha);
}

// Lists one entry per document, ordered by type and then number. Type 1 prints as R and any other
// type as D, followed by the number and either ESTATUS or "cancelled" when CANCELADO is set; for
// example "R1=2 D2=cancelled".
std::string CustodyTest::documentos()
{
    return texto(db(),
                 QStringLiteral(
                     "SELECT TIPO, FOLIO, ESTATUS, CANCELADO FROM ResguardosMaster ORDER BY TIPO, FOLIO"),
                 {col("T", ColumnType::Integer), col("F", ColumnType::Integer), col("E", ColumnType::Integer),
                  col("C", ColumnType::Boolean)},
                 [](const Value* v) {
                     return (v[0].toInt64() == 1 ? QStringLiteral("R") : QStringLiteral("D")) +
                            v[1].toString() + u'=' +
                            (v[3].toBool() ? QStringLiteral("cancelled") : v[2].toString());
                 })
        .toStdString();
}

// The parts always come in this order, separated by newlines, so expected strings must list them
// the same way.
std::string CustodyTest::estado()
{
    return m_stock->existencias() + "\n" + m_stock->tenencias() + "\n" + m_stock->unidades() + "\n" +
           documentos();
}

// Each difference VerificaExistencias reports becomes one line. When there is none, the result is
// "", which the tests compare against.
std::string CustodyTest::verifica()
{
    return VerificadorExistencias(db()).VerificaExistencias().join(u'\n').toStdString();
}

// The table name goes into the SQL text as given.
qint64 CustodyTest::filas(const QString& tabla)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + tabla, {}, ColumnType::Integer).toInt64();
}
