/*
 * Gives the shell its screens and background passes through registered functions, so that it need
 * not know the classes behind them. Each make or run method checks its seam at the moment of use,
 * then forwards its arguments and, for a screen, returns the new widget to the caller. An unfilled
 * seam ends the program with its name in the message. The one listing method reports gaps without
 * ending anything, and the first-visit preparations are the only calls put off to the event loop.
 */
#include "shell/ScreenFactories.h"

#include <QTimer>
#include <QtGlobal>

namespace
{
// Every seam is registered as the program starts (AppScreens); one left empty is a fault of the
// build, which a test of the registrations catches: nothing stands in for the screen.
template <class Factory> const Factory& registered(const Factory& factory, const char* seam)
{
    // qFatal() does not return, so the reference handed back below is to a function that can be
    // called. The seam text is there for this message alone and has to be kept equal to the
    // member's name by hand.
    if (!factory)
        qFatal("No screen is registered for the seam %s", seam);
    return factory;
}
} // namespace

// Collects the names of all the gaps instead of stopping at the first, and returns an empty list
// when nothing is missing. A new seam needs its own line here, or its absence shows only when it
// is first used.
QStringList ScreenFactories::unregistered() const
{
    QStringList missing;
    const auto check = [&missing](bool registered, const char* seam) {
        if (!registered)
            missing.append(QString::fromLatin1(seam));
    };
    check(bool(rootContent), "rootContent");
    check(!contentColumns.isEmpty(), "contentColumns");
    // Each column in the map is checked under its key, so an empty function stored for the key "x"
    // is reported as "contentColumns:x". Only keys present in the map can be seen here; a
    // destination without an entry is met in makeContentColumn().
    for (auto column = contentColumns.cbegin(); column != contentColumns.cend(); ++column)
        check(bool(column.value()), qPrintable(QStringLiteral("contentColumns:") + column.key()));
    check(bool(itemDetail), "itemDetail");
    check(bool(itemEditor), "itemEditor");
    check(bool(referenceEditor), "referenceEditor");
    check(bool(repairCaseEditor), "repairCaseEditor");
    check(bool(settingsContent), "settingsContent");
    check(bool(booklet), "booklet");
    check(bool(livretInvitation), "livretInvitation");
    check(bool(csvImportSheet), "csvImportSheet");
    check(bool(backupDestinationSheet), "backupDestinationSheet");
    check(bool(printDeviceList), "printDeviceList");
    check(bool(rescheduleNotifications), "rescheduleNotifications");
    check(bool(refreshWidgetSnapshot), "refreshWidgetSnapshot");
    check(!prepareFirstVisits.isEmpty(), "prepareFirstVisits");
    check(bool(requestNotificationAuthorization), "requestNotificationAuthorization");
    check(bool(calendarPass), "calendarPass");
    check(bool(desktopIndexPass), "desktopIndexPass");
    return missing;
}

QWidget* ScreenFactories::makeRootContent(AppServices& services, QMainWindow* window) const
{
    // The check yields the factory itself, which is then called in the same expression; the other
    // make and run methods built on registered() follow this pattern.
    return registered(rootContent, "rootContent")(services, window);
}

QWidget* ScreenFactories::makeContentColumn(const QString& storageKey, const QString& title, AppServices& services,
    QWidget* parent, MainWindowState* state) const
{
    const auto found = contentColumns.constFind(storageKey);
    // An absent key and an empty function stored under a key are treated alike. This test has to
    // come before value() is called, since the end iterator must not be dereferenced. The title
    // serves only to make the message readable.
    if (found == contentColumns.constEnd() || !found.value())
        qFatal(
            "No content column is registered for the destination %s (%s)", qPrintable(storageKey), qPrintable(title));
    return found.value()(services, parent, state);
}

QWidget* ScreenFactories::makeItemDetail(
    AppServices& services, QWidget* parent, MainWindowState* state, QUuid itemId, bool pushed) const
{
    return registered(itemDetail, "itemDetail")(services, parent, state, itemId, pushed);
}

QWidget* ScreenFactories::makeItemEditor(
    AppServices& services, QWidget* parent, MainWindowState* state, const ItemEditorRequest& request) const
{
    return registered(itemEditor, "itemEditor")(services, parent, state, request);
}

QDialog* ScreenFactories::makeReferenceEditor(AppServices& services, QWidget* parent, ReferenceKind kind,
    std::optional<QUuid> recordId, std::function<void(QUuid)> onSave) const
{
    // onSave is this method's own copy and is not used again, so it is moved on rather than
    // copied.
    return registered(referenceEditor, "referenceEditor")(services, parent, kind, recordId, std::move(onSave));
}

QDialog* ScreenFactories::makeRepairCaseEditor(
    AppServices& services, QWidget* parent, std::optional<QUuid> repairCaseId, std::optional<QUuid> itemId) const
{
    // Both ids are optional and passed on as they are; telling apart their combinations is left to
    // the registered editor.
    return registered(repairCaseEditor, "repairCaseEditor")(services, parent, repairCaseId, itemId);
}

QWidget* ScreenFactories::makeSettingsContent(AppServices& services, QWidget* parent) const
{
    return registered(settingsContent, "settingsContent")(services, parent);
}

QWidget* ScreenFactories::makeBooklet(AppServices& services, QWidget* parent) const
{
    return registered(booklet, "booklet")(services, parent);
}

QWidget* ScreenFactories::makeLivretInvitation(AppServices& services, QWidget* parent) const
{
    return registered(livretInvitation, "livretInvitation")(services, parent);
}

QDialog* ScreenFactories::makeCsvImportSheet(AppServices& services, QWidget* parent) const
{
    return registered(csvImportSheet, "csvImportSheet")(services, parent);
}

QDialog* ScreenFactories::makeBackupDestinationSheet(AppServices& services, QWidget* parent) const
{
    return registered(backupDestinationSheet, "backupDestinationSheet")(services, parent);
}

void ScreenFactories::runPrintDeviceList(AppServices& services, QWidget* parent) const
{
    // The result, if there is one, is not passed on: the run methods return nothing to the shell.
    registered(printDeviceList, "printDeviceList")(services, parent);
}

void ScreenFactories::runRescheduleNotifications(AppServices& services) const
{
    registered(rescheduleNotifications, "rescheduleNotifications")(services);
}

void ScreenFactories::runCalendarPass(AppServices& services) const
{
    registered(calendarPass, "calendarPass")(services);
}

void ScreenFactories::runRefreshWidgetSnapshot(AppServices& services) const
{
    registered(refreshWidgetSnapshot, "refreshWidgetSnapshot")(services);
}

void ScreenFactories::runPrepareFirstVisits(AppServices& services, MainWindowState& state, QWidget* contentColumn) const
{
    // registered() takes a single function, so the list has its own test: empty counts as
    // unregistered.
    if (prepareFirstVisits.isEmpty())
        qFatal("No follow-up is registered for prepareFirstVisits");
    // Each in a turn of the event loop of its own, so that none holds the window long.
    for (const WindowFollowUp& prepare : prepareFirstVisits)
        QTimer::singleShot(
            0, contentColumn, [prepare, &services, &state, contentColumn] { prepare(services, state, contentColumn); });
}

void ScreenFactories::runRequestNotificationAuthorization(AppServices& services) const
{
    registered(requestNotificationAuthorization, "requestNotificationAuthorization")(services);
}

void ScreenFactories::runDesktopIndexPass(AppServices& services) const
{
    // Runs at once, in the caller's turn of the event loop, unlike the first-visit preparations.
    registered(desktopIndexPass, "desktopIndexPass")(services);
}
