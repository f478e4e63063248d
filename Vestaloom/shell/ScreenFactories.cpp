#include "shell/ScreenFactories.h"

#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"

namespace
{

QWidget* unavailable(const QString& title, QWidget* parent)
{
    return new EmptyStateView(title, appText("Cet écran n’est pas encore disponible."), QString(), parent);
}

} // namespace

QWidget* ScreenFactories::makeRootContent(AppServices& services, QMainWindow* window) const
{
    if (rootContent)
        return rootContent(services, window);
    Q_UNUSED(services)
    return new EmptyStateView(appText("Vestaloom"), appText("Cet écran n’est pas encore disponible."), QString());
}

QWidget* ScreenFactories::makeContentColumn(const QString& storageKey, const QString& title, AppServices& services,
    QWidget* parent, MainWindowState* state) const
{
    const auto found = contentColumns.constFind(storageKey);
    if (found != contentColumns.constEnd() && found.value())
        return found.value()(services, parent, state);
    return unavailable(title, parent);
}

QWidget* ScreenFactories::makeItemDetail(
    AppServices& services, QWidget* parent, MainWindowState* state, QUuid itemId, bool pushed) const
{
    if (itemDetail)
        return itemDetail(services, parent, state, itemId, pushed);
    return unavailable(appText("Fiche de l’appareil"), parent);
}

QWidget* ScreenFactories::makeItemEditor(
    AppServices& services, QWidget* parent, MainWindowState* state, const ItemEditorRequest& request) const
{
    if (itemEditor)
        return itemEditor(services, parent, state, request);
    return unavailable(request.itemId ? appText("Modifier l’appareil") : appText("Nouvel appareil"), parent);
}

QDialog* ScreenFactories::makeReferenceEditor(AppServices& services, QWidget* parent, ReferenceKind kind,
    std::optional<QUuid> recordId, std::function<void(QUuid)> onSave) const
{
    return referenceEditor ? referenceEditor(services, parent, kind, recordId, std::move(onSave)) : nullptr;
}

QDialog* ScreenFactories::makeRepairCaseEditor(
    AppServices& services, QWidget* parent, std::optional<QUuid> repairCaseId, std::optional<QUuid> itemId) const
{
    return repairCaseEditor ? repairCaseEditor(services, parent, repairCaseId, itemId) : nullptr;
}

QWidget* ScreenFactories::makeSettingsContent(AppServices& services, QWidget* parent) const
{
    if (settingsContent)
        return settingsContent(services, parent);
    return unavailable(appText("Réglages"), parent);
}

QWidget* ScreenFactories::makeBooklet(AppServices& services, QWidget* parent) const
{
    if (booklet)
        return booklet(services, parent);
    return unavailable(appText("Livret"), parent);
}

QWidget* ScreenFactories::makeLivretInvitation(AppServices& services, QWidget* parent) const
{
    return livretInvitation ? livretInvitation(services, parent) : nullptr;
}

QDialog* ScreenFactories::makeCsvImportSheet(AppServices& services, QWidget* parent) const
{
    return csvImportSheet ? csvImportSheet(services, parent) : nullptr;
}

QDialog* ScreenFactories::makeBackupDestinationSheet(AppServices& services, QWidget* parent) const
{
    return backupDestinationSheet ? backupDestinationSheet(services, parent) : nullptr;
}

void ScreenFactories::runPrintDeviceList(AppServices& services, QWidget* parent) const
{
    if (printDeviceList)
        printDeviceList(services, parent);
}

void ScreenFactories::runRescheduleNotifications(AppServices& services) const
{
    if (rescheduleNotifications)
        rescheduleNotifications(services);
}

void ScreenFactories::runCalendarPass(AppServices& services) const
{
    if (calendarPass)
        calendarPass(services);
}

void ScreenFactories::runRefreshWidgetSnapshot(AppServices& services) const
{
    if (refreshWidgetSnapshot)
        refreshWidgetSnapshot(services);
}

void ScreenFactories::runRequestNotificationAuthorization(AppServices& services) const
{
    if (requestNotificationAuthorization)
        requestNotificationAuthorization(services);
}

void ScreenFactories::runDesktopIndexPass(AppServices& services) const
{
    if (desktopIndexPass)
        desktopIndexPass(services);
}
