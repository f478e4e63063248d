// The local socket between the running application and other processes.
#include "ipc/InstanceChannel.h"
#include "support/EnvironmentGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// Every test gets its own runtime folder, so no running application is disturbed.
class InstanceChannelTest : public ::testing::Test
{
protected:
    // The channel's folder follows XDG_RUNTIME_DIR, so the variable must point at the temporary
    // folder before a test makes a channel or asks for a socket path.
    void SetUp() override
    {
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    // Created anew with each test's fixture and removed with it, so a socket or lock file left by
    // one test is not seen by the next.
    QTemporaryDir m_runtime;
    QByteArray m_previous;
};

TEST_F(InstanceChannelTest, SocketLivesInTheRuntimeFolderReadableByTheUserOnly)
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    EXPECT_EQ(QFileInfo(channel.path()).absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
    struct stat status {
    };
    ASSERT_EQ(::stat(QFile::encodeName(channel.path()).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // Exact comparison of the nine permission bits: read and write for the owner, nothing for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(InstanceChannelTest, MessagesReachTheServer)
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    // The spies are connected before anything is sent, since a signal emitted earlier would not be
    // recorded.
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    QSignalSpy changed(&channel, &InstanceChannel::changed);
    QSignalSpy activated(&channel, &InstanceChannel::activateRequested);

    const QUuid id = QUuid::fromString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    ASSERT_TRUE(InstanceChannel::sendOpen(
        QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("test.instance")));
    // wait() turns the event loop so that the channel can handle the line, and gives up after two
    // seconds.
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(
        opened.first().first().toString(), QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF"));

    ASSERT_TRUE(InstanceChannel::sendChanged({ id }, QStringLiteral("test.instance")));
    ASSERT_TRUE(changed.wait(2000));
    EXPECT_EQ(changed.first().first().value<QList<QUuid>>(), QList<QUuid> { id });

    ASSERT_TRUE(InstanceChannel::sendActivate(QStringLiteral("test.instance")));
    ASSERT_TRUE(activated.wait(2000));
}

TEST_F(InstanceChannelTest, MalformedLinesAreDropped)
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    QSignalSpy changed(&channel, &InstanceChannel::changed);

    // Each line is delivered, so sendLine returns true; it is the receiver that drops it. In turn:
    // no JSON, an array instead of an object, a number where a link belongs, a text that is no
    // UUID, and two keys in one object, which is refused although its link is well formed.
    for (const char* line : { "not json", "[1,2]", R"({"open":42})", R"({"changed":["nope"]})",
             R"({"open":"vestaloom://expiring","changed":[]})" })
        ASSERT_TRUE(InstanceChannel::sendLine(line, QStringLiteral("test.instance")));
    // A well-formed line after them still arrives, alone.
    ASSERT_TRUE(InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance")));
    ASSERT_TRUE(opened.wait(2000));
    // The fifth malformed line carries the same link as the good one, so the count, not the text,
    // shows that it was dropped.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(InstanceChannelTest, NobodyListeningMeansNoHandOff)
{
    EXPECT_FALSE(
        InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance"), 200));
}

TEST_F(InstanceChannelTest, ASecondServerIsRefusedWhileTheFirstLives)
{
    InstanceChannel first(QStringLiteral("test.instance"));
    ASSERT_TRUE(first.listen());
    InstanceChannel second(QStringLiteral("test.instance"));
    // Both channels share a name and a runtime folder, hence a socket path. They also live in one
    // process, so the refusal cannot rest on the process being a different one.
    EXPECT_FALSE(second.listen());
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashedInstanceIsReplaced)
{
    // The path is known without a channel, which lets the test occupy it before listen() runs.
    const QString path = InstanceChannel::socketPath(QStringLiteral("test.instance"));
    {
        // A plain file where the socket would be: nobody answers on it.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceChannel channel(QStringLiteral("test.instance"));
    // The existence of the path alone must not count as a living instance: listen() has to take it
    // over, and the message sent below proves that the new socket answers.
    ASSERT_TRUE(channel.listen());
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    ASSERT_TRUE(InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance")));
    EXPECT_TRUE(opened.wait(2000));
}

TEST_F(InstanceChannelTest, AFreshLockFileOfSomeoneElseNeitherHoldsNorStopsTheElection)
{
    // Made a moment ago and held by no election: nothing in it says who made it or whether it lives.
    QFile lock(m_runtime.filePath(QStringLiteral("test.instance.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("?\n");
    lock.close();

    InstanceChannel channel(QStringLiteral("test.instance"));
    // The file lies beside the socket under the name of the channel, yet listen() must succeed
    // without waiting for the file to age or for its maker to go.
    ASSERT_TRUE(channel.listen());
    QSignalSpy activated(&channel, &InstanceChannel::activateRequested);
    ASSERT_TRUE(InstanceChannel::sendActivate(QStringLiteral("test.instance")));
    EXPECT_TRUE(activated.wait(2000));
}

// Without XDG_RUNTIME_DIR, in a temporary folder and a cache of the test's own (TMPDIR,
// XDG_CACHE_HOME), the variables restored however the test ends.
class InstanceChannelWithoutRuntimeFolderTest : public ::testing::Test
{
protected:
    // All three variables change before a channel exists: without a runtime folder, the socket's
    // place depends on the temporary folder and, if that one is refused, on the cache.
    void SetUp() override
    {
        m_environment.push_back(std::make_unique<EnvironmentGuard>("XDG_RUNTIME_DIR", std::nullopt));
        m_environment.push_back(std::make_unique<EnvironmentGuard>("TMPDIR", m_temporary.path().toUtf8()));
        m_environment.push_back(std::make_unique<EnvironmentGuard>(
            "XDG_CACHE_HOME", m_temporary.filePath(QStringLiteral("cache")).toUtf8()));
    }

    // The first choice without a runtime folder. The name ends with the user's number, for
    // instance "-1000" for user 1000, so that users sharing a temporary folder do not collide.
    QString privateFolder() const
    {
        return QDir(m_temporary.path()).filePath(QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER "-%1").arg(::getuid()));
    }
    // The second choice, taken when the folder above exists but is refused.
    QString cacheFolder() const
    {
        return m_temporary.filePath(QStringLiteral("cache/" VESTALOOM_BUNDLE_IDENTIFIER "-runtime"));
    }

    // Short, under /tmp: a socket path may not exceed 107 bytes, and the run's own TMPDIR is deep.
    QTemporaryDir m_temporary { QStringLiteral("/tmp/vl-XXXXXX") };
    // Declared after m_temporary and so destroyed before it: the variables are restored while the
    // folder they name still exists.
    std::vector<std::unique_ptr<EnvironmentGuard>> m_environment;
};

// The warnings logged while it lives.
class WarningLog
{
public:
    // The list is static because Qt takes a plain function as its handler, which cannot reach an
    // object. It is emptied here so that each log starts from nothing; two logs alive at once
    // would share it.
    WarningLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&WarningLog::take);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    QStringList lines() const { return s_lines; }

private:
    // Messages of other types are dropped, and none is passed on to the previous handler, so they
    // stay out of the test's output.
    static void take(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_lines.append(message);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// lstat does not follow links, so a link to a private folder fails the directory check here
// instead of passing for the folder it points to.
void expectPrivateFolder(const QString& folder)
{
    struct stat status {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());
}

TEST_F(InstanceChannelWithoutRuntimeFolderTest, TheSocketLivesInAFolderOfTheUsersOwn)
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    EXPECT_EQ(QFileInfo(channel.path()).absolutePath(), privateFolder());
    expectPrivateFolder(privateFolder());

    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    ASSERT_TRUE(InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance")));
    EXPECT_TRUE(opened.wait(2000));
}

// Anyone may make that folder in the temporary folder first: the program refuses it, says so,
// and keeps its single instance in a folder of the user's cache.
TEST_F(InstanceChannelWithoutRuntimeFolderTest, AFolderThatIsNotTheUsersAloneIsRefusedForOneInTheUsersCache)
{
    const QString folder = privateFolder();
    // Private and owned by the user, so the link case is refused for being a link and not for the
    // rights of its target.
    const QString elsewhere = m_temporary.filePath(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkdir(elsewhere, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    struct Case {
        const char* what;
        // Returns false when the situation cannot be created, as for an ordinary user giving a
        // folder away; the loop then skips the case.
        std::function<bool()> make;
    };
    const Case cases[] = {
        { "open to others", [&] { return ::mkdir(QFile::encodeName(folder).constData(), 0777) == 0; } },
        { "open to the group", [&] { return ::mkdir(QFile::encodeName(folder).constData(), 0770) == 0; } },
        { "a link to another folder", [&] { return QFile::link(elsewhere, folder); } },
        { "a plain file", [&] { return QFile(folder).open(QIODevice::WriteOnly); } },
        { "another user's",
            [&] {
                // Only the superuser can give a folder away.
                return ::getuid() == 0 && ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0
                    && ::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // mkdir removes the mask's bits from the mode: under a mask of 022, 0777 would become
        // 0755. With the mask at 0 the folders are exactly as open as the case says.
        const mode_t previous = ::umask(0);
        const bool made = c.make();
        ::umask(previous);
        if (!made)
            continue;
        {
            // Made before the channel so that it catches warnings from the channel's whole life.
            // Both end with this block, before the folder is removed for the next case.
            const WarningLog log;
            InstanceChannel channel(QStringLiteral("test.instance"));
            ASSERT_TRUE(channel.listen());
            EXPECT_EQ(QFileInfo(channel.path()).absolutePath(), cacheFolder());
            expectPrivateFolder(cacheFolder());
            // Neither the refused folder nor, through the link, its target may have received a
            // socket.
            EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/test.instance.sock")));
            EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/test.instance.sock")));
            ASSERT_FALSE(log.lines().isEmpty());
            EXPECT_TRUE(log.lines().first().contains(folder)) << log.lines().first().toStdString();

            QSignalSpy activated(&channel, &InstanceChannel::activateRequested);
            // The sender works out the path on its own, so this succeeds only if it reaches the
            // same fallback folder as the listener.
            ASSERT_TRUE(InstanceChannel::sendActivate(QStringLiteral("test.instance")));
            EXPECT_TRUE(activated.wait(2000));
        }
        // A link is removed as a file, so only the link goes and its target stays for the later
        // cases.
        if (QFileInfo(folder).isSymLink() || QFileInfo(folder).isFile())
            QFile::remove(folder);
        else
            QDir(folder).removeRecursively();
    }
}

// A process of another user (the superuser starts it as "nobody") on the other end of the socket.
class ForeignPeer
{
public:
    // Listens on the path, takes one connection and reports the bytes it received.
    static ForeignPeer listening(const QString& path)
    {
        // This function runs in the child process. Its result is 0 when a sender connects and
        // closes without writing, and -1 when no connection could be taken, which keeps silence
        // and failure apart.
        return ForeignPeer(path, [](int fd, const sockaddr_un& address) {
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
                return -1;
            // Blocks until somebody connects, so result() blocks as well if nobody does.
            const int connection = ::accept(fd, nullptr, nullptr);
            if (connection < 0)
                return -1;
            char buffer[256];
            int received = 0;
            for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
                received += int(n);
            return received;
        });
    }
    // Connects to the path and writes one line.
    static ForeignPeer sending(const QString& path, const QByteArray& line)
    {
        return ForeignPeer(path, [line](int fd, const sockaddr_un& address) {
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return -1;
            return int(::write(fd, line.constData(), size_t(line.size())));
        });
    }

    // Whether the peer listens (or has connected) yet.
    bool ready() const { return m_pid > 0; }
    // What the peer's work returned; -1 on failure.
    int result()
    {
        // Blocks until the child has written its number. Call it once: it then reaps the child and
        // closes the pipe.
        int value = -1;
        if (::read(m_pipe, &value, sizeof value) != sizeof value)
            value = -1;
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_pipe);
        return value;
    }

private:
    template <class Work> ForeignPeer(const QString& path, Work work)
    {
        // The address is filled in before the fork, so the child has no conversion or allocation
        // left to do for it.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        // The structure starts zeroed, so the copied path ends with a zero byte as long as it is
        // shorter than sun_path. Nothing checks the length here, so callers must pass a short
        // path.
        std::copy(encoded.cbegin(), encoded.cend(), address.sun_path);
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only system calls from here: the child of a threaded process.
            ::close(pipe[0]);
            int value = -1;
            // The order matters: groups first, the user last, because once the superuser's
            // identity is gone the process may no longer change its groups. If one step fails, the
            // work is not run and -1 is reported.
            if (::syscall(SYS_setgroups, 0, nullptr) == 0 && ::syscall(SYS_setresgid, 65534, 65534, 65534) == 0
                && ::syscall(SYS_setresuid, 65534, 65534, 65534) == 0) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                value = fd < 0 ? -1 : work(fd, address);
            }
            (void)!::write(pipe[1], &value, sizeof value);
            ::_exit(0);
        }
        ::close(pipe[1]);
        // With the parent's copy of the write end closed, a child that dies early gives an end of
        // file in result() instead of an endless wait.
        m_pipe = pipe[0];
    }

    pid_t m_pid = -1;
    int m_pipe = -1;
};

TEST_F(InstanceChannelTest, AListenerOfAnotherUserIsNeverHandedALink)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    // A runtime folder others may enter, as a shared temporary folder would be.
    ASSERT_TRUE(QFile::setPermissions(m_runtime.path(), QFileDevice::Permissions(0x7777)));
    const QString path = InstanceChannel::socketPath(QStringLiteral("test.instance"));
    // The child binds in its own time after the fork, which is why the test waits for the socket
    // file before it sends.
    ForeignPeer stranger = ForeignPeer::listening(path);
    ASSERT_TRUE(stranger.ready());
    ASSERT_TRUE(QTest::qWaitFor([&path] { return QFileInfo::exists(path); }, 5000));

    EXPECT_FALSE(InstanceChannel::sendOpen(
        QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("test.instance")));
    // 0 says that the sender connected and left without writing a byte; -1 would mean that the
    // peer never took a connection, which would prove nothing.
    EXPECT_EQ(stranger.result(), 0) << "the link never reached the other user";
}

TEST_F(InstanceChannelTest, ALineFromAnotherUserIsDropped)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only the superuser can play another user";
    ASSERT_TRUE(QFile::setPermissions(m_runtime.path(), QFileDevice::Permissions(0x7777)));
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    // Open the socket to everyone, as a socket in a shared folder might be.
    ASSERT_TRUE(QFile::setPermissions(channel.path(), QFileDevice::Permissions(0x6666)));
    ForeignPeer stranger = ForeignPeer::sending(channel.path(),
        R"({"open":"vestaloom://expiring"})"
        "\n");
    ASSERT_TRUE(stranger.ready());
    // Shows that the line was really written, so the silence checked below comes from the channel
    // dropping it and not from a failed connection.
    EXPECT_GT(stranger.result(), 0) << "the stranger reached the socket";
    // An absent signal cannot be waited for, so the event loop turns for a fixed time in which the
    // line would have been handled.
    QTest::qWait(500);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
