// The desktop files: the user's own registration names the built programs in valid files, and
// its D-Bus service starts the agent.
#include "integrations/DesktopServiceFiles.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace
{

// Each test runs the registration script as a child process against a temporary home, then checks
// what it left there. The first compares the Exec lines and passes the desktop entries to
// desktop-file-validate; the second starts a private dbus-daemon on the written services folder
// and has it start the agent by name. Both change only a copy of the environment given to their
// children, so the test process keeps its own.
const QString script = QStringLiteral(VESTALOOM_SOURCE_DIR "/packaging/install-user-files");

// Runs the registration for the given build folder in the given environment; its exit code.
int registerFor(const QString& build, const QProcessEnvironment& environment)
{
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(script, { build });
    // A script that can't start, runs past a minute or crashes gives -1, so callers need only
    // compare with 0. The exit status comes first because an exit code means nothing after a
    // crash.
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return -1;
    return run.exitCode();
}

// The text after the first "Exec=", quotes and arguments kept. A missing file or line gives an
// empty string, which then fails the caller's comparison.
QString execLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

TEST(DesktopFilesTest, TheUsersRegistrationNamesTheBuiltProgramsInValidFiles)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is missing (scripts/install-deps installs it)";
    QTemporaryDir home;
    // The space makes quoting necessary: unquoted, the program would end at "mon".
    const QString spaced = home.filePath(QStringLiteral("mon build"));
    struct Case {
        const char* what;
        QString config;
        QString data;
        QString build;
        QString quote; // around the program in a desktop entry: only a path that needs it
    };
    // The first and last cases share their folders, so the last must also replace entries that
    // name the spaced build.
    const Case cases[] = {
        { "default folders", home.filePath(QStringLiteral(".config")), home.filePath(QStringLiteral(".local/share")),
            spaced, QStringLiteral("\"") },
        { "XDG folders", home.filePath(QStringLiteral("réglages")), home.filePath(QStringLiteral("données")), spaced,
            QStringLiteral("\"") },
        // xdg-open without a desktop environment reads the program as the line's first word, quotes included.
        { "a plain build folder", home.filePath(QStringLiteral(".config")),
            home.filePath(QStringLiteral(".local/share")), home.filePath(QStringLiteral("build")), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        // Inherited values would take precedence over HOME and could send the files to the real
        // session's folders.
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        // The case is recognised by its label's text: change both together, or the variables stay
        // unset and the files are looked for in the wrong folders.
        if (QLatin1String(c.what) == QLatin1String("XDG folders")) {
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), c.config);
            environment.insert(QStringLiteral("XDG_DATA_HOME"), c.data);
        }
        const QString& build = c.build;
        // Twice: a second run of scripts/run rewrites the same files.
        ASSERT_EQ(registerFor(build, environment), 0);
        ASSERT_EQ(registerFor(build, environment), 0);

        const QString agentEntry = c.config + QStringLiteral("/autostart/vestaloom-agent.desktop");
        const QString widgetEntry = c.config + QStringLiteral("/autostart/vestaloom-widget.desktop");
        const QString appEntry = c.data + QStringLiteral("/applications/vestaloom.desktop");
        EXPECT_EQ(execLine(agentEntry), c.quote + build + QStringLiteral("/VestaloomAgent/vestaloom-agent") + c.quote);
        // The closing quote comes before the arguments: "<home>/mon
        // build/VestaloomWidget/vestaloom-widget" --family medium.
        EXPECT_EQ(execLine(widgetEntry),
            c.quote + build + QStringLiteral("/VestaloomWidget/vestaloom-widget") + c.quote
                + QStringLiteral(" --family medium"));
        EXPECT_EQ(execLine(appEntry),
            c.quote + build + QStringLiteral("/Vestaloom/vestaloom") + c.quote + QStringLiteral(" %u"));
        // The service file has single quotes in every case, even around a path without spaces, so
        // c.quote plays no part here.
        EXPECT_EQ(execLine(c.data + QStringLiteral("/dbus-1/services/app.vestaloom.Agent.service")),
            QLatin1Char('\'') + build + QStringLiteral("/VestaloomAgent/vestaloom-agent'"));
        EXPECT_TRUE(QFileInfo::exists(c.data + QStringLiteral("/icons/hicolor/scalable/apps/vestaloom.svg")));

        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        // The service file is left out: it is not a desktop entry.
        validate.start(validator, { agentEntry, widgetEntry, appEntry });
        ASSERT_TRUE(validate.waitForFinished(30000));
        const QByteArray report = validate.readAll();
        EXPECT_EQ(validate.exitCode(), 0) << report.toStdString();
        EXPECT_FALSE(report.contains("error")) << report.toStdString();
    }
}

TEST(DesktopFilesTest, TheUsersServiceFileStartsTheAgentWhenTheSessionAsksForIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("données"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    // From <build>/VestaloomAgent/vestaloom-agent this gives <build>/VestaloomAgent/.., which
    // cleanPath folds to <build>, the folder the script expects.
    const QString build
        = QFileInfo(QStringLiteral(VESTALOOM_AGENT_PATH)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    ASSERT_EQ(registerFor(QDir::cleanPath(build), environment), 0);

    // A session bus that reads the user's services folder, as a session's bus does.
    const QString config = home.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><servicedir>)"
        + QFile::encodeName(data) + R"(/dbus-1/services</servicedir>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>)");
    file.close();
    QProcess daemon;
    // The agent inherits this environment from the daemon that starts it, so it too lives in the
    // temporary home.
    daemon.setProcessEnvironment(environment);
    // Without forking, the daemon stays this QProcess's child and terminate() reaches it. Its
    // socket name is chosen at startup, hence the printed address.
    daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    ASSERT_TRUE(daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        // The inner scope drops this object before disconnectFromBus: the connection closes only
        // once no copy is left.
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("activation"));
        ASSERT_TRUE(bus.isConnected());
        const QString name = DesktopServiceFiles::agentBusName();
        EXPECT_TRUE(bus.interface()->activatableServiceNames().value().contains(name));
        bus.interface()->startService(name);
        EXPECT_TRUE(QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(name).value(); }, 30000));
        // The agent is not the test's child, so its process id comes from the bus, while that
        // still runs. A failed lookup gives 0, and kill(0) would signal the test's own process
        // group.
        if (const uint pid = bus.interface()->servicePid(name).value(); pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("activation"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

} // namespace
