// Reminders through a real private session bus: the agent delivers each due request once, across restarts.
#include "calendar/Calendar.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationDeliverer.h"
#include "integrations/NotificationDesktopCenter.h"
#include "integrations/NotificationManager.h"
#include "integrations/NotificationRequestQueue.h"
#include "ipc/InstanceChannel.h"
#include "support/EnvironmentGuard.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace
{

// A notification server of our own: it records what it is asked to show, and shows it, refuses
// it or never answers.
class FakeNotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    enum class Answer { show, refuse, silent };

    QStringList shown() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_shown;
    }
    // The actions asked for each notification shown, in order.
    QList<QStringList> actions() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_actions;
    }
    int calls() const { return m_calls; }
    // The title of every notification asked for, shown or not, in order.
    QStringList asked() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_asked;
    }
    void answer(Answer answer) { m_answer = answer; }

    // What the service says when the user activates a notification.
    static void emitActionInvoked(const QDBusConnection& bus, uint id, const QString& actionKey)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        bus.send(signal);
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(appName);
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(body);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        ++m_calls;
        {
            const QMutexLocker lock(&m_mutex);
            m_asked.append(summary);
        }
        switch (m_answer.load()) {
        case Answer::refuse:
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refusé"));
            return 0;
        case Answer::silent:
            setDelayedReply(true);
            return 0;
        case Answer::show:
            break;
        }
        const QMutexLocker lock(&m_mutex);
        m_shown.append(summary);
        m_actions.append(actions);
        return static_cast<uint>(m_shown.size());
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
    QStringList GetCapabilities() { return { QStringLiteral("body") }; }

private:
    mutable QMutex m_mutex;
    QStringList m_shown;
    QStringList m_asked;
    QList<QStringList> m_actions;
    std::atomic<int> m_calls = 0;
    std::atomic<Answer> m_answer = Answer::show;
};

// A dbus-daemon of the test's own with a minimal configuration, so nothing installed on the
// machine is activated; its address, empty when it could not start.
QString startSessionBus(QProcess& daemon, const QString& folder)
{
    const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>)");
    file.close();
    daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
        return {};
    return QString::fromUtf8(daemon.readLine()).trimmed();
}

// Counts the times a file of a folder is written whole (created, or renamed into place).
class FileWrites
{
public:
    FileWrites(const QString& folder, const QString& name)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_name(QFile::encodeName(name))
    {
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileWrites() { ::close(m_fd); }
    FileWrites(const FileWrites&) = delete;
    FileWrites& operator=(const FileWrites&) = delete;

    // The writes since the last call.
    int take()
    {
        alignas(inotify_event) char buffer[16384];
        int count = 0;
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && m_name == event->name)
                    ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_fd;
    QByteArray m_name;
};

// A session bus of the test's own, and the server living on a thread of its own, so that a
// blocking call from the test's thread is answered.
class NotificationBusTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_daemon = std::make_unique<QProcess>();
        s_address = startSessionBus(*s_daemon, s_dir->path());
        // Programs started from here (the agent) join this bus.
        if (!s_address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", s_address.toUtf8());
    }
    static void TearDownTestSuite()
    {
        if (s_daemon) {
            s_daemon->terminate();
            s_daemon->waitForFinished(5000);
        }
        s_daemon.reset();
        s_dir.reset();
    }

    void SetUp() override
    {
        if (s_address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        static int n = 0;
        const QString suffix = QString::number(++n);
        server = std::make_unique<FakeNotificationServer>();
        serverThread.start();
        server->moveToThread(&serverThread);
        serverBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(s_address, QStringLiteral("server") + suffix));
        clientBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(s_address, QStringLiteral("client") + suffix));
        ASSERT_TRUE(serverBus->isConnected());
        ASSERT_TRUE(clientBus->isConnected());
    }

    void TearDown() override
    {
        for (QProcess* agent : { &agent1, &agent2 }) {
            if (agent->state() != QProcess::NotRunning) {
                agent->terminate();
                agent->waitForFinished(5000);
            }
        }
        if (serverBus) {
            serverBus->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            serverBus->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
            QDBusConnection::disconnectFromBus(serverBus->name());
            QDBusConnection::disconnectFromBus(clientBus->name());
        }
        serverThread.quit();
        serverThread.wait();
    }

    void runServer()
    {
        ASSERT_TRUE(serverBus->registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), server.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus->registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    void writeQueue(const QList<NotificationRequest>& requests)
    {
        ASSERT_TRUE(NotificationRequestQueue::save(dir.filePath(NotificationRequestQueue::fileName()), requests));
    }

    bool agentOnBus() const
    {
        return clientBus->interface()->isServiceRegistered(DesktopServiceFiles::agentBusName()).value();
    }

    void startAgent(QProcess& agent)
    {
        agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        agent.start(QStringLiteral(VESTALOOM_AGENT_PATH), { QStringLiteral("--data-folder"), dir.path() });
        ASSERT_TRUE(agent.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return agentOnBus(); }, 5000));
    }

    // The wall time of an instant in whole seconds, as requests carry it.
    static QDateTime wholeSeconds(const QDateTime& t)
    {
        const QDateTime local = t.toLocalTime();
        return NotificationRequest::wallTime(
            local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()));
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<QProcess> s_daemon;
    static inline QString s_address;

    QTemporaryDir dir;
    QThread serverThread;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<QDBusConnection> serverBus;
    std::unique_ptr<QDBusConnection> clientBus;
    QProcess agent1;
    QProcess agent2;
};

TEST_F(NotificationBusTest, AgentDeliversEachDueRequestOnceEvenAfterARestart)
{
    runServer();
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    writeQueue({
        { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"), now.addSecs(-3600) },
        { QStringLiteral("Vestaloom.expiry.B.0"), QStringLiteral("Bientôt"), QStringLiteral("b"), now.addSecs(3) },
        { QStringLiteral("Vestaloom.expiry.C.0"), QStringLiteral("Plus tard"), QStringLiteral("b"), now.addDays(3) },
    });
    startAgent(agent1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->shown().size() == 1; }, 5000));
    EXPECT_EQ(server->shown(), QStringList { QStringLiteral("Passé") }) << "a trigger already passed comes at once";

    // The timer wakes the agent for the next trigger, and for that one only.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->shown().size() == 2; }, 8000));
    EXPECT_EQ(server->shown().last(), QStringLiteral("Bientôt"));

    agent1.terminate();
    ASSERT_TRUE(agent1.waitForFinished(5000));
    startAgent(agent2);
    QTest::qWait(1500);
    EXPECT_EQ(server->shown(), (QStringList { QStringLiteral("Passé"), QStringLiteral("Bientôt") }));

    // A reschedule that moves a delivered reminder to another time is a new reminder.
    writeQueue({ { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Déplacé"), QStringLiteral("b"),
        now.addSecs(-60) } });
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->shown().size() == 3; }, 5000));
    EXPECT_EQ(server->shown().last(), QStringLiteral("Déplacé"));
}

TEST_F(NotificationBusTest, ApplicationSchedulesThroughTheFileAndStartsTheAgent)
{
    runServer();
    DesktopServiceFiles::overrideDataFolder(dir.path());
    auto center
        = std::make_shared<NotificationDesktopCenter>(dir.filePath(NotificationRequestQueue::fileName()), *clientBus);
    const NotificationManager manager(center);
    ASSERT_TRUE(manager.isAvailable());
    EXPECT_TRUE(manager.requestAuthorization().result());
    // Generous waits on conditions: a loaded machine may take seconds to start a process.
    ASSERT_TRUE(QTest::qWaitFor([this] { return agentOnBus(); }, 30000)) << "the application starts the agent";

    // The trigger is the start of the fire date's hour: with the fire date now, it has passed
    // whatever the time of day (a fire date minutes ahead may fall in the next hour).
    const QDateTime fire = QDateTime::currentDateTime();
    manager
        .reschedule(
            { { QStringLiteral("Vestaloom.expiry.D.0"), QStringLiteral("Garantie"), QStringLiteral("b"), fire } },
            Calendar::current())
        .waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server->shown().isEmpty(); }, 30000));
    EXPECT_EQ(server->shown(), QStringList { QStringLiteral("Garantie") });

    // The agent was started detached: end it by its process id.
    const uint pid = clientBus->interface()->servicePid(DesktopServiceFiles::agentBusName()).value();
    ASSERT_GT(pid, 0u);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !agentOnBus(); }, 30000));
    DesktopServiceFiles::overrideDataFolder(QString());
}

TEST_F(NotificationBusTest, AuthorizationIsTheServiceAnswering)
{
    NotificationDesktopCenter center(dir.filePath(NotificationRequestQueue::fileName()), *clientBus);
    EXPECT_FALSE(center.isAvailable()) << "no notification service on the bus yet";
    EXPECT_FALSE(center.requestAuthorization());
    runServer();
    EXPECT_TRUE(center.isAvailable());
}

TEST_F(NotificationBusTest, RefusedDeliveryIsRetriedAndNotRecorded)
{
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    const QDateTime at(now.date(), now.time(), Qt::LocalTime); // the same moment as an instant
    writeQueue({ { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"),
                     now.addSecs(-10) },
        { QStringLiteral("Vestaloom.expiry.B.7"), QStringLiteral("Demain"), QStringLiteral("b"), now.addDays(1) } });
    NotificationDeliverer deliverer(dir.path(), *clientBus);
    const auto answered = [&deliverer] { return deliverer.unansweredCalls() == 0; };
    deliverer.deliverDue(at);
    ASSERT_TRUE(QTest::qWaitFor(answered, 5000));
    EXPECT_EQ(deliverer.nextWake(), at.addSecs(60)) << "no server: try again in a minute, before tomorrow";

    runServer();
    deliverer.deliverDue(at.addSecs(60));
    deliverer.deliverDue(at.addSecs(61));
    ASSERT_TRUE(QTest::qWaitFor(answered, 5000));
    EXPECT_EQ(server->shown(), QStringList { QStringLiteral("Passé") });
    EXPECT_EQ(deliverer.nextWake(), at.addDays(1));

    // Once a request leaves the queue its record goes too; nothing else is shown.
    writeQueue({});
    deliverer.deliverDue(at.addDays(2));
    EXPECT_FALSE(deliverer.nextWake().isValid());
    EXPECT_EQ(server->shown().size(), 1);
}

TEST_F(NotificationBusTest, ARecordThatCannotBeWrittenNeverShowsAReminderTwice)
{
    runServer();
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    const QDateTime at(now.date(), now.time(), Qt::LocalTime);
    writeQueue(
        { { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"), now.addSecs(-10) } });
    // A folder where the record goes: every write of it fails, as on a full disk.
    ASSERT_TRUE(QDir(dir.path()).mkpath(NotificationDeliverer::recordFileName() + QStringLiteral("/plein")));
    NotificationDeliverer deliverer(dir.path(), *clientBus);
    for (const int seconds : { 0, 1, 60, 3600 }) {
        deliverer.deliverDue(at.addSecs(seconds));
        ASSERT_TRUE(QTest::qWaitFor([&deliverer] { return deliverer.unansweredCalls() == 0; }, 5000));
    }
    EXPECT_EQ(server->shown(), QStringList { QStringLiteral("Passé") });
    EXPECT_EQ(deliverer.nextWake(), at.addSecs(3600 + 60)) << "the record is tried again a minute later";
}

TEST_F(NotificationBusTest, WithoutAServiceOrWithARefusingOneTheAgentWaitsForTheNextMinute)
{
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    writeQueue(
        { { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"), now.addSecs(-10) } });
    FileWrites records(dir.path(), NotificationDeliverer::recordFileName());
    int written = 0;
    const auto recordWrites = [&] { return written += records.take(); };
    const auto delivered = [this] {
        QFile file(QDir(dir.path()).filePath(NotificationDeliverer::recordFileName()));
        return file.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("delivered")).toArray().size()
            : -1;
    };
    startAgent(agent1);
    // No service: "Passé" recorded, then forgotten once its call failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordWrites() >= 1 && delivered() == 0; }, 10000)) << written;

    // The sentinel: a new queue is a new pass, which comes after any pass the agent's own record
    // would have woken; it records its reminders once and shows them.
    runServer();
    writeQueue({
        { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"), now.addSecs(-10) },
        { QStringLiteral("Vestaloom.expiry.T.7"), QStringLiteral("Témoin"), QStringLiteral("b"), now.addSecs(-10) },
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->shown().contains(QStringLiteral("Témoin")); }, 10000));
    EXPECT_EQ(server->shown(), (QStringList { QStringLiteral("Passé"), QStringLiteral("Témoin") }));
    EXPECT_LE(recordWrites(), 3) << "no service: the record is not rewritten over and over";

    // A refused reminder is asked again a minute later, not at once. The sentinel: a new queue
    // is a new pass, whose reminder comes after any call asked before it.
    server->answer(FakeNotificationServer::Answer::refuse);
    writeQueue({ { QStringLiteral("Vestaloom.expiry.R.7"), QStringLiteral("Refusé"), QStringLiteral("b"),
        now.addSecs(-10) } });
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->asked().contains(QStringLiteral("Refusé")); }, 5000))
        << "a new queue is a new pass";
    writeQueue({ { QStringLiteral("Vestaloom.expiry.U.7"), QStringLiteral("Témoin 2"), QStringLiteral("b"),
        now.addSecs(-10) } });
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->asked().contains(QStringLiteral("Témoin 2")); }, 5000));
    EXPECT_EQ(server->asked(),
        (QStringList {
            QStringLiteral("Passé"), QStringLiteral("Témoin"), QStringLiteral("Refusé"), QStringLiteral("Témoin 2") }));
    EXPECT_EQ(server->shown().size(), 2);
}

TEST_F(NotificationBusTest, AServiceThatNeverAnswersKeepsNoOtherQuestionWaiting)
{
    server->answer(FakeNotificationServer::Answer::silent);
    runServer();
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    writeQueue(
        { { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Passé"), QStringLiteral("b"), now.addSecs(-10) } });
    startAgent(agent1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->calls() == 1; }, 5000));

    // The desktop's search is answered while the reminder's call waits for its answer.
    QDBusMessage search = QDBusMessage::createMethodCall(DesktopServiceFiles::agentBusName(),
        DesktopServiceFiles::searchProviderObjectPath(), QStringLiteral("org.gnome.Shell.SearchProvider2"),
        QStringLiteral("GetInitialResultSet"));
    search << QStringList { QStringLiteral("lave") };
    const QDBusMessage reply = clientBus->call(search, QDBus::Block, 3000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

TEST_F(NotificationBusTest, ActivatingAReminderHandsItsItemLinkToTheRunningApplication)
{
    // The agent's instance channel is the test's own: a runtime folder of this test.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    std::optional<EnvironmentGuard> inRuntime;
    inRuntime.emplace("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    InstanceChannel application;
    const bool listening = application.listen();
    QStringList opened;
    QObject::connect(&application, &InstanceChannel::openRequested, [&opened](const QString& url) { opened << url; });

    runServer();
    const QString link = QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF");
    const QDateTime now = wholeSeconds(QDateTime::currentDateTime());
    writeQueue({
        { QStringLiteral("Vestaloom.expiry.A.7"), QStringLiteral("Avec lien"), QStringLiteral("b"), now.addSecs(-60),
            link },
        { QStringLiteral("Vestaloom.expiry.B.7"), QStringLiteral("Sans lien"), QStringLiteral("b"), now.addSecs(-60) },
    });
    startAgent(agent1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return server->shown().size() == 2; }, 5000));
    inRuntime.reset();
    ASSERT_TRUE(listening);
    const QStringList shown = server->shown();
    const uint withLink = static_cast<uint>(shown.indexOf(QStringLiteral("Avec lien")) + 1);
    const uint withoutLink = static_cast<uint>(shown.indexOf(QStringLiteral("Sans lien")) + 1);
    EXPECT_EQ(server->actions().at(int(withLink - 1)),
        (QStringList { QStringLiteral("default"), QStringLiteral("Afficher") }));
    EXPECT_EQ(server->actions().at(int(withoutLink - 1)), QStringList()) << "nothing to open, nothing to activate";

    // Another client's notification, another action, a notification without a link: nothing
    // opens. The agent takes the signals in order, so the activation of the reminder with a link
    // that follows them is a sentinel: once its link is here, theirs would be too; a second one
    // shows that the first opened once.
    FakeNotificationServer::emitActionInvoked(*serverBus, 99, QStringLiteral("default"));
    FakeNotificationServer::emitActionInvoked(*serverBus, withLink, QStringLiteral("autre"));
    FakeNotificationServer::emitActionInvoked(*serverBus, withoutLink, QStringLiteral("default"));
    FakeNotificationServer::emitActionInvoked(*serverBus, withLink, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QStringList { link });
    FakeNotificationServer::emitActionInvoked(*serverBus, withLink, QStringLiteral("default"));
    ASSERT_TRUE(QTest::qWaitFor([&opened] { return opened.size() >= 2; }, 5000));
    EXPECT_EQ(opened, (QStringList { link, link }));
}

TEST_F(NotificationBusTest, AQueueFileWithoutLinksStaysReadable)
{
    const QByteArray old = R"({"version":1,"requests":[{"identifier":"Vestaloom.expiry.A.7","title":"t","body":"b",)"
                           R"("trigger":"2027-01-03T09:00:00"}]})";
    const std::optional<QList<NotificationRequest>> read = NotificationRequestQueue::decode(old);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1);
    EXPECT_TRUE(read->front().link.isEmpty());

    const NotificationRequest withLink { QStringLiteral("Vestaloom.warranty.W"), QStringLiteral("t"),
        QStringLiteral("b"), NotificationRequest::wallTime(QDate(2027, 1, 3), QTime(9, 0)),
        QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF") };
    EXPECT_EQ(NotificationRequestQueue::decode(NotificationRequestQueue::encode({ withLink })),
        (QList<NotificationRequest> { withLink }));
}

TEST_F(NotificationBusTest, TheAgentLeavesWhenItsSessionBusGoesAway)
{
    QTemporaryDir folder;
    QProcess daemon;
    const QString address = startSessionBus(daemon, folder.path());
    ASSERT_FALSE(address.isEmpty());
    const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("ending"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    agent1.setProcessEnvironment(environment);
    agent1.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent1.start(QStringLiteral(VESTALOOM_AGENT_PATH), { QStringLiteral("--data-folder"), dir.path() });
    ASSERT_TRUE(QTest::qWaitFor(
        [&bus] { return bus.interface()->isServiceRegistered(DesktopServiceFiles::agentBusName()).value(); }, 10000));
    QDBusConnection::disconnectFromBus(QStringLiteral("ending"));

    daemon.terminate();
    ASSERT_TRUE(daemon.waitForFinished(5000));
    EXPECT_TRUE(agent1.waitForFinished(10000)) << "the session is over";
    EXPECT_EQ(agent1.exitStatus(), QProcess::NormalExit);
}

} // namespace

#include "NotificationBusTest.moc"
