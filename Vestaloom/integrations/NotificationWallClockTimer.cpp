// A one-shot timer on the wall clock that also fires when the clock is set.
#include "integrations/NotificationWallClockTimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>

// Wraps a kernel timer descriptor: arm() sets the instant, the event loop notices the descriptor
// turning readable, and readTimer() emits fired(). Each arming is for one event, so the owner arms
// again for the next. If the descriptor cannot be created, arm() and disarm() do nothing.
NotificationWallClockTimer::NotificationWallClockTimer(QObject* parent)
    : QObject(parent)
    , m_fd(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0) {
        qWarning("timerfd_create failed: %s", strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &NotificationWallClockTimer::readTimer);
}

NotificationWallClockTimer::~NotificationWallClockTimer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void NotificationWallClockTimer::arm(const QDateTime& instant)
{
    if (m_fd < 0)
        return;
    // A zero time would disarm the timer, so instants at or before the epoch become 1 ms, long
    // past, and fire at once.
    const qint64 ms = std::max<qint64>(instant.toMSecsSinceEpoch(), 1);
    itimerspec spec {};
    spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    // The remainder in nanoseconds: 1500 ms gives 1 s and 500000000 ns.
    spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0)
        m_armed = true;
    else
        qWarning("timerfd_settime failed: %s", strerror(errno));
}

void NotificationWallClockTimer::disarm()
{
    if (m_fd < 0)
        return;
    const itimerspec spec {};
    timerfd_settime(m_fd, 0, &spec, nullptr);
    m_armed = false;
}

void NotificationWallClockTimer::readTimer()
{
    std::uint64_t expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    // Nothing to read, as after a re-arm that overtook the notification; the armed state stands.
    if (n < 0 && errno == EAGAIN)
        return;
    const bool wasSet = n < 0 && errno == ECANCELED;
    // Cleared before the signal, so a slot that calls arm() leaves the timer marked as armed.
    m_armed = false;
    emit fired(wasSet);
}
