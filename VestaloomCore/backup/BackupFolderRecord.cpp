// BackupFolderRecord: the durable record of a chosen backup folder, and how it is found again.
#include "backup/BackupFolderRecord.h"

#include "base/CoreStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace
{

// What a path leads to at this moment, in the terms a record stores: make() copies it and
// resolve() compares it with the stored values.
struct Identity {
    QString mountPoint;
    qint64 fileSystemType = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

// Follows symbolic links, so a linked folder is identified by its target.
bool statPath(const QString& path, struct stat& info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// The highest folder above the path (itself included) on the same device.
QString mountPointOf(const QString& path, dev_t device)
{
    // Climbs while the parent is on the same device. If /media/disk/backups and /media/disk are on
    // one device and /media is on another, the walk stops at /media/disk and returns it.
    QString current = path;
    while (current != QLatin1String("/")) {
        const QString parent = QFileInfo(current).path();
        struct stat info {
        };
        // A parent that cannot be examined ends the climb as a change of device does.
        if (!statPath(parent, info) || info.st_dev != device)
            break;
        current = parent;
    }
    return current;
}

std::optional<Identity> identify(const QString& path)
{
    struct stat info {
    };
    // Anything but a folder gives nothing, so a file now standing at the path is reported by
    // resolve() like a missing folder.
    if (!statPath(path, info) || !S_ISDIR(info.st_mode))
        return std::nullopt;
    struct statfs fs {
    };
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return std::nullopt;
    return Identity { mountPointOf(path, info.st_dev), qint64(fs.f_type), quint64(info.st_dev), quint64(info.st_ino) };
}

// Decides whether resolve() may treat a different inode as a different folder, or only as a sign
// that the record is stale.
bool hasStableInodes(qint64 fileSystemType)
{
    return fileSystemType != MSDOS_SUPER_MAGIC && fileSystemType != EXFAT_SUPER_MAGIC
        && fileSystemType != FUSE_SUPER_MAGIC;
}

} // namespace

std::optional<BackupFolderRecord> BackupFolderRecord::make(const QString& path)
{
    // Made absolute so that the record does not depend on the working directory; decode() refuses
    // a path that does not start with a slash.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto identity = identify(clean);
    if (!identity)
        return std::nullopt;
    return BackupFolderRecord { clean, identity->mountPoint, identity->fileSystemType, identity->device,
        identity->inode };
}

QByteArray BackupFolderRecord::encode() const
{
    QJsonObject o;
    o.insert(QStringLiteral("path"), path);
    o.insert(QStringLiteral("mountPoint"), mountPoint);
    // The numbers are stored as decimal text because a JSON number held as a double is exact only
    // up to 2^53, and an inode may use all 64 bits.
    o.insert(QStringLiteral("fileSystemType"), QString::number(fileSystemType));
    o.insert(QStringLiteral("device"), QString::number(device));
    o.insert(QStringLiteral("inode"), QString::number(inode));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<BackupFolderRecord> BackupFolderRecord::decode(const QByteArray& bytes)
{
    // Malformed JSON gives a null document, which is not an object and is refused by the same
    // test.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    BackupFolderRecord record;
    record.path = o.value(QStringLiteral("path")).toString();
    record.mountPoint = o.value(QStringLiteral("mountPoint")).toString();
    bool okType = false, okDevice = false, okInode = false;
    // A missing or non-text member reads as an empty string, whose conversion fails; the flags
    // therefore catch absent members as well as malformed numbers, while a written "0" is
    // accepted.
    record.fileSystemType = o.value(QStringLiteral("fileSystemType")).toString().toLongLong(&okType);
    record.device = o.value(QStringLiteral("device")).toString().toULongLong(&okDevice);
    record.inode = o.value(QStringLiteral("inode")).toString().toULongLong(&okInode);
    if (record.path.isEmpty() || !record.path.startsWith(QLatin1Char('/')) || record.mountPoint.isEmpty() || !okType
        || !okDevice || !okInode)
        return std::nullopt;
    return record;
}

std::variant<BackupFolderRecord::Resolved, BackupFolderRecord::Unresolved> BackupFolderRecord::resolve() const
{
    // The checks go from the volume to the folder, since an inode number means something only
    // within its own file system.
    const auto now = identify(path);
    if (!now)
        return Unresolved { LP("Le dossier « %1 » n’existe plus.", { path }) };
    // A volume that is not mounted leaves its mount point as a folder of the volume beneath.
    if (now->mountPoint != mountPoint || now->fileSystemType != fileSystemType)
        return Unresolved { LP("Le volume du dossier « %1 » n’est pas monté.", { path }) };
    if (hasStableInodes(fileSystemType)) {
        // The path and the volume match but the folder does not, as when it was deleted and made
        // again. Only a changed device number is tolerated past this point.
        if (now->inode != inode)
            return Unresolved { LP("Le dossier « %1 » a été remplacé par un autre.", { path }) };
        return Resolved { path, now->device != device };
    }
    // Here a new inode proves nothing, so it marks the record stale instead of failing the
    // resolution.
    return Resolved { path, now->device != device || now->inode != inode };
}
