// BackupFileIO: the few file-system steps backups need, private folders and atomic writes.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
#include <functional>

// Backups hold receipts: folders this code creates are 0700 and files 0600, whatever the
// umask. A file is written under a temporary name in its own folder and renamed into place, so
// its final name is either absent or complete, even when the process is killed; listings take
// only final names and so never see a temporary file.
// Every failure throws BackupFileError.
namespace BackupFileIO
{

// Creates the folder and every missing parent (0700 each); an existing folder is kept as it is.
void makeFolder(const QString& path);

// Writes the bytes at the path atomically, replacing a file of the same name; the data and the
// folder's entry reach the disk before it returns, so a manifest written after its blobs never
// names a blob that a power cut could take back.
void writeAtomically(const QString& path, const QByteArray& bytes);
// The same with the bytes written piece by piece by `produce`, which returns false when a write
// failed; its exceptions pass through, the path left as it was.
void writeAtomically(const QString& path, const std::function<bool(QIODevice&)>& produce);

// Backup files are read whole; none the backups write comes near this.
inline constexpr qint64 maximumReadBytes = qint64(256) * 1024 * 1024;

// The whole content of a regular file of at most `limit` bytes. A pipe, device or folder is
// refused before it is opened, and a larger file before it is read.
QByteArray readAll(const QString& path, qint64 limit = maximumReadBytes);

// Whether a name is a temporary name the writer gives a file whose final name passes isFinalName.
bool isTemporaryName(QStringView fileName, const std::function<bool(QStringView)>& isFinalName);
// Removes the writer's temporary files left directly in the folder by a process that died while
// writing, when they are older than the given age; never fails. Other files are left alone.
void removeStaleTemporaryFiles(
    const QString& folder, qint64 minimumAgeSeconds, const std::function<bool(QStringView)>& isFinalName);

} // namespace BackupFileIO
