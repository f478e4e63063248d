// Registers the dashboards, the repair screens and the printed list in the application's screen factories.
#pragma once

class ScreenFactories;

void registerDashboardScreens(ScreenFactories& factories);
