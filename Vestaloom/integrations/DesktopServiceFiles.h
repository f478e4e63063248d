// Where the application and its agent keep the files of the desktop services, and how they write them.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// The application writes the pending reminders and the search index into its data folder; the
// agent (a separate program, started with the session) reads them there. Both locate the folder
// the same way, so they must run with the same organisation and application names.
namespace DesktopServiceFiles
{

// The application's data folder (QStandardPaths::AppDataLocation), or the folder given to
// overrideDataFolder(). Not created here.
QString dataFolder();
// Points every service of this process at another folder (the agent's --data-folder, tests);
// an empty path restores the standard one.
void overrideDataFolder(const QString& path);

// The folder of the .ics calendars, inside the data folder.
QString calendarFolder();

// Replaces the file atomically (a reader sees the old or the new content, never half of one),
// owner-only (files 0600, folders made 0700). False on any failure, the old file left as it was.
bool writePrivately(const QString& path, const QByteArray& bytes);

// Each service's work runs off the window's thread on a queue of its own, one task at a time,
// strictly in the order given, so two passes never write the same file at once and the last
// one asked wins. The queues are the shell's (DesktopServiceQueues); without them a task runs
// at once on the caller's thread.
enum class Queue { notifications, calendar, widget, search };
void post(Queue queue, std::function<void()> task);
// The shell's "pass asked last wins" tickets (DesktopServiceQueues::ticket and admit); without
// the shell's queues every pass is admitted.
quint64 ticket(Queue queue);
bool admit(Queue queue, quint64 ticket);

// Runs the work on the queue; the future carries its value, or the exception it threw
// unchanged (not wrapped as a QtConcurrent task would), so callers catch the service's own error.
template <class Work> auto run(Queue queue, Work work) -> QFuture<std::invoke_result_t<Work&>>
{
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    // Started at once: waiting on a future that has not started yet would return at once.
    promise->start();
    post(queue, [promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// The agent's name on the session bus (the bundle identifier followed by ".Agent").
QString agentBusName();
// Where the agent serves the desktop's search.
QString searchProviderObjectPath();

} // namespace DesktopServiceFiles
