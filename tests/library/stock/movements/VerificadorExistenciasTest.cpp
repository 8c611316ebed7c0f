// The stock check finds nothing on a crib the services kept, and names each figure that was changed
// behind the library's back.
#include "VerificadorExistencias.h"
#include "MovimientosFixture.h"
#include "StockLedger.h"

namespace {

class VerificadorExistenciasTest : public MovimientosTest
{
protected:
    // A custody document for Ana with one line (and its units), kept as the custody service keeps it.
    qint64 resguardo(qint64 herramienta, int cantidad, const QList<qint64>& unidades = {})
    {
        // The ledger is opened before the rows are written, and each document row is paired with
        // the matching ledger move below, so the figures the checker compares stay consistent;
        // dropping either half would make the baseline check report a difference.
        StockLedger ledger(db());
        const qint64 documento = db().insert(
            QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                           "VALUES (1, ?, ?, -1, 1)"),
            {QDate(2024, 3, 2), ana}, QStringLiteral("DOCUMENTO"));
        const qint64 linea = db().insert(
            QStringLiteral(
                "INSERT INTO ResguardosDetalle (DOCUMENTO, PARTIDA, ID_HERRAMIENTA, CANTIDAD_RESGUARDO) "
                "VALUES (?, 1, ?, ?)"),
            {documento, herramienta, Decimal4::fromInt(cantidad)}, QStringLiteral("ID_DETALLERESG"));
        // Moves `cantidad` pieces from the store figure to Ana's custody; with `resguardo(t1, 3)`
        // the store of T-1 goes from 5 to 2.
        ledger.lendToEmployee(herramienta, ana, Decimal4::fromInt(cantidad));
        // Each unit is linked to the custody line and moved to Ana, so unit places agree with the
        // documents.
        for (qint64 u : unidades) {
            db().execute(
                QStringLiteral("INSERT INTO ResguardosSeries (ID_DETALLERESG, ID_SERIE) VALUES (?, ?)"),
                {linea, u});
            ledger.unitToEmployee(u, ana);
        }
        return linea;
    }

    // A return of one piece (or unit) against custody line `linea`.
    void devolucion(qint64 linea, qint64 herramienta, qint64 unidad = 0)
    {
        StockLedger ledger(db());
        // A return document (TIPO 2, ESTATUS 4) for one piece; the returned count on the custody
        // line is raised by one and its custody document set to ESTATUS 2, matching what the
        // ledger call then records.
        const qint64 documento = db().insert(
            QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                           "VALUES (2, ?, ?, -1, 4)"),
            {QDate(2024, 3, 3), ana}, QStringLiteral("DOCUMENTO"));
        db().execute(QStringLiteral("INSERT INTO DevolucionesDetalle (DOCUMENTO, PARTIDA, ID_DETALLERESG, "
                                    "ID_HERRAMIENTA, CANTIDAD, ID_SERIE) "
                                    "VALUES (?, 1, ?, ?, ?, ?)"),
                     {documento, linea, herramienta, Decimal4::fromInt(1), unidad ? Value(unidad) : Value()});
        db().execute(QStringLiteral("UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = CANTIDAD_DEVUELTA + ? "
                                    "WHERE ID_DETALLERESG = ?"),
                     {Decimal4::fromInt(1), linea});
        db().execute(QStringLiteral("UPDATE ResguardosMaster SET ESTATUS = 2 WHERE DOCUMENTO = "
                                    "(SELECT DOCUMENTO FROM ResguardosDetalle WHERE ID_DETALLERESG = ?)"),
                     {linea});
        ledger.returnFromEmployee(herramienta, ana, Decimal4::fromInt(1));
        // Only a serial unit needs its own move back to the store.
        if (unidad) ledger.unitToStoreFromEmployee(unidad, ana);
    }
};

TEST_P(VerificadorExistenciasTest, NamesEveryFigureChangedBehindTheLibrarysBack)
{
    using D = DocumentoMovimiento;
    // Entry of 6 T-1 at 10 and 3 S-1 at 5 with units A-1 to A-3; the exit takes 1 T-1 and unit A-3
    // of S-1, leaving stores of 5 and 2. Custody of 3 T-1 leaves 2 in store, custody of A-1 and
    // A-2 leaves 0, and two returns bring T-1 to 4 in store and 1 held, as asserted below.
    D(*mov, Entrada)
        .linea(t1, "6", "10")
        .linea(s1, "3", "5", {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")})
        .guarda();
    const qint64 salida = claveInterna(
        Salida, D(*mov, Salida).linea(t1, "1").linea(s1, "1").elige(s1, {QStringLiteral("A-3")}).guarda());
    const qint64 lineaT = resguardo(t1, 3);
    const qint64 a1 = unidad(s1, QStringLiteral("A-1")), a2 = unidad(s1, QStringLiteral("A-2"));
    resguardo(s1, 2, {a1, a2});
    devolucion(lineaT, t1);
    devolucion(lineaT, t1);
    ASSERT_EQ(
        fx->existencias(),
        "T-1 store=4 custody=1 total=5 | S-1 store=0 custody=2 total=2 | S-2 store=0 custody=0 total=0");
    // The untouched baseline must produce no lines, so every line found in the cases below comes
    // from that case's change alone.
    EXPECT_EQ(VerificadorExistencias(db()).VerificaExistencias(), QStringList());

    struct Caso
    {
        const char* nombre;
        QString sql;
        QList<Value> params;
        QString diferencia; // a line expected among those found
    };
    // Each expected line is measured against the baseline above, e.g. the exit document's amount
    // is 1×10 + 1×5 = 15 and its first line's subtotal 10; cancelling the exit puts 1 back (4 → 5
    // by the documents), cancelling both returns takes 2 back (4 → 2).
    const Caso casos[] = {
        {"store figure",
         "UPDATE CatHerramientas SET EXISTENCIAS_ALMACEN = ? WHERE ID_HERRAMIENTA = ?",
         {Decimal4::fromInt(5), t1},
         "T-1: almacén 4 según los documentos, 5 registrado"},
        {"custody figure",
         "UPDATE CatHerramientas SET EXISTENCIAS_RESGUARDO = 0 WHERE ID_HERRAMIENTA = ?",
         {t1},
         "T-1: resguardo 1 según los documentos, 0 registrado"},
        {"employee holding",
         "UPDATE ExistenciasEmpleado SET BALANCE = ? WHERE ID_HERRAMIENTA = ?",
         {Decimal4::fromInt(3), t1},
         "Ana, T-1: en resguardo 1 según los documentos, 3 registrado"},
        {"unit place",
         "UPDATE SeriesHerramienta SET UBICACION = 1, ID_EMPLEADO = NULL WHERE ID_SERIE = ?",
         {a2},
         QStringLiteral(
             "Unidad A-2 de S-1: ubicación 2 (empleado %1) según los documentos, 1 (empleado 0) registrada")
             .arg(ana)},
        {"a unit back from the written-off",
         "UPDATE SeriesHerramienta SET UBICACION = 1 WHERE SERIE_DESC = 'A-3'",
         {},
         "S-1: 1 unidades en el almacén para una existencia de 0"},
        {"returned count of a custody line",
         "UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = ? WHERE ID_DETALLERESG = ?",
         {Decimal4::fromInt(3), lineaT},
         "Resguardo "},
        {"custody status",
         "UPDATE ResguardosMaster SET ESTATUS = 3 WHERE TIPO = 1 AND ESTATUS = 2",
         {},
         "Resguardo "},
        {"a subtotal",
         "UPDATE MovimientosDetalle SET SUBTOTAL = ? WHERE ID_MASTERMOVIMIENTO = ? AND PARTIDA = 1",
         {Decimal4::fromInt(1), salida},
         QStringLiteral("Movimiento %1, partida 1: subtotal 10 según costo y cantidad, 1 registrado")
             .arg(salida)},
        {"a subtotal that wrapped: 1e9 x 1e9 kept in 64 bits",
         "UPDATE MovimientosDetalle SET CANTIDAD = ?, COSTO = ?, SUBTOTAL = ? "
         "WHERE ID_MASTERMOVIMIENTO = ? AND PARTIDA = 1",
         {Decimal4::fromInt(1000000000), Decimal4::fromInt(1000000000),
          Decimal4::fromRaw(1864712049423024128), salida},
         QStringLiteral("Movimiento %1, partida 1: subtotal 1000000000000000000 según costo y cantidad, "
                        "186471204942302.4128 registrado")
             .arg(salida)},
        {"a document amount",
         "UPDATE MovimientosMaster SET MONTO = ? WHERE ID_MASTERMOVIMIENTO = ?",
         {Decimal4::fromInt(1), salida},
         QStringLiteral("Movimiento %1: monto 15 según sus partidas, 1 registrado").arg(salida)},
        {"an exit cancelled without putting its stock back",
         "UPDATE MovimientosMaster SET CANCELADO = -1 WHERE ID_MASTERMOVIMIENTO = ?",
         {salida},
         "T-1: almacén 5 según los documentos, 4 registrado"},
        {"a return cancelled without taking its pieces back",
         "UPDATE ResguardosMaster SET CANCELADO = -1 WHERE TIPO = 2",
         {},
         "T-1: almacén 2 según los documentos, 4 registrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case assumes the baseline, so each change is made inside a Transaction scoped to
        // one iteration.
        Transaction aislado(db());
        db().execute(c.sql, c.params);
        const QStringList encontradas = VerificadorExistencias(db()).VerificaExistencias();
        ASSERT_FALSE(encontradas.isEmpty());
        EXPECT_TRUE(encontradas.join(u'\n').contains(c.diferencia)) << encontradas.join(u'\n').toStdString();
    }
}

TEST_P(VerificadorExistenciasTest, NamesAUnitLeftInTheStoreOfAToolNoLongerTracked)
{
    // One S-2 unit, B-1, enters at cost 0; then the tool stops being tracked by serial number
    // while B-1 still sits in the store.
    DocumentoMovimiento(*mov, Entrada).linea(s2, "1", "0", {QStringLiteral("B-1")}).guarda();
    db().execute(QStringLiteral("UPDATE CatHerramientas SET SERIE = 0 WHERE ID_HERRAMIENTA = ?"), {s2});
    // The store figures stay consistent, so the list holds exactly this single line.
    EXPECT_EQ(
        VerificadorExistencias(db()).VerificaExistencias(),
        QStringList{QStringLiteral(
            "Unidad B-1 de S-2: en el almacén, pero la herramienta ya no se controla por número de serie")});
}

TOOLCRIB_INSTANTIATE_BACKENDS(VerificadorExistenciasTest);

} // namespace
