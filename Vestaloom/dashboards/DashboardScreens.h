// Registers the dashboards, the repair screens and the printed list in the application's screen factories.
#pragma once

class MainWindowState;
class QWidget;
class ScreenFactories;
struct AppServices;

void registerDashboardScreens(ScreenFactories& factories);

// Works out ahead what the first "Accueil" shows: the park's figures and order (on a worker), the
// chart rows, the recent items and the points of attention.
void prepareHomeDashboard(AppServices& services);
// Builds ahead the window's "Accueil" page, kept out of sight in its content column until visited.
void prepareHomePage(AppServices& services, MainWindowState& state, QWidget* column);
