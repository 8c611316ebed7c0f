#include "CatalogsScreens.h"

#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "Ui.h"
#include "frmCatHerramienta.h"
#include "frmQryHerr.h"

void registerCatalogsScreens(ScreenRegistry& screens)
{
    screens.addListScreen(1, [](const ScreenContext& c) { return new frmCatHerramienta(c); });
    screens.addDialog<ToolChooserRequest>([](ToolChooserRequest& r) {
        frmQryHerr chooser(r.context, r.herramientas);
        r.context.ui.exec(chooser);
        r.idHerramienta = chooser.Cancel ? -1 : chooser.ID_HERRAMIENTA;
    });
}
