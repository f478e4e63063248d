// The settings folder's screens as the shell's seams: the settings content and the two sheets.
#pragma once

class ScreenFactories;

void registerSettingsScreens(ScreenFactories& factories);
