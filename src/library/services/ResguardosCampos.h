#pragma once
// ResguardosCampos: the record sets that carry custody and return documents between the screens and
// clsSrvResguardos, and the few rules every custody operation shares.
//
// One column list per set, used for the empty sets a capture starts from and for the sets read back.
// Field names are compared without regard to case, so `Documento`, `Fecha`, `Cantidad` … reach the same
// columns as DOCUMENTO, FECHA, CANTIDAD. DOCUMENTO in a record set is the document's number within its
// kind (ResguardosMaster.FOLIO); the inner key ResguardosMaster.DOCUMENTO never leaves the library.
// PARTIDA of a custody line is text because the capture grid keeps its blank line marked "*".
// In the read-back sets SERIE, SERIE_DESC and SERIE_DESCRIP all hold the unit's serial number.

#include "Column.h"
#include "Database.h"
#include "RecordSet.h"

#include <QList>

namespace ResguardosCampos {

// Document kinds (ResguardosMaster.TIPO) and statuses (ESTATUS).
constexpr int Resguardo = 1;
constexpr int Devolucion = 2;
constexpr int Vigente = 1;
constexpr int DevolucionParcial = 2;
constexpr int Devuelto = 3;
constexpr int EstatusDevolucion = 4;
// The return state of a unit written off, and the exit concept that writes it off.
constexpr int EstadoInservible = 3;
constexpr int ConceptoBaja = 7;
constexpr int LargoReferencia = 100;

// Master of either kind: DOCUMENTO, TIPO, ID_CONCEPTO, FECHA, ID_EMPLEADO, EMPLEADO, REFERENCIA,
// FECHA_LIMITE, ID_USUARIO, MONTO, OBSERVACION, TIENE_OBSERVACIONES, ESTATUS, CORREO_ELECTRONICO.
const QList<Column>& master();
// Custody line as the editor builds it: PARTIDA, ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION,
// CANTIDAD, UNIDAD, EXISTENCIAS, SUBTOTAL, SERIE (the tool is serial-numbered), ID_IMAGEN.
const QList<Column>& detalle();
// Serial selection: ID_SERIE, ID_HERRAMIENTA, PARTIDA, SERIE_DESC, Ubicacion, SELECCION,
// NOMBRE_EMPLEADO.
const QList<Column>& series();
// Return line, one per unit: DOCUMENTO (the custody document), ID_DETALLERESG, ID_HERRAMIENTA,
// CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CANTIDAD, ID_IMAGEN, ID_SERIE, SERIE_DESCRIP,
// ESTADO_DEVOLUCION, DEVOLVER, TIENE_OBSERVACIONES, OBSERVACION, NOMBRE_EMPLEADO.
const QList<Column>& detalleDevolucion();

// The next number of a kind's series. Takes the series' row lock until the transaction ends, so call it
// last in a save.
qint64 siguienteFolio(Database& db, int tipo);
// Recomputes the status of custody document `documento` (inner key) from its lines: 1 nothing returned,
// 3 everything returned, 2 otherwise.
void recalculaEstatus(Database& db, qint64 documento);

// ORDER BY a folded text in code point order on both back ends.
QString porTexto(const QString& expression, Backend backend);

} // namespace ResguardosCampos
