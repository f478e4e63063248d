// Tells once when the folder shared with the application has changed, however many steps the change took.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// The application replaces the snapshot atomically (a temporary file, then its rename) and then
// replaces a reload marker the same way: four changes of the folder for one new snapshot. They
// are gathered into one `changed()` that comes `quietMs` after the last of them. The watch
// costs nothing while the folder is still (inotify, no polling).
class SnapshotFolderWatch : public QObject
{
    Q_OBJECT
public:
    explicit SnapshotFolderWatch(const QString& folder, int quietMs = 250, QObject* parent = nullptr);

    bool isWatching() const { return !m_watcher.directories().isEmpty(); }

signals:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};
