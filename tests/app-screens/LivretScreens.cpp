// The booklet in French, as the main window's destination, and the desktop widget in each family
// over the demonstration household's snapshot.
#include "LivretView.h"
#include "VestaloomWidgetWindow.h"
#include "analytics/ItemFacts.h"
#include "app-screens/ScreenCatalog.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

namespace
{
// The clock is read once, so the facts, the snapshot and the provider all share one moment.
QWidget* widgetWindow(AppServices& services, WidgetFamily family)
{
    const QDateTime now = services.now();
    ItemFactsIndex facts(services.context, services.calendar);
    facts.setNow(now);
    // The facts are rebuilt after their date is set and before the snapshot is made from them.
    facts.rebuild();
    const WidgetSnapshot snapshot = WidgetSnapshot::make(facts, now, 5);
    // Both lambdas hold copies of the snapshot and the date: the facts index dies when this
    // function returns, while the window goes on asking its provider.
    return new VestaloomWidgetWindow(
        family, VestaloomProvider([snapshot] { return std::optional(snapshot); }, [now] { return now; }), QString());
}
} // namespace

VESTALOOM_SCREEN("livret", QSize(720, 780), [](AppServices&) -> QWidget* { return new LivretView(false); });
VESTALOOM_SCREEN(
    "widget-small", QSize(170, 170), [](AppServices& services) { return widgetWindow(services, WidgetFamily::small); });
VESTALOOM_SCREEN("widget-medium", QSize(364, 170),
    [](AppServices& services) { return widgetWindow(services, WidgetFamily::medium); });
VESTALOOM_SCREEN(
    "widget-large", QSize(364, 382), [](AppServices& services) { return widgetWindow(services, WidgetFamily::large); });
