// Tests of the guarded read: the size limit at its boundary, sources without a size, and read errors.
#include "store/AppError.h"
#include "store/AttachmentLimits.h"
#include "store/FileReadError.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

class AttachmentLimitsTest : public ::testing::Test
{
protected:
    // A file of size bytes whose first and last bytes are marked, so a short or shifted read shows.
    QString makeFile(const QString& name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        if (size > 0) {
            file.seek(0);
            file.write("A", 1);
            file.seek(size - 1);
            file.write("Z", 1);
        }
        return path;
    }

    QTemporaryDir dir;
};

// Runs body, which must throw E, and hands the caught error back.
template <typename E, typename Body> std::optional<E> thrown(Body body)
{
    try {
        body();
    } catch (const E& error) {
        return error;
    } catch (...) {
        ADD_FAILURE() << "another exception";
    }
    return std::nullopt;
}

} // namespace

TEST_F(AttachmentLimitsTest, AFileOfExactlyTheMaximumIsReadWhole)
{
    const QString path = makeFile(QStringLiteral("limit.bin"), AttachmentLimits::maximumBytes);
    const QByteArray bytes = AttachmentLimits::read(path, AttachmentLimits::maximumBytes);
    ASSERT_EQ(bytes.size(), AttachmentLimits::maximumBytes);
    EXPECT_EQ(bytes.front(), 'A');
    EXPECT_EQ(bytes.back(), 'Z');
}

TEST_F(AttachmentLimitsTest, OneByteOverTheMaximumIsRefusedWithTheMaximumInTheMessage)
{
    const QString path = makeFile(QStringLiteral("over.bin"), AttachmentLimits::maximumBytes + 1);
    // Unreadable on purpose: unless the tests run as root, any attempt to open the file would end in
    // a read error, so the size alone must decide.
    QFile::setPermissions(path, QFileDevice::Permissions());
    const auto error = thrown<AppError>([&] { AttachmentLimits::read(path, AttachmentLimits::maximumBytes); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, AppError::attachmentTooLarge(AttachmentLimits::localizedMaximum()));
    EXPECT_EQ(error->errorDescription(),
        QStringLiteral(
            "Ce fichier dépasse la taille acceptée (21\u202FMo). Choisissez-en un plus léger ou réduisez-le."));
}

TEST_F(AttachmentLimitsTest, SmallFilesAroundALimitPassOrAreRefused)
{
    constexpr qint64 limit = 100'000;
    struct Case {
        const char* name;
        qint64 size;
        bool passes;
    };
    for (const Case& c : { Case { "empty", 0, true }, Case { "one byte under", limit - 1, true },
             Case { "exactly the limit", limit, true }, Case { "one byte over", limit + 1, false },
             Case { "far over", 50 * limit, false } }) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QString::fromLatin1(c.name), c.size);
        if (c.passes) {
            const QByteArray bytes = AttachmentLimits::read(path, limit);
            EXPECT_EQ(bytes.size(), c.size);
        } else {
            const auto error = thrown<AppError>([&] { AttachmentLimits::read(path, limit); });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->errorCase(), AppError::Case::attachmentTooLarge);
        }
    }
}

TEST_F(AttachmentLimitsTest, AFileThatReportsNoSizeIsReadAndStillHeldToTheLimit)
{
    // /proc files are regular files that report a size of 0.
    const QString status = QStringLiteral("/proc/self/status");
    if (!QFile::exists(status))
        GTEST_SKIP() << "no /proc on this machine";

    const QByteArray bytes = AttachmentLimits::read(status, AttachmentLimits::maximumBytes);
    EXPECT_TRUE(bytes.startsWith("Name:")) << bytes.left(40).toStdString();

    const auto error = thrown<AppError>([&] { AttachmentLimits::read(status, 16); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), AppError::Case::attachmentTooLarge);
}

TEST_F(AttachmentLimitsTest, DevicesAndDirectoriesAreRefusedUnread)
{
    for (const QString& path : { QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), dir.path() }) {
        SCOPED_TRACE(path.toStdString());
        const auto error = thrown<FileReadError>([&] { AttachmentLimits::read(path, AttachmentLimits::maximumBytes); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason(), FileReadError::Reason::notARegularFile);
        EXPECT_EQ(error->errorDescription(),
            QStringLiteral("Ce n’est pas un fichier ordinaire : choisissez un fichier enregistré sur le disque."));
    }
}

TEST_F(AttachmentLimitsTest, APipeIsRefusedWithoutTakingAnythingFromItsWriter)
{
    const QString path = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    constexpr qint64 limit = 64 * 1024;

    // Given a writer that offers four times the limit as soon as a reader opens the pipe
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> stop = false;
    std::atomic<qint64> taken = 0;
    std::atomic<bool> connected = false;
    std::thread writer([&] {
        while (!stop) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            connected = true;
            ::fcntl(fd, F_SETFL, 0);
            const std::vector<char> chunk(4096, 'x');
            while (taken < 4 * limit) {
                const ssize_t n = ::write(fd, chunk.data(), chunk.size());
                if (n <= 0)
                    break;
                taken += n;
            }
            ::close(fd);
            return;
        }
    });

    // When the pipe is read
    const auto error = thrown<FileReadError>([&] { AttachmentLimits::read(path, limit); });
    stop = true;
    writer.join();

    // Then it is refused and its writer never found a reader
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), FileReadError::Reason::notARegularFile);
    EXPECT_FALSE(connected);
    EXPECT_EQ(taken, 0);
}

TEST_F(AttachmentLimitsTest, AMissingFileGivesAReadErrorWithTheSystemsReasonInFrench)
{
    const QString path = dir.filePath(QStringLiteral("absent.pdf"));
    const auto error = thrown<FileReadError>([&] { AttachmentLimits::read(path, AttachmentLimits::maximumBytes); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason(), FileReadError::Reason::unreadable);
    EXPECT_EQ(error->filePath(), path);
    // In French whatever the process's locale: the C library's text would follow the locale.
    EXPECT_EQ(error->errorDescription(),
        QStringLiteral("Le fichier n’a pas pu être lu (le fichier ou le dossier n’existe pas)."));
}

TEST(AttachmentLimits, MaximumIsWrittenInDecimalUnitsInTheUsersLanguage)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString french = AttachmentLimits::localizedMaximum();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = AttachmentLimits::localizedMaximum();
    QLocale::setDefault(previous);

    EXPECT_EQ(french, QStringLiteral("21\u202FMo"));
    EXPECT_EQ(english, QStringLiteral("21 MB"));
}
