#pragma once
// clsSrvResguardos: custody documents (tools handed to an employee) and return documents (units that
// come back), their lists and queries, their cancellation, and the write-off of units returned unusable.
//
// Both kinds live in ResguardosMaster; each has its own number series (DOCUMENTO in every record set
// is that number, see ResguardosCampos.h). Every save and every cancellation is one transaction that
// writes the document and moves the stock through StockLedger: all of it or none of it.
//
// Rules of this service:
// - Custody: the lines are numbered 1, 2, 3 … in the order received, the blank "*" line ignored; a tool
//   appears on one line; each line moves its quantity from the store to the employee; a serial-numbered
//   tool's line takes exactly as many chosen units (SELECCION true) as its quantity, each one in the
//   store. Status 1.
// - Return: only rows marked DEVOLVER count. Each brings its quantity (one unit for a serial-numbered
//   tool) back to the store from a custody line of the same employee that still holds it, adds it to
//   that line's CANTIDAD_DEVUELTA and recomputes the custody document's status (1 nothing returned,
//   2 partly, 3 all). A return document always has status 4. Rows of a tool without serial numbers
//   that come back against the same custody line in the same state with the same notes are stored as
//   one return line.
// - Write-off: the units returned now in state 3 leave the store by an exit of concept 7 saved in the
//   same transaction (BajaDevolucion). The exit must name exactly those units and quantities, no more
//   (a unit still held is never taken out) and no less (an unusable unit never stays in the store).
// - Dates: a document is never dated before the latest standing document of any kind; a limit date is
//   not earlier than the document date.
// - Cancellation keeps the document, marked, out of every list and query, and puts stock and units back
//   where they were. A custody document against which units came back cannot be cancelled (cancel those
//   returns first); a return whose units have left the store since cannot be cancelled either. A
//   return's write-off is cancelled with it.
// Failures throw ServiceError (messages 2250 to 2273, the ledger's 2200 to 2206, and the movement
// save's for a write-off it refuses); nothing is written then.
//
// Costs: a save is a few indexed statements per line; the lists are one statement each, on indexes.
// Not thread-safe (neither is the connection).

#include "Database.h"
#include "RecordSet.h"

#include <QDate>
#include <QString>

class SqlFieldMap;

// The write-off exit of a return, as the returns screen builds it with the movement record sets: the
// master (ID_USUARIO, REFERENCIA, OBSERVACION are used; the library writes TIPO 2, concept 7 and the
// return's date), the lines (ID_HERRAMIENTA, CANTIDAD, COSTO; a "*" line is ignored) and the serial rows
// (ID_SERIE, or ID_HERRAMIENTA with SERIE_DESC; rows with SELECCION false are ignored). A "<?>" in the
// reference is replaced by the return's number, which is not known before the save.
struct BajaDevolucion
{
    RecordSet master;
    RecordSet detalle;
    RecordSet series;
};

class clsSrvResguardos
{
public:
    explicit clsSrvResguardos(Database& db);

    // The catalogued text naming the next save (custody or return); carried in the detail of its errors.
    void DescripcionResguardo(const QString& texto);

    // The standing documents of a kind (1 custody, 2 returns) that satisfy `filtro` (a condition on
    // listFields(); empty for all), by number. Fields of ResguardosCampos::master(). Another kind: 2250.
    RecordSet ObtenListaResguardos(int tipo, const QString& filtro);

    // Cancel custody document / return document `documento` (see the rules above). A number that names
    // no standing document of the kind: 2251; refusals 2252 and 2253.
    void CancelaResguardo(qint64 documento);
    void CancelaDevolucion(qint64 documento);

    // The notes of a custody document / of a return document; empty when there is none.
    QString ObtenObservacionResguardo(qint64 documento);
    QString ObtenObservacionDevolucion(qint64 documento);

    // Empty sets for capturing a custody document (master, lines, serial selection).
    RecordSet ObtenMasterResguardo();
    RecordSet ObtenDetalleResguardo();
    RecordSet ObtenSeriesResguardo();
    // The return master: one row with TIPO 2, ID_CONCEPTO -1, MONTO 0, ready to be filled.
    RecordSet ObtenMasterDevolucion();
    // Empty set of return lines.
    RecordSet ObtenDetalleDevolucion();

    // Saves a custody document (master TIPO empty, -1 or 1: master, lines, serial selection) or a return
    // (master TIPO 2: master and return lines; `baja` is its write-off, required when a unit comes back
    // in state 3). The master row is the current row, or the first. Returns the new document's number.
    qint64 GuardaResguardo(const RecordSet& master, const RecordSet& detalle,
                           const RecordSet& series = RecordSet(), const BajaDevolucion* baja = nullptr);

    // The earliest date a new document may take: the date of the latest standing document of any kind,
    // or `fechaInicio` when there is none.
    QDate ObtenFechaUltimoDocumento(const QDate& fechaInicio);

    // What employee `idEmpleado` still holds: one row per held unit of a serial-numbered tool (CANTIDAD
    // and BALANCE 1, with ID_SERIE and SERIE_DESC) and one row per custody line with its balance
    // (CANTIDAD and BALANCE) for other tools; by document number, line and serial number.
    RecordSet ObtenPendientesEmpleado(qint64 idEmpleado);

    // The lines of a document as the query screens read them back. Kind 1: per custody line (per unit for
    // a serial-numbered tool) CANTIDAD_RESGUARDO, CANTIDAD_DEVUELTA, BALANCE and ESTATUS, the return state
    // of its latest return (0 when nothing came back). Kind 2: per return line CANTIDAD_DEVOLUCION (also as
    // CANTIDAD_DEVUELTA) and ESTATUS = ESTADO_DEVOLUCION. No rows for a number that names no standing
    // document; another kind: 2250.
    RecordSet ObtenDetalleDocumento(qint64 documento, int tipo);
    // The lines of a status-4 document, which is always a return: as ObtenDetalleDocumento(documento, 2).
    RecordSet ObtenDetalleDocumentoDev(qint64 documento, int tipo);

    // The custody lines of tool `idHerramienta` still held, by document: DOCUMENTO, FECHA, EMPLEADO,
    // CANTIDAD (what is still held), FECHA_LIMITE, with ID_EMPLEADO, CORREO_ELECTRONICO, REFERENCIA,
    // ID_DETALLERESG, CANTIDAD_RESGUARDO, CANTIDAD_DEVUELTA, ESTATUS.
    RecordSet ObtenResguardosHerramienta(qint64 idHerramienta);
    // How many custody lines still hold part of tool `idHerramienta`.
    qint64 CuentaResguardosHerramienta(qint64 idHerramienta);

    // Overdue custody: the lines of standing custody documents not fully returned whose limit date is
    // before `hoy`, by employee name, limit date, document and line: ID_DETALLERESG, DOCUMENTO, FECHA,
    // FECHA_LIMITE, DIAS_VENCIDO (days from the limit date to `hoy`), ID_EMPLEADO, EMPLEADO,
    // DEPARTAMENTO, CORREO_ELECTRONICO, REFERENCIA, ESTATUS, ID_HERRAMIENTA, CLAVE_HERRAMIENTA,
    // DESCRIPCION, UNIDAD, CANTIDAD_RESGUARDO, CANTIDAD_DEVUELTA, BALANCE; restricted by `filtro` (a
    // condition on overdueFields(); empty for all). One statement.
    RecordSet ObtenLineasVencidas(const QDate& hoy, const QString& filtro);
    // How many custody documents are overdue on `hoy` (standing, not fully returned, limit date before it).
    qint64 CuentaResguardosVencidos(const QDate& hoy);
    static const SqlFieldMap& overdueFields();

    // The fields a list condition may name.
    static const SqlFieldMap& listFields();

private:
    Database& m_db;
    QString m_descripcion;
};
