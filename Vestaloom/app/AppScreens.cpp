/*
 * Passes one ScreenFactories through each folder's registration in turn; the shell's constructor
 * calls it before any main window exists, then ends the program through qFatal if a screen is
 * still unregistered, so dropping a needed line shows at start-up.
 */
#include "app/AppScreens.h"

#include "LivretScreens.h"
#include "dashboards/DashboardScreens.h"
#include "detail/DetailScreens.h"
#include "editor/EditorScreens.h"
#include "integrations/DesktopServiceFollowUps.h"
#include "mainwindow/MainWindowScreens.h"
#include "reference/ReferenceScreens.h"
#include "settings/SettingsScreens.h"
#include "shell/ScreenFactories.h"

// One include and one line per folder, e.g.
//   #include "mainwindow/MainWindowScreens.h"   …   registerMainWindowScreens(factories);

void registerAppScreens(ScreenFactories& factories)
{
    registerDashboardScreens(factories);
    registerDesktopServiceFollowUps(factories);
    registerDetailScreens(factories);
    registerEditorScreens(factories);
    registerLivretScreens(factories);
    registerMainWindowScreens(factories);
    registerReferenceScreens(factories);
    registerSettingsScreens(factories);
}
