#pragma once
// PackageChooserRequest: opens the package chooser (frmSelecPaquete), from which the custody editor takes a
// whole package of tools.
//
// Out: cancelado, true when the user closed it without choosing, and idPaquete, the package chosen.

#include "ScreenContext.h"

#include <QtGlobal>

struct PackageChooserRequest
{
    static constexpr int Caption = 2654;

    const ScreenContext& context;

    bool cancelado = true; // out
    qint64 idPaquete = -1; // out
};
