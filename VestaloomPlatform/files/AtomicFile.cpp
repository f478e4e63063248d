// The one way the program writes a file: whole or not at all.
#include "files/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The errno a failed Qt call left, or EIO when it left none.
int lastSystemError()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

int AtomicFile::write(const QString& path, const QByteArray& bytes, const Options& options)
{
    return write(
        path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, options);
}

int AtomicFile::write(const QString& path, const std::function<bool(QIODevice&)>& produce, const Options& options)
{
    QSaveFile file(path);
    // Cleared so that a failure which sets no errno is reported as EIO, not as a code left by some
    // earlier call.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return lastSystemError();
    if (options.permissions && !file.setPermissions(*options.permissions))
        return lastSystemError();
    errno = 0;
    // The flush hands buffered bytes to the system; the size check and fdatasync below would miss
    // them otherwise.
    if (!produce(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return lastSystemError();
    // No call failed here, so there is no errno to pass on. produce must also leave the position
    // at the end of the file.
    if (file.size() != file.pos())
        return EIO;
    if (options.durability == Durability::synced && ::fdatasync(file.handle()) != 0)
        return lastSystemError();
    errno = 0;
    if (!file.commit())
        return lastSystemError();
    // The new file is already in place, so a folder that cannot be synced does not turn the result
    // into an error.
    if (options.durability == Durability::synced)
        syncFolder(QFileInfo(path).path());
    return 0;
}

void AtomicFile::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
