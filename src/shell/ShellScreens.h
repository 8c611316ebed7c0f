#pragma once
// registerAllScreens: fills the screen registry with every subsystem's screens, one registration call per
// subsystem. The shell is the one place that knows them all; a subsystem adds its screens in its own
// registration function, never here.

class ScreenRegistry;

void registerAllScreens(ScreenRegistry& screens);
