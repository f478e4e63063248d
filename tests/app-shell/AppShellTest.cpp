// The application shell: launch options, services, windows, links and quitting.
#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "app/SettingsWindow.h"
#include "defaults/UserDefaults.h"
#include "integrations/DesktopServiceFiles.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainRootView.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "models/StoreReading.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/AppState.h"
#include "shell/CommandBus.h"
#include "shell/LaunchOptions.h"
#include "shell/StartupErrorView.h"
#include "shell/UnsavedInputRegistry.h"
#include "store/VestaloomDataStore.h"
#include "support/DamagedStore.h"
#include "support/EnvironmentGuard.h"
#include "support/app/ScriptedPrompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace
{

class AppShellTest : public ::testing::Test
{
protected:
    std::unique_ptr<AppShell> makeShell(const QStringList& arguments, bool withStore = true)
    {
        AppStore::Opening opening;
        if (withStore)
            opening.container = VestaloomDataStore::makeInMemoryContainer();
        else
            opening.error = QStringLiteral("Disque plein");
        auto prompts = std::make_unique<ScriptedPrompts>();
        this->prompts = prompts.get();
        auto shell = std::make_unique<AppShell>(
            LaunchOptions::fromArguments(QStringList { QStringLiteral("vestaloom") } + arguments), std::move(opening),
            defaults, std::move(prompts));
        shell->setQuitAction([this] { ++quits; });
        return shell;
    }

    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath(QStringLiteral("defaults.conf")) };
    ScriptedPrompts* prompts = nullptr;
    int quits = 0;
};

TEST_F(AppShellTest, LaunchArgumentsCountOnlyWhenWrittenExactly)
{
    const LaunchOptions exact = LaunchOptions::fromArguments({ "vestaloom", "-ui-testing", "-demo-data",
        "-demo-reference-date", "2026-03-15", "vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF" });
    EXPECT_TRUE(exact.uiTesting);
    EXPECT_TRUE(exact.demoData);
    ASSERT_TRUE(exact.referenceDate);
    EXPECT_EQ(exact.referenceDate->date(), QDate(2026, 3, 15));
    EXPECT_EQ(exact.openUrl, QStringLiteral("vestaloom://item/6F9619FF-8B86-D011-B42D-00C04FC964FF"));

    const LaunchOptions prefixed = LaunchOptions::fromArguments({ "vestaloom", "-ui-testing=1", "-demo-datas" });
    EXPECT_FALSE(prefixed.uiTesting);
    EXPECT_FALSE(prefixed.demoData);
}

TEST_F(AppShellTest, RegisteredDefaultsAndTheTourSkippedUnderUITesting)
{
    auto shell = makeShell({});
    EXPECT_EQ(defaults.boolValue(QStringLiteral("notificationsEnabled")), true);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("cloudKitSyncEnabled")), false);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("calendarSyncEnabled")), false);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("tourCompleted")), false);
    EXPECT_FALSE(defaults.contains(QStringLiteral("tourCompleted")));
    shell.reset();

    // "-ui-testing" writes the value: it lasts without the argument
    shell = makeShell({ QStringLiteral("-ui-testing") });
    EXPECT_TRUE(defaults.contains(QStringLiteral("tourCompleted")));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("tourCompleted")), true);
    EXPECT_EQ(shell->services().backups, nullptr);
    EXPECT_EQ(shell->services().reviewPrompt, nullptr);
}

// The shell makes its review prompt by the program's one rule of running under test.
TEST_F(AppShellTest, NoReviewPromptUnderTheTestRunner)
{
    {
        const EnvironmentGuard outside("VESTALOOM_UNDER_TEST", std::nullopt);
        EXPECT_NE(makeShell({})->services().reviewPrompt, nullptr);
        EXPECT_EQ(makeShell({ QStringLiteral("-ui-testing") })->services().reviewPrompt, nullptr);
    }
    const EnvironmentGuard underTest("VESTALOOM_UNDER_TEST", QByteArray());
    EXPECT_EQ(makeShell({})->services().reviewPrompt, nullptr);
}

TEST_F(AppShellTest, DemonstrationDataIsSeededIntoTheStoreOnlyWhenAsked)
{
    auto plain = makeShell({ QStringLiteral("-ui-testing") });
    EXPECT_EQ(plain->services().context->fetchCount<VestaloomSchemaV5::WarrantyItem>(), 0);
    auto seeded = makeShell({ QStringLiteral("-ui-testing"), QStringLiteral("-demo-data") });
    EXPECT_EQ(seeded->services().context->fetchCount<VestaloomSchemaV5::WarrantyItem>(), 16);
    // Without a store there is nothing to seed, and no failure
    auto broken = makeShell({ QStringLiteral("-ui-testing"), QStringLiteral("-demo-data") }, false);
    EXPECT_EQ(broken->services().context, nullptr);
}

TEST_F(AppShellTest, WithoutAStoreTheMainAndSettingsWindowsShowTheStartupError)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") }, false);
    shell->finishLaunching();
    ASSERT_EQ(shell->mainWindows().size(), 1);
    auto* mainError = shell->mainWindows().first()->findChild<StartupErrorView*>();
    ASSERT_NE(mainError, nullptr);
    EXPECT_EQ(mainError->subtitle(), QStringLiteral("Disque plein"));
    shell->showSettings();
    auto* settingsError = shell->settingsWindow()->findChild<StartupErrorView*>();
    ASSERT_NE(settingsError, nullptr);
    EXPECT_EQ(settingsError->subtitle(), QStringLiteral("Disque plein"));
    // The About window remains
    shell->showAbout();
    EXPECT_NE(shell->aboutWindow(), nullptr);
}

TEST_F(AppShellTest, MainWindowsAreKeptInCreationOrderAndAMinimisedOneIsBroughtBack)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    shell->finishLaunching();
    MainWindow* first = shell->mainWindows().first();
    EXPECT_EQ(first->objectName(), QStringLiteral("main-1"));
    first->showMinimized();

    // "Ouvrir la fenêtre principale" restores the minimised window instead of opening another
    shell->showMainWindow();
    EXPECT_EQ(shell->mainWindows().size(), 1);
    EXPECT_FALSE(first->isMinimized());

    // Only hidden windows: a new one opens
    first->hide();
    shell->showMainWindow();
    ASSERT_EQ(shell->mainWindows().size(), 2);
    EXPECT_EQ(shell->mainWindows().at(1)->objectName(), QStringLiteral("main-2"));
}

TEST_F(AppShellTest, TheSettingsAndAboutWindowsExistOnceEach)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    shell->showSettings();
    QWidget* settings = shell->settingsWindow();
    shell->showSettings();
    EXPECT_EQ(shell->settingsWindow(), settings);
    shell->showAbout();
    QWidget* about = shell->aboutWindow();
    shell->showAbout();
    EXPECT_EQ(shell->aboutWindow(), about);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("À propos de Vestaloom"));
    // Neither is taken for a main window
    EXPECT_FALSE(shell->focusMainWindow());
}

TEST_F(AppShellTest, ALinkGoesToTheMainWindowBroughtForwardOrToANewOne)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    // No window yet: one opens and follows the link
    shell->openLink(QStringLiteral("vestaloom://expiring"));
    ASSERT_EQ(shell->mainWindows().size(), 1);
    auto* root = qobject_cast<MainRootView*>(shell->mainWindows().first()->rootContent());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->content(), nullptr);
    MainWindowState& state = root->content()->model().state();
    EXPECT_EQ(state.destination(), SidebarDestination(SidebarDestination::Kind::expiring));
    // The window brought forward follows the next one
    state.setDestination(SidebarDestination::Kind::timeline);
    shell->openLink(QStringLiteral("vestaloom://expiring"));
    EXPECT_EQ(shell->mainWindows().size(), 1);
    EXPECT_EQ(state.destination(), SidebarDestination(SidebarDestination::Kind::expiring));
}

// Whichever way a link comes (the command line, a second launch, the desktop), it ends in the
// window's deep-link handler, which shows its destination or item.
TEST_F(AppShellTest, ALinkMovesTheWindowToItsDestinationOrItem)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    ModelContext* context = shell->services().context;
    auto* item = context->create<VestaloomSchemaV5::WarrantyItem>();
    item->setTitle(QStringLiteral("Lave-vaisselle"));
    context->save();
    shell->finishLaunching();
    auto* root = qobject_cast<MainRootView*>(shell->mainWindows().first()->rootContent());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->content(), nullptr);
    const MainWindowState& state = root->content()->model().state();

    shell->openLink(QStringLiteral("vestaloom://expiring"));
    EXPECT_EQ(state.destination(), SidebarDestination(SidebarDestination::Kind::expiring));

    shell->openLink(QStringLiteral("vestaloom://item/") + item->id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(state.destination(), SidebarDestination(SidebarDestination::Kind::all));
    EXPECT_EQ(state.selectedItem(), item->id());
    EXPECT_EQ(shell->mainWindows().size(), 1);
}

TEST_F(AppShellTest, QuittingWithAnEditorHoldingInputAsksFirst)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    shell->finishLaunching();
    MainWindow* window = shell->mainWindows().first();
    auto* editor = new QLineEdit(window);
    shell->services().unsavedInput->setUnsaved(editor, true);

    // "Annuler": the application and the input stay
    prompts->answerNext(QStringLiteral("Annuler"));
    shell->requestQuit();
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(shell->mainWindows().size(), 1);
    EXPECT_EQ(prompts->alertTitles(), QStringList { QStringLiteral("Une saisie est en cours") });

    // "Quitter quand même": it quits, and the window's own close does not ask again
    prompts->answerNext(QStringLiteral("Quitter quand même"));
    shell->requestQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(prompts->alerts().size(), 2);
}

TEST_F(AppShellTest, QuittingWithoutInputAsksNothing)
{
    auto shell = makeShell({ QStringLiteral("-ui-testing") });
    shell->finishLaunching();
    shell->requestQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(prompts->alerts().isEmpty());
}

} // namespace

namespace
{
// A reading of the store holds the store the shell owns: the shell goes only once the reading
// has ended, even when nobody waited for pending work first.
TEST_F(AppShellTest, AShellGoesOnlyAfterTheStoreReadingsRunningOnItsStore)
{
    auto shell = makeShell({});
    std::atomic<bool> ended = false;
    std::atomic<bool> started = false;
    StoreReading::run(*shell->services().container, [&](ModelContext& context, const StoreReading::Token&) {
        started = true;
        QThread::msleep(300);
        context.fetch<VestaloomSchemaV5::WarrantyItem>();
        ended = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    shell.reset();
    EXPECT_TRUE(ended);
}

// The desktop services' writes belong to the shell: they end before it goes, and so before the
// application object.
TEST_F(AppShellTest, TheDesktopServicesWritesEndBeforeTheShellGoes)
{
    auto shell = makeShell({});
    std::atomic<bool> started = false;
    std::atomic<int> ended = 0;
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [&] {
        started = true;
        QThread::msleep(300);
        ++ended;
    });
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [&] { ++ended; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));
    shell.reset();
    EXPECT_EQ(ended.load(), 2);
}

// Quitting does not wait for whole readings of a large store: the running one stops at its next
// slice, the queued ones never start, and what would have followed them (a calendar pass, an
// index written) does not run.
TEST_F(AppShellTest, FinishingThePendingWorkCallsOffTheStoreReadingsBetweenSlices)
{
    auto shell = makeShell({});
    constexpr int slices = 100000; // each a millisecond: far longer than any wait below
    std::atomic<int> done = 0;
    std::atomic<bool> started = false;
    std::atomic<bool> queuedStarted = false;
    std::atomic<bool> followed = false;
    QFuture<void> running
        = StoreReading::run(*shell->services().container, [&](ModelContext&, const StoreReading::Token& token) {
              started = true;
              for (int i = 0; i < slices && !token.cancelled(); ++i) {
                  QThread::msleep(1);
                  ++done;
              }
          });
    QFuture<void> followUp = running.then([&] { followed = true; });
    QFuture<void> queued = StoreReading::run(
        *shell->services().container, [&](ModelContext&, const StoreReading::Token&) { queuedStarted = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }));

    shell->finishPendingWork();
    EXPECT_LT(done.load(), slices);
    EXPECT_TRUE(running.isFinished());
    EXPECT_TRUE(running.isCanceled());
    EXPECT_TRUE(queued.isCanceled());
    EXPECT_FALSE(queuedStarted);
    followUp.waitForFinished();
    EXPECT_FALSE(followed);

    // A reading asked afterwards is not called off.
    std::atomic<bool> later = false;
    StoreReading::run(*shell->services().container, [&](ModelContext&, const StoreReading::Token& token) {
        later = !token.cancelled();
    }).waitForFinished();
    EXPECT_TRUE(later);
}

TEST_F(AppShellTest, AnotherProcessesCommitReachesTheWindowsWhenItSaysSo)
{
    QTemporaryDir base;
    AppStore::Opening opening;
    opening.container = VestaloomDataStore::makeContainer(false, base.path());
    ModelContainer& container = *opening.container;
    auto item = std::make_unique<VestaloomSchemaV5::WarrantyItem>();
    item->setTitle(QStringLiteral("Lave-linge"));
    VestaloomSchemaV5::WarrantyItem* held = item.get();
    container.mainContext()->insert(std::move(item));
    container.mainContext()->save();

    auto shell = std::make_unique<AppShell>(LaunchOptions::fromArguments({ QStringLiteral("vestaloom") }),
        std::move(opening), defaults, std::make_unique<ScriptedPrompts>());

    // The command line is another process: another container on the same file stands for it.
    auto other = VestaloomDataStore::makeContainer(false, base.path());
    auto theirs = other->mainContext()->fetch<VestaloomSchemaV5::WarrantyItem>();
    ASSERT_EQ(theirs.size(), 1);
    theirs.front()->setTitle(QStringLiteral("Lave-linge Bosch"));
    other->mainContext()->save();

    shell->services().commands->notifyStoreChanged({ held->id() });
    EXPECT_EQ(held->title(), QStringLiteral("Lave-linge Bosch"));
}
} // namespace

namespace
{
// The store's quick check runs while the first window is made; a damaged store is then the
// start-up error of every window, before anything is shown or written.
TEST_F(AppShellTest, AStoreThatFailsItsQuickCheckIsTheStartupError)
{
    QTemporaryDir base;
    const QString path = VestaloomDataStore::storeURL(base.path(), false);
    DamagedStore::writeItems(path, 150);
    ASSERT_TRUE(DamagedStore::damageItemsPage(path));
    AppStore::Request request = AppStore::requestForLaunch(false);
    request.cloudKitSyncEnabled = false;
    request.baseDirectory = base.path();
    defaults.set(QStringLiteral("tourCompleted"), true);

    auto shell = std::make_unique<AppShell>(LaunchOptions::fromArguments({ QStringLiteral("vestaloom") }),
        AppStore::open(request), defaults, std::make_unique<ScriptedPrompts>());
    shell->setQuitAction([] {});
    shell->finishLaunching();

    for (MainWindow* window : { shell->mainWindows().first(), shell->openMainWindow() }) {
        EXPECT_EQ(window->rootContent(), nullptr);
        auto* error = qobject_cast<StartupErrorView*>(window->stack()->currentWidget());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->subtitle(), AppStore::damagedStoreText());
    }
    EXPECT_EQ(shell->services().state->startupError(), AppStore::damagedStoreText());
    auto* settings = new SettingsWindow(shell->services());
    EXPECT_NE(settings->findChild<StartupErrorView*>(), nullptr);
    delete settings;
    EXPECT_EQ(shell->services().commands->openMainWindowCount(), 0);
}
} // namespace
