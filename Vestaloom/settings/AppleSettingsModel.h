// The integrations pane without its widgets: notifications, the synchronised store and the calendar.
#pragma once

#include "integrations/CalendarStore.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class Calendar;
class ModelContext;
class UserDefaults;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The desktop services the pane drives; desktop() gives the real ones, tests give their own.
struct AppleIntegrations {
    using Items = QList<VestaloomSchemaV5::WarrantyItem*>;

    std::function<QFuture<bool>()> requestAuthorization; // false when notifications are not available
    std::function<QFuture<void>(const Items&)> reschedule;
    std::function<QFuture<void>()> removeAllNotifications;
    std::function<QFuture<bool>(const Items&)> refreshWidget;
    std::function<QFuture<QList<CalendarInfo>>()> writableCalendars;
    std::function<QFuture<int>(const Items&, const std::optional<QString>& target)> syncCalendar;
    bool cloudKitEntitled = false;

    // The widget's snapshot comes from the kept facts of the context's items, which stand for
    // the items handed to refreshWidget.
    static AppleIntegrations desktop(UserDefaults& defaults, ModelContext& context, const Calendar& calendar);
};

// The four settings live in the user defaults; the pane reacts to their changes from the moment
// it is made (the values found then start nothing), whoever makes them. Turning notifications on
// asks for authorisation and plans every reminder, then refreshes the widget; a refusal turns
// the switch back off with a message. Turning the calendar on, choosing another calendar while
// it is on, or asking for an update runs a calendar pass; a failed pass turns the calendar off
// with the error's description. Changing the store choice asks for a restart.
class AppleSettingsModel : public QObject
{
    Q_OBJECT
public:
    static inline const QString notificationsKey = QStringLiteral("notificationsEnabled");
    static inline const QString cloudKitKey = QStringLiteral("cloudKitSyncEnabled");
    static inline const QString calendarKey = QStringLiteral("calendarSyncEnabled");
    static inline const QString calendarTargetKey = QStringLiteral("calendarTargetIdentifier");

    AppleSettingsModel(ModelContext& context, UserDefaults& defaults, AppleIntegrations integrations,
        bool fellBackToLocalStore, std::optional<QString> firstStoreError, QObject* parent = nullptr);

    bool notificationsEnabled() const;
    void setNotificationsEnabled(bool enabled);
    bool cloudKitSyncEnabled() const;
    void setCloudKitSyncEnabled(bool enabled);
    bool calendarSyncEnabled() const;
    void setCalendarSyncEnabled(bool enabled);
    QString calendarTargetIdentifier() const;
    void setCalendarTargetIdentifier(const QString& identifier);

    bool cloudKitEntitled() const { return m_integrations.cloudKitEntitled; }
    bool fellBackToLocalStore() const { return m_fellBack; }
    const std::optional<QString>& firstStoreError() const { return m_firstStoreError; }
    QString storeLabel() const;

    bool isUpdatingNotifications() const { return m_updatingNotifications; }
    bool isSyncingCalendar() const { return m_syncingCalendar; }
    const QList<CalendarInfo>& availableCalendars() const { return m_calendars; }
    const std::optional<QString>& message() const { return m_message; }
    void setMessage(const std::optional<QString>& message);
    bool showsRestartNotice() const { return m_showsRestartNotice; }
    void setShowsRestartNotice(bool shows);

    // Each time the pane is shown: the calendars for the picker (a failure keeps the list).
    void appeared();
    void syncCalendar();
    void useLocalStoreNextLaunch();

signals:
    void settingsChanged();
    void progressChanged();
    void calendarsChanged();
    void messageChanged();
    void restartNoticeChanged();
    // A notifications change or a calendar pass ended, whatever its outcome.
    void taskFinished();

private:
    void defaultChanged(const QString& key);
    void updateNotifications(bool enabled);
    void refuseNotifications();
    static QString refusalText();
    void loadCalendars();
    QList<VestaloomSchemaV5::WarrantyItem*> items() const;
    void setUpdatingNotifications(bool updating);
    void setSyncingCalendar(bool syncing);

    ModelContext& m_context;
    UserDefaults& m_defaults;
    AppleIntegrations m_integrations;
    bool m_fellBack;
    std::optional<QString> m_firstStoreError;
    bool m_updatingNotifications = false;
    bool m_syncingCalendar = false;
    QList<CalendarInfo> m_calendars;
    std::optional<QString> m_message;
    bool m_showsRestartNotice = false;
    bool m_refusalPending = false; // told once the switch is back off
};
