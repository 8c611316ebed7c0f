#pragma once
// EmployeeEditorRequest: opens the employee editor (frmMovEmpleados) to add, change or look at one
// employee.
//
// In: the process (0 add, 1 change, 3 query), the employee's ID_EMPLEADO (change, query), for an add the
// name the caller proposes (what the user typed where the employee was not found) and, for the query only,
// the list's record set that its previous and next buttons walk. Out: uvoCambios, true when at
// least one save succeeded, and idActivo, the employee to select afterwards (the new one after an add).

#include "ScreenContext.h"

#include <QString>
#include <QtGlobal>

class RecordSet;

struct EmployeeEditorRequest
{
    static constexpr int Caption = 2653;
    enum Proceso
    {
        Agregar = 0,
        Modificar = 1,
        Consultar = 3
    };

    const ScreenContext& context;
    int proceso = Agregar;
    qint64 idActivo = -1;       // in and out
    RecordSet* lista = nullptr; // query mode: the rows the editor steps through
    QString nombrePropuesto{};  // add mode: the name the editor starts with

    bool uvoCambios = false; // out
};
