#pragma once
// The numbers people see on documents: one gap-free series per kind of document (FoliosDocumento:
// 'ENTRADA', 'SALIDA', 'RESGUARDO', 'DEVOLUCION').

#include "Database.h"

#include <QString>

// The next number of series `clase`, written in the caller's transaction. The update takes the series'
// row lock until that transaction ends, so two workstations saving at once get consecutive numbers and a
// rolled-back save gives its number back: call it last in a save.
qint64 siguienteFolio(Database& db, const QString& clase);
