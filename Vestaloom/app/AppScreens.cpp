#include "app/AppScreens.h"

#include "LivretScreens.h"
#include "dashboards/DashboardScreens.h"
#include "detail/DetailScreens.h"
#include "editor/EditorScreens.h"
#include "integrations/DesktopServiceFollowUps.h"
#include "mainwindow/MainWindowScreens.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceScreens.h"
#include "settings/SettingsScreens.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

#include <QTimer>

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

    // The launch pass ends with the widget's snapshot. The home dashboard's reading of the park
    // follows from the event loop, so that the first "Accueil" finds its figures and order ready.
    if (ScreenFactories::FollowUp snapshot = factories.refreshWidgetSnapshot)
        factories.refreshWidgetSnapshot = [snapshot](AppServices& services) {
            snapshot(services);
            if (services.context)
                QTimer::singleShot(0, services.context, [&services] { prepareHomeDashboard(services); });
        };
}
