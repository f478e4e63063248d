// The desktop services as the shell's follow-ups: what runs after a save, at launch and from the menus.
#include "integrations/DesktopServiceFollowUps.h"

#include "defaults/UserDefaults.h"
#include "integrations/CalendarSyncService.h"
#include "integrations/NotificationManager.h"
#include "integrations/SpotlightIndexer.h"
#include "integrations/WidgetSnapshotPublisher.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

namespace
{

QList<WarrantyItem*> allItems(AppServices& services)
{
    return services.context ? services.context->fetch<WarrantyItem>() : QList<WarrantyItem*> {};
}

} // namespace

void registerDesktopServiceFollowUps(ScreenFactories& factories)
{
    factories.rescheduleNotifications = [](AppServices& services) {
        if (!services.context)
            return;
        NotificationManager().reschedule(
            WarrantyNotificationPlanner::plans(allItems(services), services.now(), services.calendar),
            services.calendar);
        WidgetSnapshotPublisher::refresh(
            LiveItemIndex::of(services.context, services.calendar).index(), *services.defaults);
    };
    // The window's index of item facts serves the passes that read every item: kept up to date by
    // the change notices, it answers without reading the records again.
    factories.refreshWidgetSnapshot = [](AppServices& services) {
        if (services.context)
            WidgetSnapshotPublisher::refresh(
                LiveItemIndex::of(services.context, services.calendar).index(), *services.defaults);
    };
    factories.requestNotificationAuthorization = [](AppServices&) {
        // The answer changes nothing here: refused or granted, reminders are scheduled the same way.
        NotificationManager manager;
        if (manager.isAvailable())
            manager.requestAuthorization();
    };
    factories.calendarPass = [](AppServices& services) {
        if (!services.container || !services.defaults->boolValue(QStringLiteral("calendarSyncEnabled")).value_or(false))
            return;
        // Planned apart from the window, as saved: each pass follows a save (or the launch). A
        // failed pass from the main window is dropped: the settings show the errors of theirs.
        CalendarSyncService::syncStore(
            *services.container, services.defaults->stringValue(QStringLiteral("calendarTargetIdentifier")));
    };
    // Read apart from the window, as saved: each pass follows a save (or the launch).
    factories.desktopIndexPass = [](AppServices& services) {
        if (services.container)
            SpotlightIndexer::indexStore(*services.container);
    };
}
