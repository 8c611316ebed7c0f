#pragma once
// clsSrvMovimientos: the movements service: entry and exit documents, the serial-numbered units of the
// tools, and the kardex of a tool.
//
// A document is written whole in one transaction by GuardaMovimiento and never changed afterwards (only
// the write-off exit of a return is ever cancelled, together with the return). What a save checks and
// moves, and how the unit cost follows entries, is written in MovimientosGuardado.h. Reads come back as
// record sets with declared columns (MovimientosCampos.h for documents and units), the same on both back
// ends; the conditions a read accepts go through Condition with the fields each operation names, so a
// filter text never reaches the SQL. Cancelled documents are kept but no list or kardex shows them.
//
// Document numbers: ID_MASTERMOVIMIENTO in every record set of this service is the number people see, one
// gap-free series per movement type (MovimientosMaster.FOLIO), so it names a document together with its
// TIPO; the table's identity key never leaves the library.
// Costs: every read is one statement on indexed keys (the kardex reads the lines of one tool); a save is
// described in MovimientosGuardado.h. Not thread-safe (neither is the connection).

#include "Database.h"
#include "RecordSet.h"

#include <QDate>
#include <QString>

class Transaction;

class clsSrvMovimientos
{
public:
    explicit clsSrvMovimientos(Database& db);

    // Empty record sets for a new document, open for local add, update, delete, filter and sort.
    RecordSet ObtenMasterVacio() const;
    RecordSet ObtenDetalleVacio() const;
    RecordSet ObtenSeriesVacias() const;

    // Checks the serial numbers typed on an entry line or in the tool editor: the rows of `series`'
    // view (the caller filters it to one line or one tool), each with ID_HERRAMIENTA and SERIE_DESC, and
    // ID_SERIE when it renames an existing unit. Returns an empty text when every number may be used;
    // otherwise the first offending number as typed: one that is blank (answered as a single blank " "),
    // longer than 30 characters, repeated within the rows, or already the number of another unit of the
    // same tool that the rows do not renumber (letter case ignored, as the database's unique index does;
    // units written off count). Two units of the rows may swap their numbers.
    QString ValidaSeries(const RecordSet& series);

    // The earliest date a new document may carry: the date of the latest standing (not cancelled)
    // movement document, or `hoy` when there is none.
    QDate ObtenFechaMinimaMovimiento(const QDate& hoy);

    // The text naming what the next save does ("Entrada de almacén"); it travels as the detail of the
    // errors the save raises.
    void DescripcionMovimiento(const QString& texto) { m_descripcion = texto; }
    const QString& DescripcionMovimiento() const { return m_descripcion; }

    // Saves a document (master, lines, serial rows) in one transaction and returns its number within its
    // type (ID_MASTERMOVIMIENTO). Inside a transaction the caller already holds, it runs as a savepoint and
    // the caller's commit decides. Throws ServiceError; nothing of the document is left then.
    qint64 GuardaMovimiento(const RecordSet& master, const RecordSet& detalle, const RecordSet& series);
    // The same save written into the caller's open transaction `abierta`, which it neither commits nor
    // rolls back; returns the document's inner key (for ResguardosMaster.ID_MOVIMIENTO_BAJA): the save of a
    // return calls it for its write-off exit, so that both are kept or dropped together. On failure the
    // caller must roll `abierta` back.
    static qint64 guardaMovimientoEn(Transaction& abierta, const RecordSet& master, const RecordSet& detalle,
                                     const RecordSet& series);
    // Cancels exit number `folio` in a transaction of its own: its quantities and units go back to the
    // store and it leaves the lists and the kardex (MovimientosGuardado::cancelaSalida). Refused, with
    // nothing changed: 2226 no such exit, 2227 already cancelled, 2758 the write-off of a standing return
    // (it is undone by cancelling that return), 2206 a unit that is no longer out.
    void CancelaSalida(qint64 folio);
    // Cancels an exit document, by inner key, inside the caller's open transaction (see
    // MovimientosGuardado::cancelaSalida).
    static void cancelaSalidaEn(Transaction& abierta, qint64 idMasterMovimiento);

    // Documents of type `tipo` (1 entries, 2 exits), not cancelled, matching `filtro` (empty: all), by
    // number: ID_MASTERMOVIMIENTO, FECHA, DESCRIPCION (of the concept), REFERENCIA, MONTO, ID_CONCEPTO,
    // OBSERVACION, TIPO, ID_USUARIO. The filter may name those fields, DOCUMENTO (the number),
    // MovimientosMaster.<field> and CatConceptosMovim.DESCRIPCION. A bad filter or type throws.
    RecordSet ObtenMovimientos(const QString& filtro, int tipo);

    // The lines of document number `idMaster` of type `tipo`, by PARTIDA, with the
    // detail fields (MovimientosCampos::detalle()); EXISTENCIAS is the tool's stock in store now.
    RecordSet ObtenDetalleMovimiento(qint64 idMaster, int tipo);

    // The movement lines of tool `idHerramienta` in date, document and line order: ID_MASTERMOVIMIENTO,
    // FECHA, DESCRIPCION (concept), REFERENCIA, TIPO, CANTIDAD_ENTRADA, CANTIDAD_SALIDA (0 on the other
    // kind), SALDO (the running total stock after the line), COSTO, MONTO (the line's subtotal),
    // ID_DETALLEMOV, PARTIDA.
    RecordSet ObtenKardexHerramienta(qint64 idHerramienta);

    // Units of a tool, by ID_SERIE, with the series fields (MovimientosCampos::series()): Ubicacion is
    // 1 store, 2 held by the employee ID_EMPLEADO (NOMBRE_EMPLEADO), 3 out for good. `filtro` is empty or
    // a condition on UBICACION, SERIE_DESC, ID_SERIE, ID_EMPLEADO, NOMBRE_EMPLEADO ("UBICACION = 1").
    RecordSet ObtenSeriesHerramienta(qint64 idHerramienta, const QString& filtro = {});
    // The units moved by saved line `idDetalleMov` (SELECCION true, PARTIDA and ID_DETALLEMOV of the line).
    RecordSet ObtenSeriesDetalle(qint64 idDetalleMov);
    // The units of tool `idHerramienta` (every tool when it is 0 or less) held by employee `idEmpleado`.
    RecordSet ObtenSeriesEmpleado(qint64 idHerramienta, qint64 idEmpleado);
    // The units of a tool in the store, for choosing (SELECCION false, PARTIDA 1). `modo` 0 is the only
    // mode (2229 otherwise).
    RecordSet ObtenSeriesDisponibles(qint64 idHerramienta, int modo = 0);
    // The rows the tool editor types serial numbers into: the tool's units in the store, then one blank
    // row (no ID_SERIE, Ubicacion 1) per whole unit of stock in store that has no unit yet. Empty when
    // the store holds none of the tool.
    RecordSet ObtenSeriesIniciales(qint64 idHerramienta);
    // True when the tool has more whole units of stock in store than units in the store: switching its
    // tracking on needs their numbers first.
    bool RequiereCapturaSeries(qint64 idHerramienta);

private:
    RecordSet leeSeries(const QString& where, const QList<Value>& params, const QString& filtro = {});

    Database& m_db;
    QString m_descripcion;
};
