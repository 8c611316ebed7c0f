/*
 * Cancels custody and return documents. Each path opens a transaction, marks the master row
 * cancelled through marcaCancelado, moves stock and units back through StockLedger, and commits
 * only at its end. A custody cancellation gives back everything that was lent. A return
 * cancellation first locks what it touches, then cancels its write-off exit through
 * ResguardosBaja. It then lends the returned quantities and units to the employee again, lowers
 * CANTIDAD_DEVUELTA on the custody lines, and recomputes their documents' statuses.
 */
#include "ResguardosCancela.h"

#include "ResguardosBaja.h"
#include "ResguardosCampos.h"
#include "ServiceError.h"
#include "StockLedger.h"

#include <map>
#include <set>
#include <vector>

using namespace ResguardosCampos;

namespace {

// documento is the inner key, empleado is the document's employee, and movimiento is the write-off
// exit read from ID_MOVIMIENTO_BAJA.
struct Documento
{
    qint64 documento = 0;
    qint64 empleado = 0;
    qint64 movimiento = 0;
};

// Finds the standing document `folio` of kind `tipo` and marks it cancelled (taking its row lock).
Documento marcaCancelado(Database& db, int tipo, qint64 folio)
{
    Documento d;
    bool existe = false;
    // Only a standing document of the right kind matches; an already cancelled one leaves existe
    // false.
    db.forEach(QStringLiteral("SELECT DOCUMENTO, ID_EMPLEADO, ID_MOVIMIENTO_BAJA FROM ResguardosMaster "
                              "WHERE TIPO = ? AND FOLIO = ? AND CANCELADO = 0"),
               {qint64(tipo), folio},
               {{QStringLiteral("DOCUMENTO"), ColumnType::Integer, 0},
                {QStringLiteral("ID_EMPLEADO"), ColumnType::Integer, 0},
                {QStringLiteral("ID_MOVIMIENTO_BAJA"), ColumnType::Integer, 0}},
               [&](const Value* v) {
                   existe = true;
                   d.documento = v[0].toInt64();
                   d.empleado = v[1].toInt64();
                   d.movimiento = v[2].toInt64();
               });
    // The UPDATE repeats CANCELADO = 0. A second workstation cancelling the same document waits on
    // the row lock, then updates no row and gets 2251.
    if (!existe ||
        db.execute(QStringLiteral(
                       "UPDATE ResguardosMaster SET CANCELADO = -1 WHERE DOCUMENTO = ? AND CANCELADO = 0"),
                   {d.documento}) != 1)
        throw ServiceError(2251, {QString::number(folio)});
    return d;
}

} // namespace

ResguardosCancela::ResguardosCancela(Database& db) : m_db(db) {}

void ResguardosCancela::resguardo(qint64 folio)
{
    Transaction tx(m_db);
    const Documento d = marcaCancelado(m_db, Resguardo, folio);
    // This check runs after the mark holds the row lock. A return saved concurrently has either
    // committed, and is counted here, or waits.
    if (m_db.scalar(
                QStringLiteral(
                    "SELECT count(*) FROM ResguardosDetalle WHERE DOCUMENTO = ? AND CANTIDAD_DEVUELTA > 0"),
                {d.documento}, ColumnType::Integer)
            .toInt64() > 0)
        throw ServiceError(2252, {QString::number(folio)});

    // Quantities are summed per tool, so each tool needs one ledger call.
    std::map<qint64, Decimal4> cantidades;
    m_db.forEach(QStringLiteral(
                     "SELECT ID_HERRAMIENTA, CANTIDAD_RESGUARDO FROM ResguardosDetalle WHERE DOCUMENTO = ?"),
                 {d.documento},
                 {{QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
                  {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0}},
                 [&](const Value* v) { cantidades[v[0].toInt64()] += v[1].toDecimal(); });
    // Units are read in ascending id order, the same order the custody save moves them in.
    std::vector<qint64> unidades;
    m_db.forEach(
        QStringLiteral("SELECT s.ID_SERIE FROM ResguardosSeries s JOIN ResguardosDetalle d "
                       "ON d.ID_DETALLERESG = s.ID_DETALLERESG WHERE d.DOCUMENTO = ? ORDER BY s.ID_SERIE"),
        {d.documento}, {{QStringLiteral("ID_SERIE"), ColumnType::Integer, 0}},
        [&](const Value* v) { unidades.push_back(v[0].toInt64()); });

    StockLedger ledger(m_db);
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.returnFromEmployee(herramienta, d.empleado, cantidad);
    for (qint64 unidad : unidades)
        ledger.unitToStoreFromEmployee(unidad, d.empleado);
    tx.commit();
}

void ResguardosCancela::devolucion(qint64 folio)
{
    Transaction tx(m_db);
    const Documento d = marcaCancelado(m_db, Devolucion, folio);

    // lineaResguardo and documentoResguardo point at the custody line and document the row came
    // back against. clave and serie are kept only for messages.
    struct Linea
    {
        qint64 lineaResguardo;
        qint64 documentoResguardo;
        qint64 herramienta;
        Decimal4 cantidad;
        qint64 unidad;
        QString clave;
        QString serie;
    };
    std::vector<Linea> lineas;
    // Only standing return lines are read. The LEFT JOIN keeps lines without a unit, whose
    // ID_SERIE and SERIE_DESC come back null.
    m_db.forEach(
        QStringLiteral("SELECT v.ID_DETALLERESG, r.DOCUMENTO, v.ID_HERRAMIENTA, v.CANTIDAD, v.ID_SERIE, "
                       "t.CLAVE_HERRAMIENTA, u.SERIE_DESC FROM DevolucionesDetalle v "
                       "JOIN ResguardosDetalle r ON r.ID_DETALLERESG = v.ID_DETALLERESG "
                       "JOIN CatHerramientas t ON t.ID_HERRAMIENTA = v.ID_HERRAMIENTA "
                       "LEFT JOIN SeriesHerramienta u ON u.ID_SERIE = v.ID_SERIE "
                       "WHERE v.DOCUMENTO = ? AND v.CANCELADO = 0 ORDER BY v.PARTIDA"),
        {d.documento},
        {{QStringLiteral("ID_DETALLERESG"), ColumnType::Integer, 0},
         {QStringLiteral("DOCUMENTO"), ColumnType::Integer, 0},
         {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
         {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0},
         {QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
         {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 0},
         {QStringLiteral("SERIE_DESC"), ColumnType::Text, 0}},
        [&](const Value* v) {
            lineas.push_back({v[0].toInt64(), v[1].toInt64(), v[2].toInt64(), v[3].toDecimal(),
                              v[4].toInt64(), v[5].toString(), v[6].toString()});
        });

    // The custody documents it touched, locked in key order before their lines change.
    std::set<qint64> resguardos;
    for (const Linea& l : lineas)
        resguardos.insert(l.documentoResguardo);
    // The no-op update takes each custody document's row lock, in ascending key order, which is
    // the same order a return save locks them in.
    for (qint64 r : resguardos)
        m_db.execute(QStringLiteral("UPDATE ResguardosMaster SET ESTATUS = ESTATUS WHERE DOCUMENTO = ?"),
                     {r});

    StockLedger ledger(m_db);
    std::map<qint64, Decimal4> cantidades;
    std::map<qint64, QString> claves;
    // porLinea sums per custody line the amount to take back off CANTIDAD_DEVUELTA.
    std::map<qint64, Decimal4> porLinea;
    for (const Linea& l : lineas) {
        cantidades[l.herramienta] += l.cantidad;
        claves[l.herramienta] = l.clave;
        porLinea[l.lineaResguardo] += l.cantidad;
    }
    // Every tool of the return (its write-off's among them) locked in the ledger's order before the
    // write-off puts its units back: no tool is taken out of that order.
    for (const auto& [herramienta, cantidad] : cantidades)
        ledger.lockTool(herramienta);

    // The write-off is cancelled after the locks and before lending, so the units it took out
    // count as in store again.
    if (d.movimiento > 0) ResguardosBaja(m_db).cancela(tx, d.movimiento);

    // The store must still have what came back; otherwise it left since.
    try {
        for (const auto& [herramienta, cantidad] : cantidades)
            ledger.lendToEmployee(herramienta, d.empleado, cantidad);
    } catch (const ServiceError& e) {
        // When the ledger refuses with 2200, each tool's store quantity is compared with what must
        // go back. The first tool that is short is reported as 2253 with its key; if none is
        // short, the original error is rethrown.
        if (e.messageNumber() != 2200) throw;
        for (const auto& [herramienta, cantidad] : cantidades) {
            const Decimal4 enAlmacen =
                m_db.scalar(QStringLiteral("SELECT EXISTENCIAS_ALMACEN FROM CatHerramientas "
                                           "WHERE ID_HERRAMIENTA = ?"),
                            {herramienta}, ColumnType::Decimal)
                    .toDecimal();
            if (enAlmacen < cantidad) throw ServiceError(2253, {QString::number(folio), claves[herramienta]});
        }
        throw;
    }
    for (const Linea& l : lineas) {
        // Only lines with a unit move a unit; a 2201 from the ledger becomes 2253 naming the
        // serial text.
        if (l.unidad <= 0) continue;
        try {
            ledger.unitToEmployee(l.unidad, d.empleado);
        } catch (const ServiceError& e) {
            if (e.messageNumber() != 2201) throw;
            throw ServiceError(2253, {QString::number(folio), l.serie});
        }
    }
    for (const auto& [linea, cantidad] : porLinea) {
        // The guard keeps CANTIDAD_DEVUELTA from going below zero: with 3 returned and 2 on this
        // return it becomes 1. A line that does not match gives 2251.
        if (m_db.execute(
                QStringLiteral("UPDATE ResguardosDetalle SET CANTIDAD_DEVUELTA = CANTIDAD_DEVUELTA - ? "
                               "WHERE ID_DETALLERESG = ? AND CANTIDAD_DEVUELTA >= ?"),
                {cantidad, linea, cantidad}) != 1)
            throw ServiceError(2251, {QString::number(folio)});
    }
    // The return's lines are marked only after their figures were read from the standing ones.
    m_db.execute(QStringLiteral("UPDATE DevolucionesDetalle SET CANCELADO = -1 WHERE DOCUMENTO = ?"),
                 {d.documento});
    // Statuses are recomputed after the returned quantities change. A custody document whose only
    // return this was goes back from 3 to 1.
    for (qint64 r : resguardos)
        recalculaEstatus(m_db, r);
    tx.commit();
}
