// A store with a damaged page: the program starts into its start-up error and stays up, and the
// command line writes nothing into it.
#include "defaults/UserDefaults.h"
#include "store/StoreErrorDescription.h"
#include "store/VestaloomDataStore.h"
#include "support/DamagedStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A user's home of its own for the real programs: data, settings and runtime folders inside a
// temporary folder, French, offscreen.
class DamagedStoreJourneyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* folder : { "data", "config", "run", "cache" })
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        QFile(home.filePath(QStringLiteral("run")))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        DamagedStore::writeItems(storePath(), 150);
        ASSERT_TRUE(DamagedStore::damageItemsPage(storePath()));
        // A user past the tour: the window reads the items at once.
        UserDefaults(home.filePath(QStringLiteral("config/Vestaloom/Vestaloom.defaults")))
            .set(QStringLiteral("tourCompleted"), true);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return environment;
    }

    // Where the application keeps its store: the data folder of organisation and application "Vestaloom".
    QString storePath() const
    {
        return VestaloomDataStore::storeURL(home.filePath(QStringLiteral("data/Vestaloom/Vestaloom")), false);
    }

    QByteArray storeBytes() const
    {
        QFile file(storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir home;
};

TEST_F(DamagedStoreJourneyTest, TheProgramStartsIntoItsStartupErrorAndStaysUp)
{
    QProcess program;
    program.setProcessEnvironment(environment());
    program.start(QStringLiteral(VESTALOOM_APP_PATH), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Long enough for the window to be made over the store and the quick check to answer.
    QElapsedTimer up;
    up.start();
    while (up.elapsed() < 4000 && program.state() == QProcess::Running)
        program.waitForFinished(200);
    EXPECT_EQ(program.state(), QProcess::Running)
        << "exit status " << program.exitStatus() << ", code " << program.exitCode() << ": "
        << program.readAllStandardError().toStdString();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
}

TEST_F(DamagedStoreJourneyTest, TheCommandLineRefusesToWriteIntoIt)
{
    const QByteArray before = storeBytes();
    QProcess command;
    command.setProcessEnvironment(environment());
    command.start(QStringLiteral(VESTALOOM_SHORTCUTS_PATH),
        { QStringLiteral("create-brand"), QStringLiteral("--name"), QStringLiteral("Miele") });
    ASSERT_TRUE(command.waitForFinished(30000));

    EXPECT_EQ(command.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(command.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(command.readAllStandardError()),
        describeStoreError(PersistenceError(PersistenceError::Code::Damaged, QString())) + QLatin1Char('\n'));
    EXPECT_EQ(storeBytes(), before);
}

} // namespace
