#pragma once
// VerificadorExistencias: recomputes every stock figure and every unit's place from the documents and
// reports where the database says otherwise.
//
// The documents are the truth; the figures the library keeps beside them (for speed) must agree:
// - per tool: store = entries − exits − lent + returned, custody = lent − returned;
// - per employee and tool: held (ExistenciasEmpleado.BALANCE) = lent to that employee − returned from
//   the custody lines of that employee;
// - per custody line: CANTIDAD_DEVUELTA = what its standing return lines brought back; per standing
//   custody document: ESTATUS 1 (nothing back), 2 (some) or 3 (all);
// - per unit: with the employee of the one standing custody line that lent it and got no standing
//   return of it; else gone when a standing exit took it out; else in the store when its tool is
//   tracked, and retired (gone) when it is not: a unit "in store" on an untracked tool is reported. A tool
//   tracked by serial number has as many units in the store as its stock in store, and as many with each
//   employee as that employee holds;
// - per movement document: each SUBTOTAL = COSTO × CANTIDAD and MONTO = the sum of its subtotals;
// - no standing document is dated after today (FechasDocumento): such a date, from a crib made before the
//   rule or a clock that was ahead, is listed so it can be corrected.
// Cancelled documents (and the lines of cancelled returns) count for nothing. Nothing is written.
//
// Costs: a dozen aggregate statements, each one pass over a document table; fine after every step of a
// test, and a few seconds on a database of years.

#include "Database.h"

#include <QStringList>

class VerificadorExistencias
{
public:
    explicit VerificadorExistencias(Database& db);

    // One Spanish line per difference found, in a stable order; empty when everything agrees.
    QStringList VerificaExistencias();

private:
    void herramientas(QStringList& diferencias);
    void tenencias(QStringList& diferencias);
    void resguardos(QStringList& diferencias);
    void unidades(QStringList& diferencias);
    void montos(QStringList& diferencias);
    void fechas(QStringList& diferencias);

    Database& m_db;
};
