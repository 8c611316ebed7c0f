/*
 * Registers the custody screens: list screen 9 is built as frmResguardoMain, and each request type
 * gets a dialog handler that passes the request to its form's abre.
 */
#include "CustodyScreens.h"

#include "CustodyByToolRequest.h"
#include "CustodyRequests.h"
#include "ScreenRegistry.h"
#include "frmConsResgPorProducto.h"
#include "frmResgDev.h"
#include "frmResgHerr.h"
#include "frmResguardoMain.h"

void registerCustodyScreens(ScreenRegistry& screens)
{
    screens.addListScreen(9, [](const ScreenContext& c) { return new frmResguardoMain(c); });
    screens.addDialog<CustodyCaptureRequest>([](CustodyCaptureRequest& r) { frmResgHerr::abre(r); });
    screens.addDialog<ReturnCaptureRequest>([](ReturnCaptureRequest& r) { frmResgDev::abre(r); });
    screens.addDialog<CustodyByToolRequest>(&frmConsResgPorProducto::abre);
}
