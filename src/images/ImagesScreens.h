#pragma once
// registerImagesScreens: the screens of src/images in the screen registry (ScreenRegistry.h says how). A new
// screen of this folder adds its one line here.

class ScreenRegistry;

void registerImagesScreens(ScreenRegistry& screens);
