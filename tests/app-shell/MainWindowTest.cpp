// A main window: start-up error or root content, its place on the command bus, closing with input held.
#include "app/MainWindow.h"
#include "defaults/UserDefaults.h"
#include "persistence/PersistenceError.h"
#include "shell/CommandBus.h"
#include "shell/ScreenFactories.h"
#include "shell/StartupErrorView.h"
#include "shell/UnsavedInputRegistry.h"
#include "support/app/AppServicesFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Builds main windows over a fixture's services and checks what they show, when they count as open
// and how they close. A window asks the root-content factory for its content while it is
// constructed, so a test that replaces the factory does so first. A window with content enters the
// command bus's count when shown and leaves it when hidden or switched to the start-up error; one
// that begins with the error stays out. Windows that get closed live on the heap, and the test
// waits for their deletion while the services still exist.
TEST(MainWindowTest, WithoutAStoreItShowsTheStartupErrorAndNeverCountsItself)
{
    AppServicesFixture app(false);
    app.services.commands->post(CommandBus::newItem);
    MainWindow window(app.services, QStringLiteral("main-1"));
    window.show();
    QTest::qWait(10);

    auto* error = window.findChild<StartupErrorView*>(QStringLiteral("vestaloom.startup-error"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->title(), QStringLiteral("Vestaloom ne peut pas démarrer"));
    EXPECT_EQ(error->subtitle(), QStringLiteral("Le dossier de données est en lecture seule."));
    EXPECT_EQ(window.rootContent(), nullptr);
    EXPECT_EQ(app.services.commands->openMainWindowCount(), 0);
    // The command posted before the window existed must still be queued: a window showing the
    // error does not take it.
    EXPECT_EQ(app.services.commands->pendingMenuCommands(), QStringList { CommandBus::newItem });
}

TEST(MainWindowTest, StartupErrorHasADefaultText)
{
    EXPECT_EQ(
        StartupErrorView::messageFor(std::nullopt), QStringLiteral("La base de données n’a pas pu être ouverte."));
}

TEST(MainWindowTest, TheRootContentComesFromItsFactoryAndReceivesQueuedCommands)
{
    AppServicesFixture app;
    QStringList received;
    app.services.screens->rootContent = [&](AppServices& services, QMainWindow*) {
        auto* root = new QLabel(QStringLiteral("racine"));
        root->setObjectName(QStringLiteral("root"));
        // The label is the connection's context object, so the connection ends with the label and
        // the lambda cannot run after the window has gone.
        QObject::connect(services.commands, &CommandBus::posted, root, [&](const QString& name) { received << name; });
        return root;
    };
    app.services.commands->post(CommandBus::newVendor);

    MainWindow window(app.services, QStringLiteral("main-1"));
    EXPECT_EQ(window.size(), QSize(1280, 780));
    EXPECT_EQ(window.minimumSize(), QSize(960, 620));
    EXPECT_EQ(window.stack()->currentWidget()->objectName(), QStringLiteral("root"));
    window.show();
    EXPECT_EQ(app.services.commands->openMainWindowCount(), 1);
    // The queued command may arrive after show() has returned, so the event loop runs until it
    // does. Comparing the whole list also catches a command delivered twice by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received == QStringList { CommandBus::newVendor }; }));

    window.hide();
    EXPECT_EQ(app.services.commands->openMainWindowCount(), 0);
}

// A store error while the root content reads the store (damage, a locked file) ends in the
// start-up error with the store's French text, never in an uncaught exception.
TEST(MainWindowTest, AStoreErrorWhileTheRootIsMadeShowsTheStartupError)
{
    AppServicesFixture app;
    app.services.screens->rootContent = [](AppServices&, QMainWindow*) -> QWidget* {
        // 5 is SQLite's SQLITE_BUSY. It selects the "occupied by another program" sentence
        // expected below, in place of the English text passed with the error.
        throw PersistenceError(PersistenceError::Code::Sqlite, QStringLiteral("database is locked"), 5);
    };

    MainWindow window(app.services, QStringLiteral("main-1"));
    window.show();

    EXPECT_EQ(window.rootContent(), nullptr);
    auto* error = window.findChild<StartupErrorView*>(QStringLiteral("vestaloom.startup-error"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(window.stack()->currentWidget(), error);
    EXPECT_EQ(error->subtitle(),
        QStringLiteral("La base de données Vestaloom est occupée par un autre programme. Réessayez dans un instant."));
    EXPECT_EQ(app.services.commands->openMainWindowCount(), 0);
}

TEST(MainWindowTest, TheStartupErrorCanTakeTheRootContentsPlace)
{
    AppServicesFixture app;
    // Becomes null when the label is destroyed, which lets the test see that the old content is
    // already deleted when showStartupError() returns, not merely hidden.
    QPointer<QWidget> root;
    app.services.screens->rootContent
        = [&](AppServices&, QMainWindow*) { return root = new QLabel(QStringLiteral("racine")); };
    MainWindow window(app.services, QStringLiteral("main-1"));
    window.show();
    ASSERT_EQ(app.services.commands->openMainWindowCount(), 1);

    window.showStartupError(QStringLiteral("Base endommagée"));

    EXPECT_TRUE(root.isNull());
    EXPECT_EQ(window.rootContent(), nullptr);
    auto* error = qobject_cast<StartupErrorView*>(window.stack()->currentWidget());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->subtitle(), QStringLiteral("Base endommagée"));
    EXPECT_EQ(app.services.commands->openMainWindowCount(), 0);
}

TEST(MainWindowTest, ClosingAWindowWhoseEditorHoldsInputAsksFirst)
{
    AppServicesFixture app;
    QPointer<MainWindow> window = new MainWindow(app.services, QStringLiteral("main-1"));
    // A child of the window, so it is destroyed with it; the registry must then report no unsaved
    // input.
    auto* editor = new QLineEdit(window);
    window->show();
    app.services.unsavedInput->setUnsaved(editor, true);

    // "Annuler" keeps the window and the input
    app.prompts.answerNext(QStringLiteral("Annuler"));
    // close() asks its question before it returns, so the answer has to be queued first.
    // Cancelling makes it return false and leaves the window alive and visible.
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(app.prompts.alerts().size(), 1);
    EXPECT_EQ(app.prompts.alerts().first().alert.title, QStringLiteral("Une saisie est en cours"));
    EXPECT_EQ(app.prompts.alerts().first().alert.message,
        QStringLiteral("Si vous quittez maintenant, ce que vous êtes en train de saisir sera perdu."));

    // "Quitter quand même" closes it
    app.prompts.answerNext(QStringLiteral("Quitter quand même"));
    EXPECT_TRUE(window->close());
    // Deletion after a close is deferred to the event loop, so the pointer is polled, not checked
    // at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
    EXPECT_FALSE(app.services.unsavedInput->hasUnsavedInput());
}

TEST(MainWindowTest, ClosingWithoutInputAsksNothing)
{
    AppServicesFixture app;
    QPointer<MainWindow> window = new MainWindow(app.services, QStringLiteral("main-1"));
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
    // Gone before the services it uses are.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }));
}

} // namespace
