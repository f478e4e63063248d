/*
 * Turns changes of the stored settings into work on notifications, the calendar and the store
 * choice. The setters only write to the user defaults; valueChanged then leads to defaultChanged,
 * which announces the new value and starts the matching task through the functions of
 * AppleIntegrations. Those return futures whose continuations have this object as context, so they
 * run in its thread and are dropped if it is destroyed. Outcomes are kept as progress flags, a
 * message and a restart notice, each announced by a signal only when it really changes.
 */
#include "settings/AppleSettingsModel.h"

#include "defaults/UserDefaults.h"
#include "integrations/CalendarSyncService.h"
#include "integrations/NotificationManager.h"
#include "integrations/WidgetSnapshotPublisher.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContext.h"
#include "shell/AppStore.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"

#include <utility>

// The defaults and the context are captured by reference and must outlive the returned functions.
// The calendar is captured as a copy, so the caller's own may go.
AppleIntegrations AppleIntegrations::desktop(UserDefaults& defaults, ModelContext& context, const Calendar& calendar)
{
    AppleIntegrations integrations;
    integrations.requestAuthorization = [] { return NotificationManager().requestAuthorization(); };
    integrations.reschedule = [](const Items& items) { return NotificationManager().reschedule(items); };
    integrations.removeAllNotifications = [] { return NotificationManager().removeAll(); };
    integrations.refreshWidget = [&defaults, &context, calendar](const Items&) {
        return WidgetSnapshotPublisher::refresh(LiveItemIndex::of(&context, calendar).index(), defaults);
    };
    integrations.writableCalendars = [] { return CalendarSyncService::writableCalendars(); };
    integrations.syncCalendar = [](const Items& items, const std::optional<QString>& target) {
        return CalendarSyncService::sync(items, target);
    };
    // Read once here, so the answer stays fixed for the life of these integrations.
    integrations.cloudKitEntitled = AppStore::hasCloudKitEntitlement();
    return integrations;
}

AppleSettingsModel::AppleSettingsModel(ModelContext& context, UserDefaults& defaults, AppleIntegrations integrations,
    bool fellBackToLocalStore, std::optional<QString> firstStoreError, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_defaults(defaults)
    , m_integrations(std::move(integrations))
    , m_fellBack(fellBackToLocalStore)
    , m_firstStoreError(std::move(firstStoreError))
{
    connect(&m_defaults, &UserDefaults::valueChanged, this, &AppleSettingsModel::defaultChanged);
}

bool AppleSettingsModel::notificationsEnabled() const
{
    // On until a choice is stored, whereas the store and calendar switches are off until then.
    return m_defaults.boolValue(notificationsKey).value_or(true);
}

void AppleSettingsModel::setNotificationsEnabled(bool enabled)
{
    // Starts nothing by itself: the work begins when the defaults report the change to
    // defaultChanged.
    m_defaults.set(notificationsKey, enabled);
}

bool AppleSettingsModel::cloudKitSyncEnabled() const
{
    return m_defaults.boolValue(cloudKitKey).value_or(false);
}

void AppleSettingsModel::setCloudKitSyncEnabled(bool enabled)
{
    m_defaults.set(cloudKitKey, enabled);
}

bool AppleSettingsModel::calendarSyncEnabled() const
{
    return m_defaults.boolValue(calendarKey).value_or(false);
}

void AppleSettingsModel::setCalendarSyncEnabled(bool enabled)
{
    m_defaults.set(calendarKey, enabled);
}

QString AppleSettingsModel::calendarTargetIdentifier() const
{
    // An empty text means that no calendar is chosen; syncCalendar turns it into an absent target.
    return m_defaults.stringValue(calendarTargetKey).value_or(QString());
}

void AppleSettingsModel::setCalendarTargetIdentifier(const QString& identifier)
{
    m_defaults.set(calendarTargetKey, identifier);
}

// The order of the tests matters: after a fallback the label says so even with the switch on. The
// switch on without the entitlement still reads as local.
QString AppleSettingsModel::storeLabel() const
{
    if (m_fellBack)
        return appText("Local — secours CloudKit");
    if (cloudKitSyncEnabled() && m_integrations.cloudKitEntitled)
        return appText("CloudKit");
    return appText("Local");
}

void AppleSettingsModel::setMessage(const std::optional<QString>& message)
{
    // An equal message emits nothing, so whoever shows a message must set it back to none, or the
    // same text would not be announced a second time.
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void AppleSettingsModel::setShowsRestartNotice(bool shows)
{
    if (m_showsRestartNotice == shows)
        return;
    m_showsRestartNotice = shows;
    emit restartNoticeChanged();
}

void AppleSettingsModel::appeared()
{
    loadCalendars();
}

// Settings are announced before their task starts, so listeners read the new value first. Other
// keys of the defaults fall through and are ignored.
void AppleSettingsModel::defaultChanged(const QString& key)
{
    if (key == notificationsKey) {
        emit settingsChanged();
        updateNotifications(notificationsEnabled());
    } else if (key == cloudKitKey) {
        emit settingsChanged();
        setShowsRestartNotice(true);
    } else if (key == calendarKey) {
        emit settingsChanged();
        // Turning the calendar off starts no pass; it doesn't stop one already running either.
        if (calendarSyncEnabled())
            syncCalendar();
    } else if (key == calendarTargetKey) {
        emit settingsChanged();
        // While the calendar is off, a new target is only stored and waits for the next pass.
        if (calendarSyncEnabled())
            syncCalendar();
    }
}

QList<VestaloomSchemaV5::WarrantyItem*> AppleSettingsModel::items() const
{
    return m_context.fetch<VestaloomSchemaV5::WarrantyItem>();
}

void AppleSettingsModel::updateNotifications(bool enabled)
{
    setUpdatingNotifications(true);
    if (!enabled) {
        m_integrations.removeAllNotifications().then(this, [this] {
            setUpdatingNotifications(false);
            // Reads the flag and clears it in one step, so a later, ordinary switch-off doesn't
            // repeat the refusal.
            if (std::exchange(m_refusalPending, false))
                setMessage(refusalText());
            emit taskFinished();
        });
        return;
    }
    m_integrations.requestAuthorization()
        .then(this,
            [this](bool granted) {
                if (!granted) {
                    refuseNotifications();
                    return;
                }
                // Fetched once the authorisation is granted, not when it was asked for, so items
                // added while the system prompt was open are counted in.
                const auto all = items();
                m_integrations.reschedule(all).then(this, [this, all] {
                    m_integrations.refreshWidget(all);
                    setUpdatingNotifications(false);
                    emit taskFinished();
                });
            })
        .onFailed(this, [this] { refuseNotifications(); });
}

QString AppleSettingsModel::refusalText()
{
    return appText("Les notifications n’ont pas été autorisées. Vous pouvez les activer dans les paramètres du "
                   "système.");
}

void AppleSettingsModel::refuseNotifications()
{
    setUpdatingNotifications(false);
    // The alert comes once the switch is off and its removal done: shown earlier, it would sit
    // over a switch still on and a progress text still running.
    if (notificationsEnabled()) {
        // Must be set before the switch goes off, because that change leads to
        // updateNotifications(false), whose removal step reads the flag.
        m_refusalPending = true;
        setNotificationsEnabled(false); // starts the handling of "off", which then tells the refusal
    } else {
        // The switch was already turned off while the request was pending. No change of setting
        // would follow to carry the message, so it is told at once.
        setMessage(refusalText());
    }
    emit taskFinished();
}

void AppleSettingsModel::syncCalendar()
{
    setSyncingCalendar(true);
    // Read at the start of each pass, which also serves the update button and so can't count on a
    // change of setting.
    const QString target = calendarTargetIdentifier();
    m_integrations.syncCalendar(items(), target.isEmpty() ? std::nullopt : std::optional(target))
        .then(this,
            [this](int count) {
                // With no target chosen the picker offers a new calendar, so a pass may have added
                // one to the list.
                loadCalendars();
                setSyncingCalendar(false);
                setMessage(appText("Calendrier mis à jour : %lld échéance(s).", { QString::number(count) }));
                emit taskFinished();
            })
        .onFailed(this, [this](const std::exception& error) {
            // The state first: the alert never sits over a switch still on or a running progress.
            setCalendarSyncEnabled(false);
            setSyncingCalendar(false);
            setMessage(errorText(error));
            emit taskFinished();
        });
}

void AppleSettingsModel::loadCalendars()
{
    m_integrations.writableCalendars()
        .then(this,
            [this](const QList<CalendarInfo>& calendars) {
                // An unchanged list emits nothing, which spares the picker a rebuild each time the
                // pane is shown.
                if (m_calendars == calendars)
                    return;
                m_calendars = calendars;
                emit calendarsChanged();
            })
        .onFailed(this, [] {});
}

void AppleSettingsModel::useLocalStoreNextLaunch()
{
    setCloudKitSyncEnabled(false);
    setShowsRestartNotice(true);
}

// Shares progressChanged with the calendar flag, so a listener has to read both flags again.
void AppleSettingsModel::setUpdatingNotifications(bool updating)
{
    if (m_updatingNotifications == updating)
        return;
    m_updatingNotifications = updating;
    emit progressChanged();
}

void AppleSettingsModel::setSyncingCalendar(bool syncing)
{
    if (m_syncingCalendar == syncing)
        return;
    m_syncingCalendar = syncing;
    emit progressChanged();
}
