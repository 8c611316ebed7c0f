#pragma once
// SeriesRequest: opens the serial number screen of one tool (frmSeriesIniciales) in one of its processes.
//
// In: the process, the tool and, by process, the employee (7), the saved movement line (4), the caller's
// series rows (1, 2, 5, 6, 9: one row per unit with SERIE_DESC, and for a choice SELECCION) and the number
// of units to choose (5, 6). The screen writes what is typed or chosen into the caller's rows, which the
// caller owns and keeps. A choice may carry a short note per unit (by ID_SERIE), shown in a column of its
// own under `tituloNotas`: the custody editor shows the state each unit last came back in. Out:
// hayCambios, true when the user changed a serial number or the choice.

#include "Decimal4.h"
#include "ScreenContext.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

class RecordSet;

struct SeriesRequest
{
    static constexpr int Caption = 2651;
    enum Proceso
    {
        Entrada = 1,             // type the units an entry brings in
        EditorAlta = 2,          // type the numbers in the tool editor
        ConsultaHerramienta = 3, // view every unit of the tool
        ConsultaPartida = 4,     // view the units of a saved movement line
        Salida = 5,              // choose the units an exit takes out
        Resguardo = 6,           // choose the units a custody document lends
        ConsultaEmpleado = 7,    // view the units of the tool an employee holds
        EditorCaptura = 9,       // type the initial numbers in the tool editor
    };

    const ScreenContext& context;
    int proceso = ConsultaHerramienta;
    qint64 idHerramienta = -1;
    qint64 idEmpleado = -1;      // process 7
    qint64 idDetalleMovim = -1;  // process 4
    RecordSet* series = nullptr; // the caller's rows (processes 1, 2, 5, 6, 9)
    Decimal4 cantidad{};         // units to choose (processes 5, 6)
    QString tituloNotas{};       // the notes column's heading; no notes, no column
    QHash<qint64, QString> notas{};

    bool hayCambios = false; // out
};
