#include "ImagesScreens.h"

#include "ScreenRegistry.h"

void registerImagesScreens(ScreenRegistry& screens)
{
    Q_UNUSED(screens); // no screen of this folder yet
}
