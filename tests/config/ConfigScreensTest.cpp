// The folder's screens register into a registry of their own without clashing with the other subsystems'.
#include "ConfigScreens.h"
#include "ScreenRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigScreens, RegisterWithoutClashes)
{
    ScreenRegistry screens;
    EXPECT_NO_THROW(registerConfigScreens(screens));
}

} // namespace
