#include "dashboards/DashboardScreens.h"

#include "dashboards/DashboardInspectorModel.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DeviceListPrinting.h"
#include "dashboards/HomeDashboardModel.h"
#include "dashboards/HomeDashboardView.h"
#include "dashboards/InsightDashboardView.h"
#include "dashboards/KeptPage.h"
#include "dashboards/RepairCaseDetailView.h"
#include "dashboards/RepairCaseEditorView.h"
#include "dashboards/RepairsDashboardView.h"
#include "models/MainWindowState.h"
#include "shell/ScreenFactories.h"

#include <QTimer>

namespace
{
const QString homeKey = QStringLiteral("dashboard");

auto makeHome(AppServices& services, MainWindowState& state)
{
    return [&services, &state] { return new HomeDashboardView(services, state); };
}
} // namespace

void registerDashboardScreens(ScreenFactories& factories)
{
    // What the first "Accueil" shows: the park's figures and order (on a worker), the chart rows,
    // the recent items and the points of attention; then, from them and in a later turn of the
    // event loop, the window's page, kept out of sight in its content column until visited.
    factories.prepareFirstVisits.append([](AppServices& services, MainWindowState& state, QWidget* column) {
        HomeDashboardModel::prepare(services);
        DashboardInspectorModel::prepare(services);
        QTimer::singleShot(0, column,
            [&services, &state, column] { KeptPageHost::prepare(state, homeKey, column, makeHome(services, state)); });
    });
    factories.contentColumns.insert(
        homeKey, [](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
            // Its charts are dear to build: the window keeps the page between visits.
            return KeptPageHost::show(*state, homeKey, parent, makeHome(services, *state));
        });
    factories.contentColumns.insert(QStringLiteral("dashboard-inspector"),
        [](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
            return new DashboardInspectorView(services, *state, parent);
        });
    factories.contentColumns.insert(
        QStringLiteral("repairs"), [](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
            return new RepairsDashboardView(services, *state, parent);
        });
    factories.contentColumns.insert(QStringLiteral("repair-detail"),
        [](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
            const auto id = state->browsed(MainWindowState::Browsed::repairCase);
            return new RepairCaseDetailView(services, state, id.value_or(QUuid()), parent);
        });
    factories.repairCaseEditor
        = [](AppServices& services, QWidget* parent, std::optional<QUuid>, std::optional<QUuid> itemId) -> QDialog* {
        return new RepairCaseEditorView(services, itemId, parent);
    };
    factories.printDeviceList = &DeviceListPrinting::print;
    using K = InsightDashboardView::Kind;
    for (const auto& [key, kind] : { std::pair { "vulnerabilities", K::vulnerabilities },
             std::pair { "timeline", K::timeline }, std::pair { "budget", K::budget } })
        factories.contentColumns.insert(QString::fromLatin1(key),
            [kind](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
                return new InsightDashboardView(services, *state, kind, parent);
            });
}
