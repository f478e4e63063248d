#include "app/AppScreens.h"

#include "LivretScreens.h"
#include "app/MainWindow.h"
#include "dashboards/DashboardScreens.h"
#include "detail/DetailScreens.h"
#include "editor/EditorScreens.h"
#include "integrations/DesktopServiceFollowUps.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/MainWindowScreens.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceScreens.h"
#include "settings/SettingsScreens.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

#include <QApplication>
#include <QTimer>

namespace
{
// The park's figures and rows first, then each main window's home page from them, in two turns
// of the event loop so that neither holds the window long.
void prepareHomeAhead(AppServices& services)
{
    prepareHomeDashboard(services);
    QTimer::singleShot(0, services.context, [&services] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* content = qobject_cast<MainWindow*>(window) ? window->findChild<ContentView*>() : nullptr;
            QWidget* column = content ? content->findChild<QWidget*>(MainWindowIds::contentColumn) : nullptr;
            if (column)
                prepareHomePage(services, content->model().state(), column);
        }
    });
}
} // namespace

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

    // The launch pass ends with the widget's snapshot. The home dashboard's reading of the park and
    // its page follow from the event loop, so that the first "Accueil" finds them ready.
    if (ScreenFactories::FollowUp snapshot = factories.refreshWidgetSnapshot)
        factories.refreshWidgetSnapshot = [snapshot](AppServices& services) {
            snapshot(services);
            if (services.context)
                QTimer::singleShot(0, services.context, [&services] { prepareHomeAhead(services); });
        };
}
