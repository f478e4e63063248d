// Where the synchronised store's container posts its synchronisation events (a stand-in here).
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// One synchronisation event of the synchronised store's container, started or finished.
struct CloudKitContainerEvent {
    int type = 0; // 0 setup, 1 import, 2 export; later platforms may add others
    QDateTime startDate;
    std::optional<QDateTime> endDate; // absent while the event runs
    bool succeeded = false;
    std::optional<QString> errorDescription;
};
Q_DECLARE_METATYPE(CloudKitContainerEvent)

// The notification centre of those events. No synchronisation service exists on this platform,
// so nothing posts here but tests; the sync observer and its streams listen all the same, and
// stay quiet. Each notification carries its event in its user information, under
// eventUserInfoKey(); a notification without one is ignored by every listener.
class CloudKitEventCenter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The process-wide centre, made on first use.
    static CloudKitEventCenter& defaultCenter();

    static QString eventUserInfoKey() { return QStringLiteral("NSPersistentCloudKitContainerEventUserInfoKey"); }

    // Posts a notification; listeners run on the posting thread.
    void post(const QVariantMap& userInfo);
    void post(const CloudKitContainerEvent& event);

    // The event a notification carries; nothing when it carries none.
    static std::optional<CloudKitContainerEvent> eventOf(const QVariantMap& userInfo);

signals:
    void eventChanged(const QVariantMap& userInfo);
};
