// The shell's screens: the main window, its start-up error, the settings and About windows.
#include "app-screens/ScreenCatalog.h"
#include "app/AboutView.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "defaults/UserDefaults.h"
#include "shell/AppServices.h"

VESTALOOM_SCREEN("main-window", QSize(1280, 780),
    [](AppServices& services) -> QWidget* { return new MainWindow(services, QStringLiteral("main-1")); });
// The default is written before the window is built, so the window starts with the tour not
// completed. The fixture's defaults are new for each drawing, so the plain main window is
// unaffected.
VESTALOOM_SCREEN("main-window-tour", QSize(1280, 780), [](AppServices& services) -> QWidget* {
    services.defaults->set(QStringLiteral("tourCompleted"), false);
    return new MainWindow(services, QStringLiteral("main-1"));
});
// Registered without the macro, which cannot pass the last field: false asks for services without
// a store.
static const bool startupError = ScreenCatalog::add({ QStringLiteral("startup-error"), QSize(1280, 780),
    [](AppServices& services) -> QWidget* { return new MainWindow(services, QStringLiteral("main-1")); }, false });
VESTALOOM_SCREEN(
    "settings-window", QSize(900, 600), [](AppServices& services) -> QWidget* { return new SettingsWindow(services); });
// The empty size leaves the window at its own size hint.
VESTALOOM_SCREEN("about", QSize(), [](AppServices&) -> QWidget* { return new AboutWindow; });
