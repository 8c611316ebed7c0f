// Every subsystem registers its screens into the one registry of the program without clashing, and each
// registered module is one of the module table's.
#include "ShellScreens.h"
#include "ModuleTable.h"
#include "ScreenRegistry.h"
#include "ToolChooserRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellScreens, EverySubsystemRegistersWithoutClashes)
{
    ScreenRegistry screens;
    ASSERT_NO_THROW(registerAllScreens(screens));
    EXPECT_TRUE(screens.hasListScreen(1));
    EXPECT_TRUE(screens.hasDialog<ToolChooserRequest>());
    for (int module = 0; module < 100; ++module) {
        const ModuleDef* def = ModuleTable::find(module);
        if (screens.hasListScreen(module)) {
            EXPECT_TRUE(def && !def->modal) << module;
        }
        if (screens.hasModalScreen(module)) {
            EXPECT_TRUE(def && def->modal) << module;
        }
    }
}

} // namespace
