// What a launch costs as the user meets it, written to stderr when VESTALOOM_LAUNCH_TRACE is set.
#include "mainwindow/LaunchTasksTrace.h"

#include "backup/BackupCoordinator.h"
#include "mainwindow/MainWindowIdentifiers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace
{

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A negative b means there is no second number. Zero is still printed, which matters for a peak
// that could not be read. Each line is flushed at once for whoever reads along.
void line(const char* what, qint64 a, qint64 b = -1)
{
    if (b < 0)
        std::fprintf(stderr, "vestaloom-launch-trace %s %lld\n", what, static_cast<long long>(a));
    else
        std::fprintf(stderr, "vestaloom-launch-trace %s %lld %lld\n", what, static_cast<long long>(a),
            static_cast<long long>(b));
    std::fflush(stderr);
}

// The process's resident peak so far (VmHWM), in kilobytes; 0 when it cannot be read.
qint64 residentPeakKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A field such as "VmHWM:   51200 kB" loses its six-character label, is trimmed to "51200 kB"
    // and gives 51200.
    for (const QByteArray& field : status.readAll().split('\n'))
        if (field.startsWith("VmHWM:"))
            return field.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The one trace of the process. It stays null unless the variable is set, which turns the static
// functions into no-ops.
LaunchTasksTrace* running = nullptr;

} // namespace

bool LaunchTasksTrace::wanted()
{
    return qEnvironmentVariableIsSet("VESTALOOM_LAUNCH_TRACE");
}

void LaunchTasksTrace::start()
{
    if (running || !wanted())
        return;
    running = new LaunchTasksTrace();
}

void LaunchTasksTrace::launchPassFinished()
{
    if (running)
        line("launch-pass", nowNs());
}

void LaunchTasksTrace::watchBackups(BackupCoordinator* backups)
{
    if (!running || !backups)
        return;
    connect(backups, &BackupCoordinator::isWorkingChanged, running, [backups] {
        // The signal comes at both ends of a backup; only the end writes a line.
        if (!backups->isWorking())
            line("backup-done", nowNs(), residentPeakKB());
    });
}

LaunchTasksTrace::LaunchTasksTrace()
    : QObject(QCoreApplication::instance())
{
    // A filter on the application sees the events of every widget on this thread, so the list
    // needs no registration.
    QCoreApplication::instance()->installEventFilter(this);
    m_answered = nowNs();
    m_watchdog.reset(QThread::create([this] { watch(); }));
    m_watchdog->start();
}

LaunchTasksTrace::~LaunchTasksTrace()
{
    // The stop flag must be set before waiting. This thread is blocked in wait() and can't answer
    // a posted call, so the watchdog's inner loop also leaves on the flag.
    m_stop = true;
    m_watchdog->wait();
    running = nullptr;
}

// Runs on the watchdog thread. A call posted at 0 ms and answered at 40 ms gives a busy line from
// 0 to 40; one answered at 10 ms gives nothing.
void LaunchTasksTrace::watch()
{
    constexpr qint64 frame = 16'000'000;
    constexpr qint64 quiet = 2'000'000'000;
    qint64 lastBusyEnd = 0;
    bool settled = false;
    while (!m_stop) {
        const qint64 posted = nowNs();
        // Shared with the queued call, which may still be waiting in the event loop after this
        // function has returned.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        QMetaObject::invokeMethod(
            this,
            [this, answered] {
                // The time is stored before the flag, so once the watchdog sees the flag, it reads
                // the time of this answer.
                m_answered = nowNs();
                *answered = true;
            },
            Qt::QueuedConnection);
        while (!*answered && !m_stop)
            QThread::msleep(1);
        if (m_stop)
            return;
        const qint64 at = m_answered;
        if (at - posted > frame) {
            line("busy", posted, at);
            lastBusyEnd = at;
        }
        const qint64 painted = m_painted;
        // Counts from the later of the paint and the last busy end: painted at 1 s and busy until
        // 3 s, it settles just after 5 s. m_painted is 0 until rows are drawn, so nothing settles
        // before that.
        if (!settled && painted && nowNs() - std::max(lastBusyEnd, painted) > quiet) {
            settled = true;
            line("settled", nowNs());
        }
        QThread::msleep(4);
    }
}

bool LaunchTasksTrace::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || m_painted || m_painting || !watched->isWidgetType())
        return false;
    // An item view paints through its viewport, so the watched widget is the view's child. A list
    // without rows doesn't count as painted.
    auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
    if (!view || view->objectName() != MainWindowIds::itemList || !view->model() || view->model()->rowCount() == 0)
        return false;
    // Painted here so that the moment written is after the rows are drawn.
    m_painting = true;
    // The resent event passes through this same filter; m_painting lets it through. Returning true
    // afterwards keeps the event from being delivered a second time.
    QCoreApplication::sendEvent(watched, event);
    m_painting = false;
    m_painted = nowNs();
    line("painted", m_painted);
    return true;
}
