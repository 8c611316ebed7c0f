#include "ConfigScreens.h"

#include "ScreenRegistry.h"

void registerConfigScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens); // no screen of this folder yet
}
