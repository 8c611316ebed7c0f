// The folder's screens register into a registry of their own without clashing with the other subsystems'.
#include "CustodyScreens.h"
#include "ScreenRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(CustodyScreens, RegisterWithoutClashes)
{
    ScreenRegistry screens;
    EXPECT_NO_THROW(registerCustodyScreens(screens));
}

} // namespace
