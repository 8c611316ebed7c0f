#pragma once
// ToolChooserRequest: opens the tool chooser (frmQryHerr) over the caller's tools.
//
// In: the caller's rows (ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION), whose order and current row are
// as they were when the chooser closes. Out: idHerramienta, the tool chosen, or -1 when the user cancelled.

#include "ScreenContext.h"

#include <QtGlobal>

class RecordSet;

struct ToolChooserRequest
{
    static constexpr int Caption = 2658;

    const ScreenContext& context;
    RecordSet& herramientas;

    qint64 idHerramienta = -1; // out
};
