// BackupFileIO: the few file-system steps backups need, private folders and atomic writes.
#include "backup/BackupFileIO.h"

#include "backup/BackupFileError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QLatin1String kTemporarySuffix(".partial");

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Closes the descriptor on every path out of a scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the error a close can reveal (deferred write errors).
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

void syncFolder(const QString& folder)
{
    Descriptor fd(::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get()); // best effort: some file systems refuse to sync a folder
}

} // namespace

void BackupFileIO::makeFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat info {
    };
    if (::stat(native(clean).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return;
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, ENOTDIR);
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean)
        makeFolder(parent);
    if (::mkdir(native(clean).constData(), 0700) != 0 && errno != EEXIST)
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, errno);
    if (::stat(native(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, ENOTDIR);
}

void BackupFileIO::writeAtomically(const QString& path, const QByteArray& bytes, Durability durability)
{
    const QFileInfo target(path);
    const QString folder = target.path();
    const QString temporary = folder + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate64(), 36) + kTemporarySuffix;
    const QByteArray temporaryName = native(temporary);

    const auto fail = [&](int error) {
        ::unlink(temporaryName.constData());
        throw BackupFileError(BackupFileError::Operation::writing, path, error);
    };

    Descriptor fd(::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        throw BackupFileError(BackupFileError::Operation::writing, path, errno);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd.get(), data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data += n;
        left -= n;
    }
    if (durability == Durability::synced && ::fdatasync(fd.get()) != 0)
        fail(errno);
    if (fd.close() != 0)
        fail(errno);
    if (::rename(temporaryName.constData(), native(path).constData()) != 0)
        fail(errno);
    if (durability == Durability::synced)
        syncFolder(folder);
}

QByteArray BackupFileIO::readAll(const QString& path)
{
    const auto fail = [&](int error) { throw BackupFileError(BackupFileError::Operation::reading, path, error); };
    Descriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(errno);
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0)
        fail(errno);
    if (!S_ISREG(info.st_mode))
        fail(EISDIR);
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

bool BackupFileIO::isTemporaryName(QStringView fileName)
{
    return fileName.startsWith(QLatin1Char('.')) && fileName.endsWith(kTemporarySuffix);
}

void BackupFileIO::removeStaleTemporaryFiles(const QString& folder, qint64 minimumAgeSeconds)
{
    const QDir dir(folder);
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (isTemporaryName(entry.fileName()) && entry.lastModified().toUTC() <= limit)
            QFile::remove(entry.absoluteFilePath());
}
