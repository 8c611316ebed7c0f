/*
 * Builds, for each back end, a migrated database under the movements screens with scripted
 * dialogs. SetUp runs the base setup, stops if the back end is skipped, and only then starts the
 * GUI app, migrates, creates the screen fixture and stock fixture, and registers dialog handlers
 * that record into `dialogos`. TearDown releases the stock fixture, checks the scripted Ui, then
 * tears the base down. `context()` hands screens a ScreenContext over these parts, so it is only
 * usable between SetUp and TearDown.
 */
#include "MovimientosFixture.h"

#include "GuiTestApp.h"
#include "ImageViewerRequest.h"
#include "MovementsScreens.h"
#include "ToolChooserRequest.h"
#include "ToolEditorRequest.h"

void MovimientosFixture::SetUp()
{
    BackendTest::SetUp();
    // A skipped back end has no usable database, so nothing after this line may run.
    if (IsSkipped()) return;
    guiTestApp();
    migrate();
    f = std::make_unique<ListScreenFixture>();
    f->state.today = QDate::currentDate();
    f->state.userId = -1;
    m_stock = std::make_unique<StockFixture>(db());
    registerMovementsScreens(f->screens);
    // The chooser handler records how many tools were offered and answers with
    // `dialogos.eleccion`, so tests set that before the screen opens the chooser.
    f->screens.addDialog<ToolChooserRequest>([this](ToolChooserRequest& r) {
        dialogos.elegidas.append(r.herramientas.recordCount());
        r.idHerramienta = dialogos.eleccion;
    });
    f->screens.addDialog<ImageViewerRequest>(
        [this](ImageViewerRequest& r) { dialogos.imagenes.append(r.idImagen); });
    f->screens.addDialog<ToolEditorRequest>([this](ToolEditorRequest& r) {
        // A positive `altaNueva` reports a change and that id; the default -1 reports no change,
        // as a cancelled editor.
        r.uvoCambios = dialogos.altaNueva > 0;
        r.idActivo = dialogos.altaNueva;
    });
}

void MovimientosFixture::TearDown()
{
    // The stock fixture is built over `db()`, so it goes first, while BackendTest's database is
    // still up.
    m_stock.reset();
    if (f) f->ui.verify();
    f.reset();
    BackendTest::TearDown();
}

ScreenContext MovimientosFixture::context()
{
    return ScreenContext{f->state,     db(),       *f->settings, *f->messages, f->ui,
                         *f->permisos, f->screens, f->host,      nullptr};
}
