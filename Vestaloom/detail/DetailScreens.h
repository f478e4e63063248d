// Registers the item detail page in the application's screen factories.
#pragma once

class ScreenFactories;

void registerDetailScreens(ScreenFactories& factories);
