#pragma once
// registerCatalogsScreens: the catalogue screens in the screen registry — the tool, employee and auxiliary
// catalogue lists (modules 1, 2, 3) and the dialogs that other subsystems open: tool chooser, employee
// editor, package chooser, image catalogue and image viewer. A new catalogue screen adds its one line here.

class ScreenRegistry;

void registerCatalogsScreens(ScreenRegistry& screens);
