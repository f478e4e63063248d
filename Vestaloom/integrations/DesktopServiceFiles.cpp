// Where the application and its agent keep the files of the desktop services, and how they write them.
#include "integrations/DesktopServiceFiles.h"

#include "files/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QThreadPool>
#include <array>
#include <deque>

namespace
{

QMutex overrideMutex;
QString overriddenFolder; // guarded by overrideMutex

} // namespace

QString DesktopServiceFiles::dataFolder()
{
    {
        const QMutexLocker lock(&overrideMutex);
        if (!overriddenFolder.isEmpty())
            return overriddenFolder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DesktopServiceFiles::overrideDataFolder(const QString& path)
{
    const QMutexLocker lock(&overrideMutex);
    overriddenFolder = path;
}

QString DesktopServiceFiles::calendarFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("calendars"));
}

bool DesktopServiceFiles::writePrivately(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            && !QFileInfo(folder).isDir())
            return false;
    }
    // Reminders and item names are private: the new file is the user's alone, whatever the old one's mode.
    AtomicFile::Options options;
    options.permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return AtomicFile::write(path, bytes, options) == 0;
}

namespace
{

// A FIFO drained by one task of a private pool at a time: the pool alone does not promise
// that its queued tasks start in the order they were given.
class SerialQueue
{
public:
    SerialQueue() { m_pool.setMaxThreadCount(1); }
    ~SerialQueue() { m_pool.waitForDone(); }

    void post(std::function<void()> task)
    {
        const QMutexLocker lock(&m_mutex);
        m_tasks.push_back(std::move(task));
        if (!m_draining) {
            m_draining = true;
            m_pool.start([this] { drain(); });
        }
    }

private:
    void drain()
    {
        for (;;) {
            std::function<void()> task;
            {
                const QMutexLocker lock(&m_mutex);
                if (m_tasks.empty()) {
                    m_draining = false;
                    return;
                }
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    QThreadPool m_pool;
    QMutex m_mutex;
    std::deque<std::function<void()>> m_tasks; // guarded by m_mutex
    bool m_draining = false; // guarded by m_mutex
};

} // namespace

void DesktopServiceFiles::post(Queue queue, std::function<void()> task)
{
    static std::array<SerialQueue, 4> queues;
    queues[static_cast<std::size_t>(queue)].post(std::move(task));
}

QString DesktopServiceFiles::agentBusName()
{
    return QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".Agent");
}

QString DesktopServiceFiles::searchProviderObjectPath()
{
    return QStringLiteral("/") + QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER).replace(QLatin1Char('.'), QLatin1Char('/'))
        + QStringLiteral("/SearchProvider");
}
