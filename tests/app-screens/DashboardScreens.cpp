// The dashboards and the repair screens over the demonstration household.
#include "app-screens/ScreenCatalog.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DashboardSelection.h"
#include "dashboards/HomeDashboardModel.h"
#include "dashboards/HomeDashboardView.h"
#include "dashboards/InsightDashboardView.h"
#include "dashboards/RepairCaseDetailModel.h"
#include "dashboards/RepairCaseDetailView.h"
#include "dashboards/RepairCaseEditorView.h"
#include "dashboards/RepairsDashboardView.h"
#include "model/RepairCase.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

namespace
{
// The window's state, owned by the screen it is made for.
template <class View, class... Args> QWidget* withState(AppServices& services, Args... args)
{
    auto* state = new MainWindowState;
    View* view;
    // This view takes the state by pointer and the others by reference, so the call is chosen at
    // compile time.
    if constexpr (std::is_same_v<View, RepairCaseDetailView>)
        view = new View(services, state, args...);
    else
        view = new View(services, *state, args...);
    // The view needs the state in its constructor, so the parent can be set only afterwards. Qt
    // deletes children in the base destructor, after the view's own destructor has run, so the
    // state outlives the view's use of it.
    state->setParent(view);
    return view;
}
} // namespace

VESTALOOM_SCREEN(
    "dashboard-home", QSize(760, 1100), [](AppServices& services) { return withState<HomeDashboardView>(services); });
VESTALOOM_SCREEN("dashboard-home-narrow", QSize(460, 900),
    [](AppServices& services) { return withState<HomeDashboardView>(services); });
VESTALOOM_SCREEN("dashboard-home-selected", QSize(760, 1100), [](AppServices& services) {
    // The cast back is valid because withState creates exactly the type it is given.
    auto* view = static_cast<HomeDashboardView*>(withState<HomeDashboardView>(services));
    view->model().select(DashboardSelection::expirationWindow(90));
    return view;
});
VESTALOOM_SCREEN("dashboard-inspector", QSize(420, 700),
    [](AppServices& services) { return withState<DashboardInspectorView>(services); });
// Built by hand because the selection has to be in the state before the inspector is constructed;
// withState would create both in one go.
VESTALOOM_SCREEN("dashboard-inspector-all", QSize(420, 700), [](AppServices& services) {
    auto* state = new MainWindowState;
    state->setDashboardSelection(DashboardSelections::toVariant(DashboardSelection::all()));
    auto* view = new DashboardInspectorView(services, *state);
    state->setParent(view);
    return view;
});
VESTALOOM_SCREEN("dashboard-vulnerabilities", QSize(460, 600), [](AppServices& services) {
    return withState<InsightDashboardView>(services, InsightDashboardView::Kind::vulnerabilities);
});
VESTALOOM_SCREEN("dashboard-timeline", QSize(460, 900), [](AppServices& services) {
    return withState<InsightDashboardView>(services, InsightDashboardView::Kind::timeline);
});
VESTALOOM_SCREEN("dashboard-budget", QSize(460, 800), [](AppServices& services) {
    return withState<InsightDashboardView>(services, InsightDashboardView::Kind::budget);
});
VESTALOOM_SCREEN("repairs-dashboard", QSize(520, 640),
    [](AppServices& services) { return withState<RepairsDashboardView>(services); });
VESTALOOM_SCREEN("repair-case-detail", QSize(520, 900), [](AppServices& services) -> QWidget* {
    const auto cases = services.context->fetch<RepairCase>();
    // front() must not be called on an empty list, so without any repair case the view gets a null
    // id.
    return withState<RepairCaseDetailView>(services, cases.isEmpty() ? QUuid() : cases.front()->id());
});
VESTALOOM_SCREEN("repair-case-detail-quote", QSize(520, 900), [](AppServices& services) -> QWidget* {
    // Takes the last case where the screen above takes the first, with the same guard for an empty
    // list.
    const auto cases = services.context->fetch<RepairCase>();
    auto* view = static_cast<RepairCaseDetailView*>(
        withState<RepairCaseDetailView>(services, cases.isEmpty() ? QUuid() : cases.back()->id()));
    // The cost is set on the view's model before the screen is returned, so the picture shows it
    // entered.
    view->model().setCost(180);
    return view;
});
VESTALOOM_SCREEN("repair-case-editor", QSize(460, 420),
    [](AppServices& services) -> QWidget* { return new RepairCaseEditorView(services); });
