/*
 * Registers the catalogue screens with the registry: list screens by module number and a dialog
 * handler for each request type, so other subsystems open them through a request.
 */
#include "CatalogsScreens.h"

#include "EmployeeEditorRequest.h"
#include "ImageCatalogRequest.h"
#include "ImageViewerRequest.h"
#include "PackageChooserRequest.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"
#include "Ui.h"
#include "frmCatEmpleados.h"
#include "frmCatHerramienta.h"
#include "frmCatalogosAux.h"
#include "frmControlImagenes.h"
#include "frmMovEmpleados.h"
#include "frmQryHerr.h"
#include "frmSelecPaquete.h"
#include "frmVisorImagenReal.h"

void registerCatalogsScreens(ScreenRegistry& screens)
{
    // Module numbers 1, 2 and 3 are the keys the registry uses to build the tool, employee and
    // auxiliary catalogue lists.
    screens.addListScreen(1, [](const ScreenContext& c) { return new frmCatHerramienta(c); });
    screens.addListScreen(2, [](const ScreenContext& c) { return new frmCatEmpleados(c); });
    screens.addListScreen(3, [](const ScreenContext& c) { return new frmCatalogosAux(c); });
    screens.addDialog<EmployeeEditorRequest>(&frmMovEmpleados::abre);
    screens.addDialog<PackageChooserRequest>(&frmSelecPaquete::abre);
    screens.addDialog<ImageCatalogRequest>(&frmControlImagenes::abre);
    screens.addDialog<ImageViewerRequest>(&frmVisorImagenReal::abre);
    // The tool chooser runs modally here and answers through its request: the chosen tool's id, or
    // -1 when the user cancelled.
    screens.addDialog<ToolChooserRequest>([](ToolChooserRequest& r) {
        frmQryHerr chooser(r.context, r.herramientas);
        r.context.ui.exec(chooser);
        r.idHerramienta = chooser.Cancel ? -1 : chooser.ID_HERRAMIENTA;
    });
}
