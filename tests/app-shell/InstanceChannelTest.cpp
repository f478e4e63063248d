// The local socket between the running application and other processes.
#include "ipc/InstanceChannel.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Every test gets its own runtime folder, so no running application is disturbed.
class InstanceChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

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
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(InstanceChannelTest, MessagesReachTheServer)
{
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    QSignalSpy changed(&channel, &InstanceChannel::changed);
    QSignalSpy activated(&channel, &InstanceChannel::activateRequested);

    const QUuid id = QUuid::fromString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
    ASSERT_TRUE(InstanceChannel::sendOpen(
        QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("test.instance")));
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

    for (const char* line : { "not json", "[1,2]", R"({"open":42})", R"({"changed":["nope"]})",
             R"({"open":"vestaloom://expiring","changed":[]})" })
        ASSERT_TRUE(InstanceChannel::sendLine(line, QStringLiteral("test.instance")));
    // A well-formed line after them still arrives, alone.
    ASSERT_TRUE(InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance")));
    ASSERT_TRUE(opened.wait(2000));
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
    EXPECT_FALSE(second.listen());
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashedInstanceIsReplaced)
{
    const QString path = InstanceChannel::socketPath(QStringLiteral("test.instance"));
    {
        // A plain file where the socket would be: nobody answers on it.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceChannel channel(QStringLiteral("test.instance"));
    ASSERT_TRUE(channel.listen());
    QSignalSpy opened(&channel, &InstanceChannel::openRequested);
    ASSERT_TRUE(InstanceChannel::sendOpen(QStringLiteral("vestaloom://expiring"), QStringLiteral("test.instance")));
    EXPECT_TRUE(opened.wait(2000));
}

} // namespace
