// AttachmentLimits: the guarded read.
#include "store/AttachmentLimits.h"

#include "base/SystemErrorText.h"
#include "store/AppError.h"
#include "store/FileReadError.h"

#include "format/Formatting.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Owns a POSIX descriptor.
class ScopedDescriptor
{
public:
    explicit ScopedDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~ScopedDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void throwUnreadable(const QString& filePath, int error)
{
    throw FileReadError(FileReadError::Reason::unreadable, filePath, systemErrorText(error));
}

} // namespace

namespace AttachmentLimits
{

QString localizedMaximum()
{
    return Formatting::byteCountFile(maximumBytes);
}

QByteArray read(const QString& filePath, qint64 limit)
{
    limit = std::max<qint64>(limit, 0);
    const QByteArray nativePath = QFile::encodeName(filePath);

    // Look before opening: opening a pipe waits for a writer, and opening some devices acts on them.
    struct stat status = {};
    if (::stat(nativePath.constData(), &status) != 0)
        throwUnreadable(filePath, errno);
    if (!S_ISREG(status.st_mode))
        throw FileReadError(FileReadError::Reason::notARegularFile, filePath);
    if (status.st_size > limit)
        throw AppError::attachmentTooLarge(Formatting::byteCountFile(limit));

    // Non-blocking so that a path swapped for a pipe since the look cannot stall the open.
    ScopedDescriptor file(::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        throwUnreadable(filePath, errno);
    if (::fstat(file.get(), &status) != 0)
        throwUnreadable(filePath, errno);
    if (!S_ISREG(status.st_mode))
        throw FileReadError(FileReadError::Reason::notARegularFile, filePath);

    // The reported size may be 0 (/proc) or stale (a growing file): read one byte past the limit at
    // most, which is enough to know the file is too large.
    const qint64 ceiling = limit < std::numeric_limits<qint64>::max() ? limit + 1 : limit;
    QByteArray bytes;
    bytes.resize(std::min<qint64>(ceiling, std::max<qint64>(status.st_size + 1, 64 * 1024)));
    qint64 filled = 0;
    while (filled < ceiling) {
        if (filled == bytes.size())
            bytes.resize(std::min<qint64>(ceiling, bytes.size() * 2));
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throwUnreadable(filePath, errno);
        }
        if (count == 0)
            break;
        filled += count;
    }
    if (filled > limit)
        throw AppError::attachmentTooLarge(Formatting::byteCountFile(limit));
    bytes.truncate(filled);
    bytes.squeeze();
    return bytes;
}

} // namespace AttachmentLimits
