// The configuration screens are the modal modules of the main window, and only an administrator opens
// them once there are users.
#include "ConfigScreens.h"
#include "ModuleTable.h"
#include "ScreenRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigModulos, EveryScreenIsAnAdministratorsModalModule)
{
    ScreenRegistry screens;
    registerConfigScreens(screens);
    for (const int module : {5, 20, 21, 22, 23}) {
        EXPECT_TRUE(screens.hasModalScreen(module)) << module;
        const ModuleDef* def = ModuleTable::find(module);
        ASSERT_TRUE(def) << module;
        EXPECT_TRUE(def->modal) << module;
        EXPECT_TRUE(ModuleTable::needsAdministrator(module)) << module;
    }
    for (const int module : {1, 2, 3, 8, 9, 13, 15, 16})
        EXPECT_FALSE(ModuleTable::needsAdministrator(module)) << module;
    // Every user changes his own password.
    EXPECT_TRUE(screens.hasModalScreen(24));
    EXPECT_FALSE(ModuleTable::needsAdministrator(24));
    EXPECT_EQ(ModuleTable::find(24)->rightGroup, 0);
}

} // namespace
