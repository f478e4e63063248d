// Tests of the atomic write: replaced whole or left alone, also when the disk fills up.
#include "files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{

// Exercises AtomicFile::write on real temporary folders: content, permissions, the returned error
// code and what is left in the folder. A full disk is imitated by lowering the process's file size
// limit for the length of a scope. After each failure under that limit the old content must still
// be there, with no other file beside it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    // Hidden and system files are listed too, so that a leftover temporary file with a leading dot
    // would be noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Files may not grow past `bytes` while it lives: writes beyond fail with EFBIG, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which the
        // code under test can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. An unprivileged process may raise it again up to the
        // hard one, which the destructor depends on.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved {};
    void (*m_signal)(int) = nullptr;
};

} // namespace

TEST(AtomicFile, WritesReplacesAndAppliesTheGivenMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("snapshot.json"));
    const AtomicFile::Options ownerOnly { QFileDevice::ReadOwner | QFileDevice::WriteOwner,
        AtomicFile::Durability::synced };

    EXPECT_EQ(AtomicFile::write(path, "first", ownerOnly), 0);
    EXPECT_EQ(contents(path), QByteArray("first"));
    // Owner, group and others; the user bits repeat the owner's.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    EXPECT_EQ(AtomicFile::write(path, "second, longer"), 0);
    EXPECT_EQ(contents(path), QByteArray("second, longer"));
    EXPECT_EQ(AtomicFile::write(path, QByteArray()), 0);
    EXPECT_EQ(contents(path), QByteArray());
    // An unreadable file also reads as empty through contents(), so this listing is what shows
    // that the empty file exists.
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("snapshot.json") });
}

TEST(AtomicFile, AFullDiskLeavesTheOldFileInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("manifest.json"));
    ASSERT_EQ(AtomicFile::write(path, "the good content"), 0);

    const QByteArray large(256 * 1024, 'x');
    for (const AtomicFile::Durability durability :
        { AtomicFile::Durability::deferred, AtomicFile::Durability::synced }) {
        int error = 0;
        {
            // The inner scope lifts the limit before the expectations run, so that only the write
            // is subject to it.
            const FileSizeLimit full(4096);
            error = AtomicFile::write(path, large, { std::nullopt, durability });
        }
        EXPECT_NE(error, 0);
        EXPECT_EQ(contents(path), QByteArray("the good content"));
        EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("manifest.json") });
    }
}

TEST(AtomicFile, AFolderThatCannotTakeTheFileReportsTheSystemError)
{
    QTemporaryDir dir;
    EXPECT_EQ(AtomicFile::write(dir.filePath(QStringLiteral("missing/file")), "x"), ENOENT);
}
