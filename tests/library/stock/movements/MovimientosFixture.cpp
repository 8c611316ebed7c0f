/*
 * Builds the crib that each movement test starts from, plus helpers that write custody stock or
 * read ids and documents straight from the tables. SetUp runs the back end's own setup and the
 * schema migration, then creates the fixture, the movements service, the three tools and Ana. The
 * helpers therefore rely on SetUp having run. prestaAAna writes its rows and the ledger change in
 * one transaction. The lookups and documentos() query the tables directly rather than going
 * through the service.
 */
#include "MovimientosFixture.h"

#include "StockLedger.h"

void MovimientosTest::SetUp()
{
    BackendTest::SetUp();
    // A skipped back end gets no crib, so the members stay empty or 0.
    if (IsSkipped()) return;
    migrate();
    fx = std::make_unique<StockFixture>(db());
    mov = std::make_unique<clsSrvMovimientos>(db());
    t1 = fx->herramienta(QStringLiteral("T-1"));
    // Passing true creates S-1 and S-2 as serially tracked tools.
    s1 = fx->herramienta(QStringLiteral("S-1"), true);
    s2 = fx->herramienta(QStringLiteral("S-2"), true);
    ana = fx->empleado(QStringLiteral("Ana"));
}

void MovimientosTest::prestaAAna(qint64 herramienta, const QString& cantidad)
{
    // The custody rows and the ledger change are committed together or not at all.
    Transaction tx(db());
    const qint64 documento = db().insert(
        QStringLiteral("INSERT INTO ResguardosMaster (TIPO, FECHA, ID_EMPLEADO, ID_USUARIO, ESTATUS) "
                       "VALUES (1, ?, ?, -1, 1)"),
        {QDate(2024, 3, 1), ana}, QStringLiteral("DOCUMENTO"));
    db().execute(QStringLiteral("INSERT INTO ResguardosDetalle (DOCUMENTO, PARTIDA, ID_HERRAMIENTA, "
                                "CANTIDAD_RESGUARDO) VALUES (?, 1, ?, ?)"),
                 {documento, herramienta, *Decimal4::parse(cantidad)});
    // The rows are written first, and the stock moves through StockLedger in the same transaction.
    StockLedger(db()).lendToEmployee(herramienta, ana, *Decimal4::parse(cantidad));
    tx.commit();
}

qint64 MovimientosTest::unidad(qint64 herramienta, const QString& serie)
{
    return db()
        .scalar(QStringLiteral(
                    "SELECT ID_SERIE FROM SeriesHerramienta WHERE ID_HERRAMIENTA = ? AND SERIE_DESC = ?"),
                {herramienta, serie}, ColumnType::Integer)
        .toInt64();
}

// Tests hold documents by their per-type FOLIO, while cancelling and date edits take
// ID_MASTERMOVIMIENTO. This maps the first to the second.
qint64 MovimientosTest::claveInterna(int tipo, qint64 folio)
{
    return db()
        .scalar(
            QStringLiteral("SELECT ID_MASTERMOVIMIENTO FROM MovimientosMaster WHERE TIPO = ? AND FOLIO = ?"),
            {tipo, folio}, ColumnType::Integer)
        .toInt64();
}

std::string MovimientosTest::documentos()
{
    QStringList out;
    db().forEach(
        QStringLiteral(
            "SELECT TIPO, MONTO FROM MovimientosMaster WHERE CANCELADO = 0 ORDER BY ID_MASTERMOVIMIENTO"),
        {},
        {{QStringLiteral("TIPO"), ColumnType::Integer, 0}, {QStringLiteral("MONTO"), ColumnType::Decimal, 0}},
        [&](const Value* v) {
            // TIPO 1 prints as E and any other type as S, followed by the amount in plain
            // notation, for example "E=50".
            out << (v[0].toInt64() == 1 ? u'E' : u'S') + (u'=' + v[1].toDecimal().toPlainString());
        });
    return out.join(u' ').toStdString();
}
