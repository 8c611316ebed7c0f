#pragma once
// clsSrvHistoria: the history of an employee or of a tool: the custody and return lines that name it.
//
// A history line: DOCUMENTO (the number of its custody or return document), FECHA, TIPO (1 custody line,
// 2 return line), NOMBRE (employee), CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CANTIDAD_RESGUARDO (custody
// lines), CANTIDAD_DEVOLUCION (return lines), CANTIDAD (whichever of the two applies), SERIE (the unit's
// serial number), ESTATUS (the status of the line's document: 1 to 3 for custody, 4 for a return),
// ESTADO_DEVOLUCION (return lines), and the keys ID_EMPLEADO, ID_HERRAMIENTA, ID_SERIE, ID_DETALLERESG.
// A custody line of a serial-numbered tool gives one line per unit handed over. Cancelled documents are
// left out. Lines come by date, custody before return on the same date, then by number and line.
//
// Costs: one statement over the employee's documents (by its index) or the tool's lines (by theirs).

#include "Database.h"
#include "RecordSet.h"

class clsSrvHistoria
{
public:
    explicit clsSrvHistoria(Database& db);

    RecordSet ObtenHistoriaEmpleado(qint64 idEmpleado);
    RecordSet ObtenHistoriaHerramienta(qint64 idHerramienta);

private:
    Database& m_db;
};
