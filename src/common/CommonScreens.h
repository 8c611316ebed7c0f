#pragma once
// The dialogs of common/ that other subsystems open through a request: the notes dialog.

class ScreenRegistry;

void registerCommonScreens(ScreenRegistry& screens);
