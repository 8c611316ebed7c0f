// The folder's screens register into a registry of their own without clashing with the other subsystems'.
#include "MovementsScreens.h"
#include "ScreenRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(MovementsScreens, RegisterWithoutClashes)
{
    ScreenRegistry screens;
    EXPECT_NO_THROW(registerMovementsScreens(screens));
}

} // namespace
