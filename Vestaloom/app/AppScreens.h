// AppScreens: the one place where every folder registers its screens with the shell.
#pragma once

class ScreenFactories;

// Calls each folder's registerXxx(ScreenFactories&), in AppScreens.cpp. A folder adds its one
// line there (and its header include); nothing else in the shell changes.
void registerAppScreens(ScreenFactories& factories);
