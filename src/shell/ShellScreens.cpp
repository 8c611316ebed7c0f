#include "ShellScreens.h"

#include "CatalogsScreens.h"
#include "CommonScreens.h"
#include "ConfigScreens.h"
#include "CustodyScreens.h"
#include "ImagesScreens.h"
#include "MovementsScreens.h"

void registerAllScreens(ScreenRegistry& screens)
{
    registerCommonScreens(screens);
    registerImagesScreens(screens);
    registerCatalogsScreens(screens);
    registerMovementsScreens(screens);
    registerCustodyScreens(screens);
    registerConfigScreens(screens);
}
