#pragma once
// registerMovementsScreens: the screens of src/movements in the screen registry (ScreenRegistry.h says how).
// A new screen of this folder adds its one line here.

class ScreenRegistry;

void registerMovementsScreens(ScreenRegistry& screens);
