#pragma once
// registerCatalogsScreens: the catalogue screens in the screen registry — the tool list (module 1) and the
// tool chooser that other subsystems open. A new catalogue screen adds its one line here.

class ScreenRegistry;

void registerCatalogsScreens(ScreenRegistry& screens);
