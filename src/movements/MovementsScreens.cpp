/*
 * Registers the movement list screens under their screen numbers and the initial-series dialog for
 * SeriesRequest. Each factory builds its screen from the ScreenContext it is given.
 */
#include "MovementsScreens.h"

#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "frmExistHerr.h"
#include "frmHistHerr.h"
#include "frmPrincipalMovim.h"
#include "frmSeriesIniciales.h"

void registerMovementsScreens(ScreenRegistry& screens)
{
    screens.addListScreen(8, [](const ScreenContext& c) { return new frmPrincipalMovim(c); });
    screens.addListScreen(13, [](const ScreenContext& c) { return new frmHistHerr(c); });
    // Both existence screens use one class, told apart only by the mode passed to its constructor.
    screens.addListScreen(15,
                          [](const ScreenContext& c) { return new frmExistHerr(c, frmExistHerr::General); });
    screens.addListScreen(
        16, [](const ScreenContext& c) { return new frmExistHerr(c, frmExistHerr::PorEmpleado); });
    screens.addDialog<SeriesRequest>([](SeriesRequest& r) { frmSeriesIniciales::abre(r); });
}
