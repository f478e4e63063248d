// What a launch costs as the user meets it, written to stderr when VESTALOOM_LAUNCH_TRACE is set.
#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

class BackupCoordinator;

// For the launch timing harness: once set up (by the first window's launch tasks, when the
// variable is set), it writes one line per moment, each with the monotonic clock in nanoseconds
// (the clock every process of the machine shares):
//   "vestaloom-launch-trace painted <ns>"        the item list has drawn its first rows
//   "vestaloom-launch-trace busy <from> <to>"    the window's thread answered nothing for more
//                                                than a frame (16 ms)
//   "vestaloom-launch-trace launch-pass <ns>"    the launch pass has finished
//   "vestaloom-launch-trace settled <ns>"        two seconds without a busy slice since the paint
//   "vestaloom-launch-trace backup-done <ns> <kB>"
//                                                a backup (the launch's, when due) has ended; the
//                                                process's resident peak until then
// A watchdog thread posts a call to the window's thread every few milliseconds; a call that
// waits longer than a frame marks a busy slice.
class LaunchTasksTrace : public QObject
{
    Q_OBJECT
public:
    static bool wanted();
    // Starts watching the window's thread; the list is found by its identifier when it paints.
    static void start();
    static void launchPassFinished();
    static void watchBackups(BackupCoordinator* backups);

    ~LaunchTasksTrace() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LaunchTasksTrace();
    void watch();

    std::atomic<bool> m_stop { false };
    std::atomic<qint64> m_answered { 0 };
    std::atomic<qint64> m_painted { 0 };
    bool m_painting = false;
    std::unique_ptr<QThread> m_watchdog;
};
