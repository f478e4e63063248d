// Registers the main window's root view with the shell.
#pragma once

class ScreenFactories;

void registerMainWindowScreens(ScreenFactories& factories);
