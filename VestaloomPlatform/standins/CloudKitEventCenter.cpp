// Where the synchronised store's container posts its synchronisation events.
#include "standins/CloudKitEventCenter.h"

CloudKitEventCenter& CloudKitEventCenter::defaultCenter()
{
    static CloudKitEventCenter center;
    return center;
}

void CloudKitEventCenter::post(const QVariantMap& userInfo)
{
    emit eventChanged(userInfo);
}

void CloudKitEventCenter::post(const CloudKitContainerEvent& event)
{
    // Wrapped under the key that eventOf() looks up, so both overloads reach listeners through the
    // same signal.
    post(QVariantMap { { eventUserInfoKey(), QVariant::fromValue(event) } });
}

std::optional<CloudKitContainerEvent> CloudKitEventCenter::eventOf(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(eventUserInfoKey());
    // The type must match exactly: value() would turn a missing or foreign entry into a default
    // event.
    if (value.metaType() != QMetaType::fromType<CloudKitContainerEvent>())
        return std::nullopt;
    return value.value<CloudKitContainerEvent>();
}
