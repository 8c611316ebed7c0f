/*
 * Adds each modal screen of the configuration folder to the registry under its screen number;
 * number 24 opens the user editor through abrePropia instead of abre.
 */
#include "ConfigScreens.h"

#include "ScreenRegistry.h"
#include "frmCfgGeneral.h"
#include "frmExportaCsv.h"
#include "frmImportaCsv.h"
#include "frmRespaldo.h"
#include "frmUsuarioEditor.h"
#include "frmUsuarios.h"

void registerConfigScreens(ScreenRegistry& screens)
{
    screens.addModalScreen(5, &frmCfgGeneral::abre);
    screens.addModalScreen(20, &frmUsuarios::abre);
    screens.addModalScreen(21, &frmRespaldo::abre);
    screens.addModalScreen(22, &frmImportaCsv::abre);
    screens.addModalScreen(23, &frmExportaCsv::abre);
    screens.addModalScreen(24, &frmUsuarioEditor::abrePropia);
}
