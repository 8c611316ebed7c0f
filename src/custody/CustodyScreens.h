#pragma once
// registerCustodyScreens: the screens of src/custody in the screen registry (ScreenRegistry.h says how). A
// new screen of this folder adds its one line here.

class ScreenRegistry;

void registerCustodyScreens(ScreenRegistry& screens);
