// BackupFolderRecord: the durable record of a chosen backup folder, and how it is found again.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

// Remembers a folder by its path and by what identifies it on its volume: the mount point the
// path lies under, the file-system type, the device and the inode. Resolving it again checks
// that the path still leads to that folder, so an unplugged drive (whose mount point is now a
// plain folder of the system disk, or gone) or a folder deleted and made again under the same
// name is reported instead of being silently written into.
//
// File systems whose inode numbers are made up at each mount (FAT, exFAT, FUSE) are matched by
// mount point and type only. A device number that changed while the rest matches (a drive
// plugged into another port) resolves as stale, and the caller stores a fresh record.
class BackupFolderRecord
{
public:
    // What a successful resolution gives.
    struct Resolved {
        QString path;
        bool isStale = false;
    };
    // Why it failed: a French sentence for the log.
    struct Unresolved {
        QString reason;
    };

    // The record of an existing folder; nothing when it cannot be examined.
    static std::optional<BackupFolderRecord> make(const QString& path);
    // Nothing when the bytes are not a record.
    static std::optional<BackupFolderRecord> decode(const QByteArray& bytes);
    QByteArray encode() const;

    std::variant<Resolved, Unresolved> resolve() const;

    QString path;
    QString mountPoint;
    qint64 fileSystemType = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const BackupFolderRecord&) const = default;
};
