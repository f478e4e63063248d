// A one-shot timer on the wall clock that also fires when the clock is set.
#pragma once

#include <QDateTime>
#include <QObject>

class QSocketNotifier;

// A timerfd on CLOCK_REALTIME armed at an absolute instant: it does not drift across a suspend
// (an instant passed while asleep fires on resume) and, armed with TFD_TIMER_CANCEL_ON_SET, it
// wakes its owner when the clock is set, so the next trigger is worked out again. Between
// events it costs nothing: no polling.
class NotificationWallClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit NotificationWallClockTimer(QObject* parent = nullptr);
    ~NotificationWallClockTimer() override;

    // Replaces any earlier instant; an instant already past fires at once.
    void arm(const QDateTime& instant);
    void disarm();
    bool isArmed() const { return m_armed; }

signals:
    // The instant was reached, or the wall clock was set (wasSet); either way look again.
    void fired(bool wasSet);

private:
    void readTimer();

    int m_fd = -1;
    bool m_armed = false;
    QSocketNotifier* m_notifier = nullptr;
};
