/*
 * Starts the GUI test app, then the back end, migrating unless skipped; context() hands the
 * list-screen fixture's parts to screens.
 */
#include "ConfigFixture.h"

#include "GuiTestApp.h"

void ConfigFixture::SetUp()
{
    guiTestApp();
    BackendTest::SetUp();
    if (IsSkipped()) return;
    migrate();
}

ScreenContext ConfigFixture::context()
{
    return ScreenContext{f.state,     db(),      *f.settings, *f.messages, f.ui,
                         *f.permisos, f.screens, f.host,      nullptr};
}
