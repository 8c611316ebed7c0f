#include "CustodyScreens.h"

#include "CustodyRequests.h"
#include "ScreenRegistry.h"
#include "frmResgDev.h"
#include "frmResgHerr.h"

void registerCustodyScreens(ScreenRegistry& screens)
{
    screens.addDialog<CustodyCaptureRequest>([](CustodyCaptureRequest& r) { frmResgHerr::abre(r); });
    screens.addDialog<ReturnCaptureRequest>([](ReturnCaptureRequest& r) { frmResgDev::abre(r); });
}
