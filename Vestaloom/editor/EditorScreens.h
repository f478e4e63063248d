// Registers the item editor in the application's screen factories.
#pragma once

class ScreenFactories;

void registerEditorScreens(ScreenFactories& factories);
