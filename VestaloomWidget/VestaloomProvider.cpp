// The widget program's timeline provider.
#include "VestaloomProvider.h"

#include "plans/WidgetSnapshotStore.h"

VestaloomProvider::VestaloomProvider()
    : VestaloomProvider(&WidgetSnapshotStore::read, &QDateTime::currentDateTime)
{
}

VestaloomProvider::VestaloomProvider(Reader reader, Clock clock)
    : m_read(std::move(reader))
    , m_now(std::move(clock))
{
}

VestaloomEntry VestaloomProvider::placeholder() const
{
    const QDateTime now = m_now();
    std::optional<WidgetSnapshot> read = m_read();
    return { now, read ? std::move(read) : std::optional(WidgetSnapshot::example(now)) };
}

VestaloomEntry VestaloomProvider::snapshot() const
{
    return { m_now(), m_read() };
}

VestaloomTimeline VestaloomProvider::timeline() const
{
    VestaloomEntry entry = snapshot();
    // The clock is read a second time, as the reload is counted from after the read.
    const QDateTime now = m_now();
    const QDateTime next = now.addSecs(3600);
    return { std::move(entry), next.isValid() ? next : now };
}
