#pragma once
// clsSrvExistencias: stock of the tools, in general (store, custody, total, valued at unit cost) and by
// employee (what each employee holds).
//
// Both lists are reads of the figures the library keeps (CatHerramientas.EXISTENCIAS_ALMACEN and
// EXISTENCIAS_RESGUARDO, ExistenciasEmpleado.BALANCE), never re-aggregations of documents. Both carry the
// same columns, so one grid serves both kinds: ID_HERRAMIENTA, ID_EMPLEADO, UBICACION, CLAVE_HERRAMIENTA,
// DESCRIPCION, UNIDAD, SERIE, BALANCE, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO, EXISTENCIAS_TOTALES,
// PRECIO, MONTO. In general UBICACION, ID_EMPLEADO and BALANCE are NULL and MONTO is total × PRECIO; by
// employee UBICACION is the employee's name, ID_EMPLEADO is the location the serial number screen is
// given, and MONTO is BALANCE × PRECIO. MONTO is rounded to four decimals, half away from zero, and the
// total is the exact sum of the rows' MONTO.
//
// Costs: in one transaction, a read of the few units (whose names the rows share), a count for the room
// the rows need, and one statement over the tools (general) or the holdings above zero (by employee, by
// a partial index), on keys.

#include "Database.h"
#include "Decimal4.h"
#include "RecordSet.h"

#include <QString>

class SqlFieldMap;

// What a stock query answers: the rows and the total of their MONTO.
struct ResultadoExistencias
{
    RecordSet existencias;
    Decimal4 montoTotal;
};

class clsSrvExistencias
{
public:
    explicit clsSrvExistencias(Database& db);

    // Every tool, by key, that satisfies `filtro` (a condition on fields(); empty for all).
    ResultadoExistencias ObtenExistencias(const QString& filtro);
    // One row per employee and tool held (BALANCE above 0), by employee name and tool key.
    ResultadoExistencias ObtenExistenciasEmpleado(const QString& filtro);

    // The fields a condition on kind `tipo` (1 general, 2 by employee) may name: the columns above that
    // the kind fills, and CatHerramientas.DESCRIPCION and friends.
    static const SqlFieldMap& fields(int tipo, Backend backend);

private:
    ResultadoExistencias consulta(int tipo, const QString& filtro);

    Database& m_db;
};
