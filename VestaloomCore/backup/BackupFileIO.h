// BackupFileIO: the few file-system steps backups need, private folders and atomic writes.
#pragma once

#include <QByteArray>
#include <QString>

// Backups hold receipts: folders this code creates are 0700 and files 0600, whatever the
// umask. A file is written under a hidden temporary name in its own folder and renamed into
// place, so its final name is either absent or complete, even when the process is killed;
// listings skip hidden names and so never see a temporary file.
// Every failure throws BackupFileError.
namespace BackupFileIO
{

// Creates the folder and every missing parent (0700 each); an existing folder is kept as it is.
void makeFolder(const QString& path);

enum class Durability {
    // Flushed to the disk before the rename, and the folder after it.
    synced,
    // Left to the system's write-back (blobs: a blob lost to a power cut is found by its size
    // at the next snapshot and written again, and counted missing by a restore).
    deferred,
};

// Writes the bytes at the path atomically, replacing a file of the same name.
void writeAtomically(const QString& path, const QByteArray& bytes, Durability durability = Durability::synced);

// The whole content of a file.
QByteArray readAll(const QString& path);

// Whether a name is one of our temporary names.
bool isTemporaryName(QStringView fileName);
// Removes the temporary files left directly in the folder by a process that died while writing,
// when they are older than the given age; never fails.
void removeStaleTemporaryFiles(const QString& folder, qint64 minimumAgeSeconds);

} // namespace BackupFileIO
