// Tells once when the folder shared with the application has changed.
#include "SnapshotFolderWatch.h"

SnapshotFolderWatch::SnapshotFolderWatch(const QString& folder, int quietMs, QObject* parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &SnapshotFolderWatch::changed);
    if (!folder.isEmpty())
        m_watcher.addPath(folder);
    // Each event restarts the wait, so the last step of a replacement decides when to reload.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_quiet, qOverload<>(&QTimer::start));
}
