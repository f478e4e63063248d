// The files of an on-disk store.
#include "persistence/StoreFiles.h"

#include "persistence/PersistenceError.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StoreFiles
{

namespace
{
// Builds the exception text from errno, so it must be called before anything else can overwrite
// it; prepare() uses it for each step that must succeed, while narrowing the modes is best effort.
[[noreturn]] void failWith(const QString& what, const QString& path)
{
    throw PersistenceError(PersistenceError::Code::FileSystem,
        QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno))));
}
} // namespace

void prepare(const QString& storePath)
{
    const QFileInfo info(storePath);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (!QDir().mkpath(parent))
            failWith(QStringLiteral("Cannot create the folder"), parent);
        // Plain mkdir sets the mode at creation, leaving no moment with wider access. EEXIST is
        // accepted because another process may have made the folder since the test above.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
            failWith(QStringLiteral("Cannot create the folder"), folder);
    }
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    // Without O_TRUNC or O_EXCL, an existing store is opened with its contents untouched.
    const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        failWith(QStringLiteral("Cannot open the store"), info.absoluteFilePath());
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid())
        ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* suffix : { "-wal", "-shm", "-journal" }) {
        const QByteArray companion = file + suffix;
        // Absent companions fail the stat and are skipped, as are files owned by another user.
        if (::stat(companion.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::chmod(companion.constData(), 0600);
    }
}

} // namespace StoreFiles
