// crash-worker: the two halves of scripts/crash-test.sh.
//
//   crash-worker prepare PATH   a new file crib with tools, employees and stock
//   crash-worker work PATH SEED saves documents without end (entries, exits and their cancellations,
//                               custody documents, returns with write-offs), one transaction each, until
//                               it is killed; prints one dot per document
//   crash-worker check PATH     the file's integrity check and the stock verification; exit 0 when both
//                               find nothing, 1 otherwise (what they found on standard output)
//
// Plain files without a password: the test is about what a kill leaves in the file, not about the key.
#include "Database.h"
#include "RecordSet.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "VerificadorExistencias.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <cstdio>
#include <random>

namespace {

// A small number of tools and employees, so random picks keep landing on the same rows and
// documents touch shared stock often.
constexpr int Herramientas = 12;
constexpr int Empleados = 4;

// Each mode opens its own connection on the path; only dataSource is set in ConnectionInfo.
std::unique_ptr<Database> abre(const QString& path)
{
    ConnectionInfo info;
    info.dataSource = path;
    return Database::open(info);
}

// Size 0 is passed for columns without a length.
Column col(const char* name, ColumnType type, int size = 0)
{
    return {QString::fromLatin1(name), type, size};
}

// Builds and saves a one-line document. tipo 1 gets concept 1 and any other tipo gets concept 5.
// It returns what GuardaMovimiento returns, which trabaja uses as the folio of the document.
qint64 movimiento(Database& db, int tipo, qint64 herramienta, int cantidad, int costo)
{
    clsSrvMovimientos mov(db);
    RecordSet master = mov.ObtenMasterVacio(), detalle = mov.ObtenDetalleVacio(),
              series = mov.ObtenSeriesVacias();
    master.addNew();
    master.setValue(u"TIPO", tipo);
    master.setValue(u"ID_CONCEPTO", tipo == 1 ? 1 : 5);
    master.setValue(u"ID_USUARIO", 1);
    master.setValue(u"FECHA", QDate::currentDate());
    // The master row is committed into its record set before the detail row is filled.
    master.update();
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_HERRAMIENTA", herramienta);
    detalle.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
    detalle.setValue(u"COSTO", Decimal4::fromInt(costo));
    detalle.update();
    // The series record set goes in empty.
    return mov.GuardaMovimiento(master, detalle, series);
}

// A custody document of one line with zero amount and zero subtotal, marked without serial
// numbers; its series come from ObtenSeriesResguardo with no rows added.
void resguardo(Database& db, qint64 empleado, qint64 herramienta, int cantidad)
{
    clsSrvResguardos srv(db);
    RecordSet master = srv.ObtenMasterResguardo();
    master.addNew();
    master.setValue(u"ID_USUARIO", qint64(1));
    master.setValue(u"FECHA", QDate::currentDate());
    master.setValue(u"ID_EMPLEADO", empleado);
    master.setValue(u"MONTO", Decimal4());
    master.update();
    RecordSet detalle = srv.ObtenDetalleResguardo();
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_HERRAMIENTA", herramienta);
    detalle.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
    detalle.setValue(u"SUBTOTAL", Decimal4());
    detalle.setValue(u"SERIE", false);
    detalle.update();
    srv.GuardaResguardo(master, detalle, srv.ObtenSeriesResguardo());
}

// Returns up to three pieces the employee holds; one in three comes back broken and leaves by write-off.
bool devolucion(Database& db, qint64 empleado, std::mt19937& azar)
{
    clsSrvResguardos srv(db);
    RecordSet pendientes = srv.ObtenPendientesEmpleado(empleado);
    RecordSet filas = srv.ObtenDetalleDevolucion();
    // Three record sets in the aggregate's order; the code below fills baja.master and baja.detail
    // by name.
    BajaDevolucion baja{
        RecordSet({col("TIPO", ColumnType::Integer), col("ID_CONCEPTO", ColumnType::Integer),
                   col("ID_USUARIO", ColumnType::Integer), col("REFERENCIA", ColumnType::Text, 100),
                   col("FECHA", ColumnType::Date), col("OBSERVACION", ColumnType::Text),
                   col("MONTO", ColumnType::Decimal)}),
        RecordSet({col("PARTIDA", ColumnType::Text, 10), col("ID_HERRAMIENTA", ColumnType::Integer),
                   col("ID_SERIE", ColumnType::Integer), col("CANTIDAD", ColumnType::Decimal),
                   col("COSTO", ColumnType::Decimal), col("SUBTOTAL", ColumnType::Decimal)}),
        RecordSet({col("ID_HERRAMIENTA", ColumnType::Integer), col("SERIE_DESC", ColumnType::Text, 30),
                   col("SELECCION", ColumnType::Boolean)})};
    int marcadas = 0;
    // The loop stops once three rows are marked, or when the employee's pending lines run out.
    for (pendientes.moveFirst(); !pendientes.isEof() && marcadas < 3; pendientes.moveNext()) {
        // A line with less than one whole piece outstanding is skipped: each return row sends
        // exactly one piece.
        if (pendientes.value(u"BALANCE").toDecimal() < Decimal4::fromInt(1)) continue;
        const bool rota = azar() % 3 == 0;
        filas.addNew();
        for (const char* f :
             {"DOCUMENTO", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "ID_DETALLERESG", "ID_SERIE"})
            filas.setValue(QString::fromLatin1(f), pendientes.value(QString::fromLatin1(f)));
        filas.setValue(u"CANTIDAD", Decimal4::fromInt(1));
        filas.setValue(u"ESTADO_DEVOLUCION", rota ? QStringLiteral("3") : QStringLiteral("1"));
        filas.setValue(u"DEVOLVER", true);
        filas.update();
        // A broken piece also gets a write-off line of one piece at zero cost and zero subtotal.
        if (rota) {
            baja.detalle.addNew();
            baja.detalle.setValue(u"PARTIDA", QStringLiteral("1"));
            baja.detalle.setValue(u"ID_HERRAMIENTA", pendientes.value(u"ID_HERRAMIENTA"));
            baja.detalle.setValue(u"CANTIDAD", Decimal4::fromInt(1));
            baja.detalle.setValue(u"COSTO", Decimal4());
            baja.detalle.setValue(u"SUBTOTAL", Decimal4());
            baja.detalle.update();
        }
        ++marcadas;
    }
    // Nothing to return means no document is saved. trabaja ignores this result and still prints a
    // dot.
    if (marcadas == 0) return false;
    RecordSet master = srv.ObtenMasterDevolucion();
    master.setValue(u"ID_USUARIO", qint64(1));
    master.setValue(u"FECHA", QDate::currentDate());
    master.setValue(u"ID_EMPLEADO", empleado);
    master.update();
    // The write-off master is filled only when at least one piece broke; otherwise GuardaResguardo
    // gets a null pointer instead of the write-off.
    const bool conBaja = baja.detalle.recordCount() > 0;
    if (conBaja) {
        baja.master.addNew();
        baja.master.setValue(u"TIPO", qint64(2));
        baja.master.setValue(u"ID_CONCEPTO", qint64(7));
        baja.master.setValue(u"ID_USUARIO", qint64(1));
        baja.master.setValue(u"FECHA", QDate::currentDate());
        baja.master.setValue(u"MONTO", Decimal4());
        baja.master.update();
    }
    // One call saves the return together with its optional write-off, so a kill cannot leave one
    // of them without the other from this code's side.
    srv.GuardaResguardo(master, filas, RecordSet(), conBaja ? &baja : nullptr);
    return true;
}

// Builds the crib the work mode needs: 12 tools, 4 employees, and an entry of 50 pieces per tool
// at cost 10 + i (tool 3 costs 13).
int prepara(const QString& path)
{
    auto db = abre(path);
    SchemaMigrator::upgrade(*db, QStringLiteral("main"));
    for (int i = 1; i <= Herramientas; ++i)
        db->insert(
            QStringLiteral("INSERT INTO CatHerramientas (CLAVE_HERRAMIENTA, DESCRIPCION) VALUES (?, ?)"),
            {QStringLiteral("H-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Herramienta %1").arg(i)},
            QStringLiteral("ID_HERRAMIENTA"));
    for (int i = 1; i <= Empleados; ++i)
        db->insert(QStringLiteral("INSERT INTO CatHerrEmpleados (NOMBRE) VALUES (?)"),
                   {QStringLiteral("Empleado %1").arg(i)}, QStringLiteral("ID_EMPLEADO"));
    // movimiento is called with i itself as the tool id.
    for (int i = 1; i <= Herramientas; ++i)
        movimiento(*db, 1, i, 50, 10 + i);
    return 0;
}

// Loops until killed. It returns 2 only on a ServiceError other than the two refusals; any other
// exception reaches the catch in main.
int trabaja(const QString& path, unsigned semilla)
{
    auto db = abre(path);
    std::mt19937 azar(semilla);
    for (;;) {
        // Ids 1..Herramientas and 1..Empleados, the ranges prepara created.
        const qint64 herramienta = 1 + qint64(azar() % Herramientas);
        const qint64 empleado = 1 + qint64(azar() % Empleados);
        try {
            // Four actions, chosen by azar() % 4 with equal weight: entry, exit, custody, return.
            switch (azar() % 4) {
            case 0:
                movimiento(*db, 1, herramienta, 1 + int(azar() % 5), 5 + int(azar() % 20));
                break;
            case 1: {
                // An exit of one piece; half the time it is cancelled right after, in a
                // transaction of its own.
                const qint64 folio = movimiento(*db, 2, herramienta, 1, 0);
                if (azar() % 2 == 0) {
                    // The exit's inner key: the newest exit of that number.
                    const qint64 id =
                        db->scalar(QStringLiteral("SELECT ID_MASTERMOVIMIENTO FROM MovimientosMaster "
                                                  "WHERE TIPO = 2 AND FOLIO = ?"),
                                   {folio}, ColumnType::Integer)
                            .toInt64();
                    // A kill before commit leaves the exit saved and uncancelled, which is one of
                    // the states check must find consistent.
                    Transaction tx(*db);
                    clsSrvMovimientos::cancelaSalidaEn(tx, id);
                    tx.commit();
                }
                break;
            }
            case 2:
                resguardo(*db, empleado, herramienta, 1 + int(azar() % 3));
                break;
            default:
                devolucion(*db, empleado, azar);
            }
        } catch (const ServiceError& e) {
            // A refusal (too little stock) is a normal answer; the loop goes on.
            if (e.messageNumber() != 2200 && e.messageNumber() != 2202) {
                std::fprintf(stderr, "error %d: %s\n", e.messageNumber(), e.what());
                return 2;
            }
        }
        // The dot is written only after the document, or its refusal, is done, and flushed at once
        // so the script sees progress even when the process is killed.
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}

// Prints what the checks find, then the document count, and returns 0 only when both checks are
// empty.
int revisa(const QString& path)
{
    auto db = abre(path);
    QTextStream out(stdout);
    const QString integridad =
        db->scalar(QStringLiteral("PRAGMA integrity_check"), {}, ColumnType::Text).toString();
    if (integridad != u"ok") out << "integrity_check: " << integridad << '\n';
    const QStringList diferencias = VerificadorExistencias(*db).VerificaExistencias();
    for (const QString& d : diferencias)
        out << d << '\n';
    // The count of saved documents is printed every time, so the script can tell how much work the
    // file holds.
    const qint64 documentos =
        db->scalar(QStringLiteral("SELECT (SELECT count(*) FROM MovimientosMaster) + (SELECT count(*) FROM "
                                  "ResguardosMaster)"),
                   {}, ColumnType::Integer)
            .toInt64();
    out << "documents " << documentos << '\n';
    return integridad == u"ok" && diferencias.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // The argument count must match exactly; anything else falls through to the usage message.
        if (args.size() == 3 && args[1] == u"prepare") return prepara(args[2]);
        if (args.size() == 4 && args[1] == u"work") return trabaja(args[2], args[3].toUInt());
        if (args.size() == 3 && args[1] == u"check") return revisa(args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: crash-worker prepare|work|check PATH [SEED]\n");
    // 64 is the sysexits usage-error code, distinct from the 1 and 2 the modes return.
    return 64;
}
