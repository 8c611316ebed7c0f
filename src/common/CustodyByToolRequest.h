#pragma once
// CustodyByToolRequest: opens the custody query of one tool (who holds it), as the stock query does.
//
// In: the caller's tool rows, which the screen's previous and next buttons walk (ID_HERRAMIENTA,
// CLAVE_HERRAMIENTA, Descripcion, UNIDAD, EXISTENCIAS_RESGUARDO), positioned on the tool to show. The
// screen moves the caller's current row; nothing else comes back.

#include "ScreenContext.h"

class RecordSet;

struct CustodyByToolRequest
{
    static constexpr int Caption = 2659;

    const ScreenContext& context;
    RecordSet& herramientas;
};
