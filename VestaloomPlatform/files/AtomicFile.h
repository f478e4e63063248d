// The one way the program writes a file: whole or not at all.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// The bytes go to a temporary file beside the target (QSaveFile), which replaces the target only
// once every byte is known to be written: the write, the flush and the file's size are checked
// before the commit, since a commit does not report a flush that failed (a full disk would leave an
// empty file in place of the good one). On failure the target is left as it was.
namespace AtomicFile
{

enum class Durability {
    // Left to the system's write-back: complete after a crash of the program, not of the machine.
    deferred,
    // The file's data reaches the disk before the rename, and the folder's entry after it.
    synced,
};

struct Options {
    // Given to the new file before anything is written; without them a new file takes the
    // default mode and a replaced file keeps its own.
    std::optional<QFileDevice::Permissions> permissions;
    Durability durability = Durability::deferred;
};

// 0 when the file is written, else the system's error number (EIO when the system gave none).
int write(const QString& path, const QByteArray& bytes, const Options& options = {});
// The same with the bytes written piece by piece by `produce`, for a file too large to hold in
// memory whole; `produce` returns false when a write failed. Its exceptions pass through, the
// target left as it was.
int write(const QString& path, const std::function<bool(QIODevice&)>& produce, const Options& options = {});

// Flushes a folder's entries (created, renamed, removed files) to the disk; best effort, since
// some file systems refuse to sync a folder.
void syncFolder(const QString& folder);

} // namespace AtomicFile
