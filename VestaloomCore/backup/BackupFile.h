// BackupFile: one backup of a folder as listed from its file name.
#pragma once

#include "backup/BackupReason.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

// Listing never opens a manifest: the moment and the reason come from the name.
struct BackupFile {
    // Absolute path of the manifest file.
    QString url;
    // Whole seconds when read from a name; the moment of the snapshot for a file just written.
    QDateTime createdAt;
    BackupReason reason = BackupReason::scheduled;
    // Size of the manifest file (0 when it cannot be read).
    qint64 byteCount = 0;

    // What screens tell backups apart by: the file name.
    QString id() const { return QFileInfo(url).fileName(); }

    bool operator==(const BackupFile&) const = default;
};
