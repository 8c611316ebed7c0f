#include "MovementsScreens.h"

#include "ScreenRegistry.h"

void registerMovementsScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens); // no screen of this folder yet
}
