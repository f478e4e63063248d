// The settings window on each of its panes, the destination sheet and the CSV import sheet.
#include "app-screens/ScreenCatalog.h"
#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "settings/BackupDestinationSheet.h"
#include "settings/BackupsView.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTemporaryDir>

namespace
{
// The pane is selected through the model once the view exists, the same way for every section.
QWidget* settingsOn(AppServices& services, SettingsSection section)
{
    auto* view = new SettingsView(services);
    view->model().setSelection(section);
    return view;
}

// A pane over a coordinator that no backup was ever taken by: it lives as long as the pane.
QWidget* withCoordinator(AppServices& services, const std::function<QWidget*(AppServices&)>& make)
{
    // The coordinator goes into the services before the factory runs, because the factories passed
    // here read it from there. It can only be given its parent afterwards, when the widget exists;
    // from then on the widget deletes it.
    auto* coordinator = new BackupCoordinator(*services.container, *services.defaults);
    services.backups = coordinator;
    QWidget* widget = make(services);
    coordinator->setParent(widget);
    return widget;
}
// Copies of three kinds taken a day apart into a folder that lives as long as the coordinator.
void takeCopies(BackupCoordinator& coordinator)
{
    // QTemporaryDir is not a QObject and cannot have a parent. This child of the coordinator
    // stands in for it: when it is destroyed, the lambda deletes the folder object, which also
    // removes the folder from the disk.
    auto* holder = new QObject(&coordinator);
    auto* folder = new QTemporaryDir();
    QObject::connect(holder, &QObject::destroyed, [folder] { delete folder; });
    // The destination must be chosen before the first copy is taken.
    coordinator.destination().choose(folder->path());
    // The copies are dated 12, 13 and 14 March at 09:30 UTC, fixed dates that keep the pictures
    // the same from run to run.
    const QDateTime first(QDate(2026, 3, 12), QTime(9, 30), Qt::UTC);
    int day = 0;
    for (BackupReason reason : { BackupReason::scheduled, BackupReason::beforeErase, BackupReason::manual }) {
        // The clock is replaced before each copy. The lambda takes the day by value, so raising
        // the counter later does not move a clock already set.
        coordinator.setClock([first, day] { return first.addDays(day); });
        const QFuture<std::optional<BackupFile>> taken = coordinator.snapshot(reason);
        // The copy finishes through the event loop, which is not running while a factory is
        // called, so it is turned by hand for at most 30 seconds a copy.
        const QDeadlineTimer deadline(30'000);
        while (!taken.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more turn delivers what the finished copy has queued before the clock moves on.
        QCoreApplication::processEvents();
        ++day;
    }
    coordinator.refresh();
}
} // namespace

VESTALOOM_SCREEN("settings-general", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::general); });
VESTALOOM_SCREEN("settings-support", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::support); });
VESTALOOM_SCREEN("settings-livret", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::livret); });
VESTALOOM_SCREEN("settings-tour", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::tour); });
VESTALOOM_SCREEN("settings-apple", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::apple); });
VESTALOOM_SCREEN("settings-database", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::database); });
// Here no coordinator is put into the services, unlike in the two entries that follow.
VESTALOOM_SCREEN("settings-backups-none", QSize(900, 600),
    [](AppServices& services) { return settingsOn(services, SettingsSection::backups); });
// A coordinator without a chosen destination or any copy.
VESTALOOM_SCREEN("settings-backups", QSize(900, 600), [](AppServices& services) {
    return withCoordinator(services, [](AppServices& s) { return settingsOn(s, SettingsSection::backups); });
});
// The copies are taken before the view is built, so that its first drawing already lists them.
VESTALOOM_SCREEN("settings-backups-copies", QSize(900, 600), [](AppServices& services) {
    return withCoordinator(services, [](AppServices& s) {
        takeCopies(*s.backups);
        return settingsOn(s, SettingsSection::backups);
    });
});
// The fallback is set before the view is built. The change stays within this drawing, as the
// program makes new services for each one.
VESTALOOM_SCREEN("settings-apple-fallback", QSize(900, 600), [](AppServices& services) {
    services.storageFallbackActive = true;
    services.storageFallbackReason = QStringLiteral("Le store CloudKit n’a pas pu être ouvert.");
    return settingsOn(services, SettingsSection::apple);
});
// The same three copies as above in the smaller 720 by 480 window, where the list has least room.
VESTALOOM_SCREEN("settings-backups-minimum", QSize(720, 480), [](AppServices& services) {
    return withCoordinator(services, [](AppServices& s) {
        takeCopies(*s.backups);
        return settingsOn(s, SettingsSection::backups);
    });
});
VESTALOOM_SCREEN("settings-database-minimum", QSize(720, 480),
    [](AppServices& services) { return settingsOn(services, SettingsSection::database); });
VESTALOOM_SCREEN("settings-minimum", QSize(720, 480),
    [](AppServices& services) { return settingsOn(services, SettingsSection::general); });
// The sheet refers to the destination store inside the coordinator, which becomes the sheet's
// child and so lasts while the sheet is shown.
VESTALOOM_SCREEN("backup-destination", QSize(500, 420), [](AppServices& services) {
    return withCoordinator(services,
        [](AppServices& s) -> QWidget* { return new BackupDestinationSheet(s.backups->destination(), *s.prompts); });
});
// The sheet comes from the screen factories in the services, so the widget drawn is the one they
// hand out.
VESTALOOM_SCREEN("csv-import", QSize(560, 620),
    [](AppServices& services) -> QWidget* { return services.screens->makeCsvImportSheet(services, nullptr); });
