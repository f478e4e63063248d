// BackupFileIO: the few file-system steps backups need, private folders and atomic writes.
#include "backup/BackupFileIO.h"

#include "backup/BackupFileError.h"
#include "files/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Only isEarlierWriterName uses this ending; writeAtomically passes no temporary name to
// AtomicFile, so changing it affects recognition and not writing.
const QLatin1String kTemporarySuffix(".partial");

// Gives the bytes the POSIX calls take. The array is a temporary, so callers use its constData()
// inside the same call expression; a pointer kept longer would dangle.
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
        // A failed open leaves -1 here, which must not be passed to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, and the second close could hit a descriptor opened
    // in between.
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

} // namespace

// Climbs by recursion to the nearest ancestor that exists, then creates folders on the way back
// down. With only /a present, /a/b/c calls itself for /a/b and /a, returns at /a, then makes /a/b
// and /a/b/c. An error names the level that failed, not necessarily the path first asked for.
void BackupFileIO::makeFolder(const QString& path)
{
    // The parent is found by cutting the last component, so the path must be absolute and without
    // a trailing slash: the parent of "/a/b/" would come out as "/a/b".
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    struct stat info {
    };
    // Follows symbolic links, so a link to a folder is accepted. Any failure of stat, not just
    // absence, goes on to mkdir, whose errno is then reported.
    if (::stat(native(clean).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return;
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, ENOTDIR);
    }
    const QString parent = QFileInfo(clean).path();
    // The root is its own parent; without this test the recursion would not end there.
    if (parent != clean)
        makeFolder(parent);
    // Another process may create the folder after the first stat, so EEXIST is no failure yet; the
    // stat below decides whether what exists is a folder.
    if (::mkdir(native(clean).constData(), 0700) != 0 && errno != EEXIST)
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, errno);
    if (::stat(native(clean).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw BackupFileError(BackupFileError::Operation::creatingFolder, path, ENOTDIR);
}

void BackupFileIO::writeAtomically(const QString& path, const QByteArray& bytes)
{
    // A short write counts as a failure. Capturing the bytes by reference is enough because the
    // writing ends before this call returns.
    writeAtomically(path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

void BackupFileIO::writeAtomically(const QString& path, const std::function<bool(QIODevice&)>& produce)
{
    const AtomicFile::Options options { QFileDevice::ReadOwner | QFileDevice::WriteOwner,
        AtomicFile::Durability::synced };
    // AtomicFile::write reports trouble as a nonzero code, which becomes the exception here;
    // exceptions from `produce` are not caught.
    if (const int error = AtomicFile::write(path, produce, options); error != 0)
        throw BackupFileError(BackupFileError::Operation::writing, path, error);
}

QByteArray BackupFileIO::readAll(const QString& path, qint64 limit)
{
    // Always throws, so the code after each call to it may assume the check passed.
    const auto fail = [&](int error) { throw BackupFileError(BackupFileError::Operation::reading, path, error); };
    // Looked at before opening: opening a pipe waits for a writer, and a device may never end.
    struct stat info {
    };
    if (::stat(native(path).constData(), &info) != 0)
        fail(errno);
    if (!S_ISREG(info.st_mode))
        fail(EISDIR);
    if (info.st_size > limit)
        fail(EFBIG);
    // The path may have been replaced since the look above: O_NONBLOCK keeps the open from waiting
    // if it is now a pipe, and O_NOCTTY keeps a terminal from becoming the controlling one.
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    Descriptor fd(::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        fail(errno);
    // Asks about the file actually opened, whatever the path named at the first look.
    if (::fstat(fd.get(), &info) != 0)
        fail(errno);
    if (!S_ISREG(info.st_mode))
        fail(EISDIR);
    QByteArray bytes;
    // The size is not compared with the limit again after fstat, so the reservation is capped in
    // case the file has grown.
    bytes.reserve(qsizetype(std::min<qint64>(info.st_size, limit)));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before it delivered anything; the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (n == 0)
            break;
        // Tested before appending, so `bytes` stays within the limit; a file of exactly `limit`
        // bytes passes.
        if (bytes.size() + n > limit)
            fail(EFBIG); // grew since the look
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

namespace
{

// The writer's temporary name for a final name: the final name and six letters or digits.
bool isAtomicWriterName(QStringView fileName, const std::function<bool(QStringView)>& isFinalName)
{
    constexpr qsizetype kRandom = 6;
    // The shortest match is one character, a dot and six more. For "a.json.Xy12Zk", 13 characters
    // long, the dot must be at index 6, and "a.json" goes to isFinalName.
    if (fileName.size() < kRandom + 2 || fileName[fileName.size() - kRandom - 1] != QLatin1Char('.'))
        return false;
    for (QChar c : fileName.last(kRandom))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    return isFinalName(fileName.chopped(kRandom + 1));
}

// The name earlier versions wrote under: ".", the final name, ".", a base-36 number, ".partial".
bool isEarlierWriterName(QStringView fileName, const std::function<bool(QStringView)>& isFinalName)
{
    if (!fileName.startsWith(QLatin1Char('.')) || !fileName.endsWith(kTemporarySuffix))
        return false;
    const QStringView inner = fileName.sliced(1).chopped(kTemporarySuffix.size());
    // The final name may contain dots itself, so the last one separates: "a.json.1x" splits at
    // index 6 into "a.json" and "1x".
    const qsizetype dot = inner.lastIndexOf(QLatin1Char('.'));
    // Refuses an empty final name, an empty number and a number of more than 13 characters.
    if (dot <= 0 || dot == inner.size() - 1 || inner.size() - dot - 1 > 13)
        return false;
    for (QChar c : inner.sliced(dot + 1))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z')))
            return false;
    return isFinalName(inner.first(dot));
}

} // namespace

bool BackupFileIO::isTemporaryName(QStringView fileName, const std::function<bool(QStringView)>& isFinalName)
{
    return isAtomicWriterName(fileName, isFinalName) || isEarlierWriterName(fileName, isFinalName);
}

void BackupFileIO::removeStaleTemporaryFiles(
    const QString& folder, qint64 minimumAgeSeconds, const std::function<bool(QStringView)>& isFinalName)
{
    const QDir dir(folder);
    // A recent temporary file may belong to a writer still at work, hence the age; a file modified
    // exactly at this moment already counts as old.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    // Hidden files must be listed because the earlier names begin with a dot.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // The result of the removal is ignored, so a file that cannot be deleted simply stays until
    // another call.
    for (const QFileInfo& entry : entries)
        if (!entry.isSymLink() && isTemporaryName(entry.fileName(), isFinalName)
            && entry.lastModified().toUTC() <= limit)
            QFile::remove(entry.absoluteFilePath());
}
