#pragma once
// registerConfigScreens: the screens of src/config in the screen registry (ScreenRegistry.h says how). A new
// screen of this folder adds its one line here.

class ScreenRegistry;

void registerConfigScreens(ScreenRegistry& screens);
