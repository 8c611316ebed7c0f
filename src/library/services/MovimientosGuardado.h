#pragma once
// MovimientosGuardado: writes one movement document (entry or exit) and moves its stock, inside a
// transaction the caller holds open. clsSrvMovimientos::GuardaMovimiento wraps it in a transaction of its
// own; the save of a return uses it directly so that the return and the write-off exit of its unusable
// units are one unit of work.
//
// What a save does, all of it or nothing:
// - The master (the caller's current row) gives TIPO (1 entry, 2 exit), ID_CONCEPTO (a concept of that
//   type), FECHA, REFERENCIA (at most 100 characters: 2271), OBSERVACION and ID_USUARIO (-1 when absent).
//   The row's key is the database's identity; the number people see (FOLIO) is the next of the type's
//   gap-free series, taken last, so a refused save uses none.
// - Lines are every row of the detail set, whatever its filter and sort (FilasRecibidas::Todas), in the
//   order received, skipping the capture grid's blank line (PARTIDA "*"), and numbered 1, 2, 3 … whatever
//   PARTIDA they carried. Each needs a tool and a quantity above 0; an
//   entry's COSTO may not be negative. The same tool may stand on several lines.
// - Entry: the stock in store rises; a line with COSTO above 0 moves the tool's PRECIO to the weighted
//   average over its total stock (store + custody), exact and rounded half away from zero to four
//   decimals; SUBTOTAL = COSTO × CANTIDAD. Exit: the stock in store falls by a conditional update that
//   never goes below zero; the line is valued at the tool's PRECIO (COSTO = PRECIO, SUBTOTAL = PRECIO ×
//   CANTIDAD) and PRECIO does not change. MONTO is the exact sum of the stored subtotals; the amounts the
//   caller sent are not used.
// - Tools tracked by serial number (SERIE in the database, not the line's copy) move unit by unit: their
//   quantities must be whole, and the serial rows of the tool (all of them for an entry, those with
//   SELECCION true for an exit, every row when the set has no SELECCION) must number exactly the sum of its
//   lines. Rows are matched to lines by tool, in the order received (SeriesElegidas); a line's own ID_SERIE
//   (the write-off's lines carry one) reserves that unit for the line and counts as chosen. An entry creates
//   a unit in the store per row (a number that is blank, longer than 30, repeated, or already a unit of the
//   tool is refused); an exit takes each chosen unit (named by ID_SERIE, or by its number within the tool)
//   out of the store for good. Serial rows of tools that are on no line (left over from a line deleted or
//   changed in the editor), or not tracked, are ignored.
// - Tools are locked (StockLedger::lockTool) and moved in ascending id order, so two workstations saving
// documents over the
//   same tools never deadlock; the loser of a race for the last unit gets the ledger's message.
// A refusal throws ServiceError naming the line or tool (messages 2205, 2200, 2201 of the ledger and
// 2210–2223 of ours) and leaves what was written to the caller's rollback.
//
// Cost: per tool one locking read; per line an insert and one or two updates; per unit two or three
// statements; one update of the amount at the end.

#include "Database.h"
#include "Decimal4.h"
#include "RecordSet.h"

class MovimientosGuardado
{
public:
    explicit MovimientosGuardado(Database& db);

    struct Guardado
    {
        qint64 id = 0;    // MovimientosMaster.ID_MASTERMOVIMIENTO, the inner key
        qint64 folio = 0; // the document's number within its type
    };
    // Saves the document inside the caller's transaction (which must be open: throws 2000 otherwise).
    // Commits nothing: the caller's commit keeps it, its rollback drops it.
    Guardado guarda(const RecordSet& master, const RecordSet& detalle, const RecordSet& series);

    // Cancels exit document `id` inside the caller's transaction: its quantities go back to the store,
    // its units back in (each must still be out: 2206), and the document is marked CANCELADO, out of the
    // lists and the kardex. 2226 no such document, 2227 already cancelled, 2228 an entry.
    void cancelaSalida(qint64 id);

    // The weighted average unit cost after `cantidad` pieces at `costo` join `existencia` pieces at
    // `precio`: exact, rounded half away from zero. With no pieces before, the new cost is `costo`.
    static Decimal4 promedioPonderado(Decimal4 precio, Decimal4 existencia, Decimal4 costo,
                                      Decimal4 cantidad);

private:
    Database& m_db;
};
