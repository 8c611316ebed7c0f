#include "CustodyScreens.h"

#include "ScreenRegistry.h"

void registerCustodyScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens); // no screen of this folder yet
}
