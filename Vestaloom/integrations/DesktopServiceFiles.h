// Where the application and its agent keep the files of the desktop services, and how they write them.
#pragma once

#include <QByteArray>
#include <QPromise>
#include <QString>
#include <exception>

class QThreadPool;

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

// Each service's work runs off the window's thread on a queue of its own, one task at a time in
// the order given, so two passes never write the same file at once and the last one asked wins.
enum class Queue { notifications, calendar, widget, search };
QThreadPool& serialQueue(Queue queue);

// Runs the work and settles the promise with its value, or with the exception it threw
// unchanged (a QtConcurrent task would wrap it), so callers catch the service's own error.
template <class T, class Work> void settle(QPromise<T>& promise, Work work)
{
    promise.start();
    try {
        promise.addResult(work());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

// The agent's name on the session bus (the bundle identifier followed by ".Agent").
QString agentBusName();
// Where the agent serves the desktop's search.
QString searchProviderObjectPath();

} // namespace DesktopServiceFiles
