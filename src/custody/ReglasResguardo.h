#pragma once
// ReglasResguardo: the rules of the custody editor and of the returns screen that need no widget — the
// checks before saving a custody document (with the message and line
// each failure names), the import of a tool package onto the lines, and the return rows: one per held
// unit, the state-3 marking rule, marking by a scanned key or serial number, and the write-off exit of
// the units returned unusable.
//
// The series set of a custody document holds the units offered per tool (ID_HERRAMIENTA), those going out
// marked SELECCION; lines are matched to them by tool. Return rows are the set of
// ResguardosCampos::detalleDevolucion(); ESTADO_DEVOLUCION is a text "1" to "5". Everything is a pass over
// rows that a screen holds (tens to a few thousand): no database work here.

#include "PartidasDocumento.h"
#include "RecordSet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

struct BajaDevolucion;

namespace ReglasResguardo {

constexpr int EstadoBueno = 1;
constexpr int EstadoInservible = 3;
constexpr int EstadoMaximo = 5;

// The messages of the common line checks of a custody document: 709 no lines, 712 a line without a tool,
// 581 no quantity, 575 over the stock in store.
PartidasDocumento::Mensajes mensajes();

// The serial checks of every serial-numbered line, in line order: 686 when the chosen units do not
// number the quantity, 2805 when one unit is chosen twice. Every failing line gives its failure.
QList<PartidasDocumento::Falla> revisaSeries(const PartidasDocumento& partidas, const RecordSet& series);
// The chosen units of tool `idHerramienta`.
int elegidas(const RecordSet& series, qint64 idHerramienta);
// Deletes the series rows of tool `idHerramienta`.
void quitaSeries(RecordSet& series, qint64 idHerramienta);

// What importing a package did: lines added, lines whose quantity grew, and the descriptions of the tools
// left out (message 695 each).
struct Importacion
{
    int agregadas = 0;
    int sumadas = 0;
    QStringList omitidas;
};
// Puts the tools of `paquete` (ID_HERRAMIENTA, DESCRIPCION, CANTIDAD) on the lines, in order. A tool
// missing from `herramientas` (the capture's tool rows) is left out; a tool already on a line adds the
// package quantity to it; a new line takes the package quantity. Either is left out when the line would
// ask for more than the tool's stock in store.
Importacion importaPaquete(PartidasDocumento& partidas, RecordSet& herramientas, const RecordSet& paquete);

// The state each unit last came back in (1 to 5), by ID_SERIE, from a tool's history
// (clsSrvHistoria::ObtenHistoriaHerramienta: its lines in date order, returns as kind 2). A unit never
// returned is not in it.
QHash<qint64, int> ultimoEstado(const RecordSet& historia);

// Fills `filas` (emptied first) from what an employee holds (ObtenPendientesEmpleado): one row of
// quantity 1 per unit, the remainder of a fractional balance as the line's last row; each row in state 1,
// not marked, named for `empleado`.
void llenaDevolucion(RecordSet& filas, const RecordSet& pendientes, const QString& empleado);
// Marks row `fila` returned or not. Unmarking a row in state 3 puts it back to state 1, so a row in
// state 3 is always one that comes back.
void marca(RecordSet& filas, int fila, bool devolver);
// Gives row `fila` return state `estado` (1 to 5); state 3 marks it returned.
void ponEstado(RecordSet& filas, int fila, int estado);
int estado(const RecordSet& filas, int fila);
// The row a scanned `texto` names: the first unmarked row whose serial number is `texto`, else the
// first unmarked row of the tool with key `texto` (both without regard to case); -1 when none.
int filaEscaneada(const RecordSet& filas, const QString& texto);
// Marks every row of custody document `documento`; returns how many were not marked before.
int marcaDocumento(RecordSet& filas, qint64 documento);
int marcadas(const RecordSet& filas);
// The row naming tool key or serial number `texto` among the `argumentos` of a refusal; -1 when none.
int filaNombrada(const RecordSet& filas, const QStringList& argumentos);

// The write-off exit of the rows returned in state 3, in the movement sets `master`, `detalle` and
// `series` (empty, as the movements service gives them): one line per row, one chosen unit per serial
// number, the reference `referencia` (its "<?>" becomes the return's number when saved). Nothing when
// no row qualifies.
std::optional<BajaDevolucion> baja(const RecordSet& filas, RecordSet master, RecordSet detalle,
                                   RecordSet series, const QString& referencia, qint64 usuario,
                                   const QDate& fecha);

} // namespace ReglasResguardo
