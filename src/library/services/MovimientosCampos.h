#pragma once
// MovimientosCampos: the columns of the record sets that carry movement documents and serial-numbered
// units between the screens and clsSrvMovimientos.
//
// One definition per set, used both for the empty sets a capture starts from and for the sets read back,
// so a saved document comes back with the fields it was captured with. PARTIDA of a document line is
// text because the capture grid keeps its blank line marked "*"; the library numbers stored lines 1, 2,
// 3 … and reads them back as that text. ID_SERIE on a line is ours: the write-off of a return names the
// unit of each line there.

#include "Column.h"

#include <QList>

namespace MovimientosCampos {

// Master: ID_MASTERMOVIMIENTO, TIPO, ID_CONCEPTO, ID_USUARIO, REFERENCIA, FECHA, OBSERVACION, MONTO.
const QList<Column>& master();
// Lines: ID_DETALLEMOV, PARTIDA, ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CANTIDAD, COSTO,
// SUBTOTAL, EXISTENCIAS, SERIE, ID_IMAGEN, ID_SERIE.
const QList<Column>& detalle();
// Units: ID_SERIE, ID_HERRAMIENTA, PARTIDA, SERIE_DESC, Ubicacion, SELECCION, ID_DETALLEMOV,
// NOMBRE_EMPLEADO, ID_EMPLEADO.
const QList<Column>& series();

// Defined size of a serial number (SeriesHerramienta.SERIE_DESC) and of a reference.
constexpr int LargoSerie = 30;
constexpr int LargoReferencia = 100;

} // namespace MovimientosCampos
