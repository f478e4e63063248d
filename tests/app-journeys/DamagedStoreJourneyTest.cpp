// A store with a damaged page: the program starts into its start-up error and stays up, and the
// command line writes nothing into it.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "defaults/UserDefaults.h"
#include "shell/AppStore.h"
#include "shell/StartupErrorView.h"
#include "store/StoreErrorDescription.h"
#include "store/VestaloomDataStore.h"
#include "support/DamagedStore.h"
#include "support/StorePageDamage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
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

// The program as main() starts it, in the fixture's home over the same damaged store.
class DamagedStoreStartTest : public JourneyFixture
{
protected:
    void SetUp() override
    {
        // The program's names first, so the store is written where the program reads it.
        Application::prepare();
        path = VestaloomDataStore::storeURL(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), false);
        DamagedStore::writeItems(path, 150);
        ASSERT_TRUE(DamagedStore::damageItemsPage(path));
    }

    QByteArray storeBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window's start-up error, when it shows the damaged store's.
    static StartupErrorView* damageShown(MainWindow* window)
    {
        auto* error = qobject_cast<StartupErrorView*>(window->stack()->currentWidget());
        return error && error->subtitle() == AppStore::damagedStoreText() ? error : nullptr;
    }

    QString path;
};

TEST_F(DamagedStoreStartTest, TheProgramStartsIntoItsStartupErrorAndStaysUp)
{
    const QByteArray before = storeBytes();

    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(waitFor([&] { return main->isVisible(); }));
    EXPECT_EQ(main->rootContent(), nullptr);
    StartupErrorView* error = damageShown(main);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());

    // Up, and stays so: a window opened later shows the same error, and nothing was written.
    MainWindow* another = shell().openMainWindow();
    ASSERT_NE(another, nullptr);
    EXPECT_NE(damageShown(another), nullptr);
    EXPECT_EQ(quits(), 0);
    EXPECT_EQ(storeBytes(), before);
}

// Damage only the store's quick check finds, made after the window has painted: the items show
// first, then every window gives way to the start-up error, and the file stays as it was.
TEST_F(DamagedStoreStartTest, DamageTheCheckFindsAfterThePaintReplacesTheWindowsContent)
{
    const QString sound = path + QStringLiteral(".sound");
    DamagedStore::writeItems(sound, 150);
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(sound, path));
    ASSERT_TRUE(StorePageDamage::damageTable(path, "WarrantyItem_external"));
    const QByteArray before = storeBytes();

    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->rootContent(), nullptr) << "the load meets no damage";
    ASSERT_TRUE(waitFor([&] { return damageShown(main) != nullptr; }));
    EXPECT_TRUE(damageShown(main)->isVisible());
    EXPECT_EQ(main->rootContent(), nullptr);
    MainWindow* another = shell().openMainWindow();
    ASSERT_NE(another, nullptr);
    EXPECT_NE(damageShown(another), nullptr);
    EXPECT_EQ(quits(), 0);
    // The launch's backup, asked for after the paint, waited for the verdict and read nothing.
    shell().finishPendingWork();
    EXPECT_EQ(storeBytes(), before);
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
