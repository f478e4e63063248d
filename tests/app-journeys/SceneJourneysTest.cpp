// Journeys through the program's own window commands: settings, About, closing, quitting, and
// the list's menus as the main window first shows them.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "backup/BackupDestinationStore.h"
#include "defaults/UserDefaults.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/StartupErrorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{
// Drives the running program through key presses and menu actions, then checks which windows
// remain, which questions were asked and how many quits were counted. Anything startup must find,
// such as a removed setting or a blocking file, is prepared before launch(), and windows are
// looked up after it. openWith presses a shortcut and waits for a named window; showPane carries
// on inside the settings window that openWith returned. Answers to dialogs are queued before the
// action that raises them. Two tests run the real event loop and read its exit code.
const QKeySequence settingsKeys(Qt::CTRL | Qt::Key_Comma);
const QKeySequence closeKeys(Qt::CTRL | Qt::Key_W);
const QKeySequence quitKeys(Qt::CTRL | Qt::Key_Q);

class SceneJourneys : public JourneyFixture
{
protected:
    // The window shown after typing the keys into `from`.
    QWidget* openWith(QWidget* from, const QKeySequence& keys, const QString& objectName)
    {
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void. A failure is only recorded here, so callers must check the returned pointer before
        // using it.
        EXPECT_TRUE(press(from, keys));
        QWidget* shown = nullptr;
        // The assignment inside the condition keeps the result of the last poll, so a timeout
        // leaves `shown` null.
        EXPECT_TRUE(waitFor([&] { return (shown = window(objectName)) != nullptr; }));
        return shown;
    }

    QWidget* showPane(QWidget* settings, const QString& section, const QString& pane)
    {
        auto* row = settings->findChild<QAbstractButton*>(SettingsIds::sectionPrefix + section);
        EXPECT_NE(row, nullptr) << section.toStdString();
        // The EXPECT above records the failure but does not stop the function; without this return
        // the click would go through a null pointer.
        if (!row)
            return nullptr;
        row->click();
        QWidget* shown = nullptr;
        // A pane can exist while hidden, so both conditions are polled. After a timeout the
        // returned pointer may still be a hidden pane: the recorded failure, not the return value,
        // tells that it never showed.
        EXPECT_TRUE(waitFor([&] {
            shown = settings->findChild<QWidget*>(pane);
            return shown && shown->isVisible();
        })) << pane.toStdString();
        return shown;
    }
};

TEST_F(SceneJourneys, CtrlCommaOpensTheSettingsWhereABackupFolderIsChosen)
{
    launch();
    ASSERT_NE(mainWindow(), nullptr);
    QWidget* settings = openWith(mainWindow(), settingsKeys, QStringLiteral("vestaloom.settings.window"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Réglages"));
    ASSERT_NE(showPane(settings, QStringLiteral("backups"), SettingsIds::backupsPane), nullptr);

    const QString folder = home() + QStringLiteral("/Sauvegardes du foyer");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Queued before the click that asks for a folder. The unusedAnswers() check at the end proves
    // that this answer was really taken, and so that the button did ask.
    prompts().answerNextFile(folder);
    auto* change = settings->findChild<QAbstractButton*>(SettingsIds::backupChangeFolder);
    ASSERT_NE(change, nullptr);
    // The launch's own backup may still run: the folder is changed once it is done, as a user waits.
    ASSERT_TRUE(waitFor([&] { return change->isEnabled(); }));
    change->click();
    EXPECT_TRUE(waitFor([&] {
        // Looked up again at each poll, so a label replaced during the change is still found. Only
        // the folder's name is compared, which leaves the pane free to present the path in its own
        // way.
        const auto* location = settings->findChild<QLabel*>(SettingsIds::backupLocation);
        return location && location->text().contains(QStringLiteral("Sauvegardes du foyer"));
    }));
    EXPECT_EQ(defaults().stringValue(BackupDestinationStore::kindKey), QStringLiteral("folder"));
    EXPECT_EQ(prompts().unusedAnswers(), 0);
}

TEST_F(SceneJourneys, EverySettingsPaneIsReached)
{
    launch();
    QWidget* settings = openWith(mainWindow(), settingsKeys, QStringLiteral("vestaloom.settings.window"));
    ASSERT_NE(settings, nullptr);
    const struct {
        const char* section;
        QLatin1String pane;
        const char* title;
    } panes[] = {
        { "livret", SettingsIds::livretPane, "Livret" },
        { "tour", SettingsIds::tourPane, "Revoir l’accueil" },
        { "general", SettingsIds::generalPane, "Données de test" },
        { "apple", SettingsIds::applePane, "Notifications & Sync" },
        { "database", SettingsIds::databasePane, "Données" },
        { "backups", SettingsIds::backupsPane, "Sauvegardes" },
        { "support", SettingsIds::supportPane, "Soutenir Vestaloom" },
    };
    for (const auto& expected : panes) {
        // The same checks run for every row of the table; the trace adds the section's name to a
        // failure so that the row can be told.
        SCOPED_TRACE(expected.section);
        EXPECT_NE(showPane(settings, QString::fromUtf8(expected.section), expected.pane), nullptr);
        const auto* title = settings->findChild<QLabel*>(SettingsIds::detailTitle);
        ASSERT_NE(title, nullptr);
        // Read without a wait, so the heading must already have changed when showPane sees the
        // pane visible. It need not resemble the section's key: "general" is headed "Données de
        // test".
        EXPECT_EQ(title->text(), QString::fromUtf8(expected.title));
    }
}

TEST_F(SceneJourneys, AboutOpensFromTheHelpMenuAndCtrlWClosesWhicheverWindowIsActive)
{
    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    QAction* about = menuAction(main, QStringLiteral("À propos de Vestaloom"));
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->menuRole(), QAction::AboutRole);
    QAction* help = menuAction(main, QStringLiteral("Aide"));
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->menu(), nullptr);
    // menuAction finds an action by its text; comparing the pointer proves that this very action
    // sits in the help menu.
    EXPECT_TRUE(help->menu()->actions().contains(about));

    about->trigger();
    // No wait here: the window has to exist by the time trigger() returns.
    QWidget* aboutWindow = window(QStringLiteral("about"));
    ASSERT_NE(aboutWindow, nullptr);
    EXPECT_EQ(aboutWindow->windowTitle(), QStringLiteral("À propos de Vestaloom"));

    // Ctrl+W on the About window closes it alone.
    ASSERT_TRUE(press(aboutWindow, closeKeys));
    EXPECT_TRUE(waitFor([&] { return window(QStringLiteral("about")) == nullptr; }));
    EXPECT_TRUE(main->isVisible());

    // The settings, opened from the About window's shortcut too, close the same way.
    about->trigger();
    QWidget* settings
        = openWith(window(QStringLiteral("about")), settingsKeys, QStringLiteral("vestaloom.settings.window"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(press(settings, closeKeys));
    EXPECT_TRUE(waitFor([&] { return window(QStringLiteral("vestaloom.settings.window")) == nullptr; }));
    // The settings were opened from the About window, which must not be closed along with them.
    EXPECT_NE(window(QStringLiteral("about")), nullptr);

    // And a main window: the other one stays.
    QAction* another = menuAction(main, QStringLiteral("Ouvrir la fenêtre principale"));
    ASSERT_NE(another, nullptr);
    // With a main window in view the command would bring it forward and make none. Hidden, it is
    // passed over yet still counted in mainWindows(), hence two windows afterwards, the new one at
    // index 1.
    main->hide();
    another->trigger();
    ASSERT_EQ(shell().mainWindows().size(), 2);
    MainWindow* second = shell().mainWindows().at(1);
    ASSERT_TRUE(press(second, closeKeys));
    EXPECT_TRUE(waitFor([&] { return shell().mainWindows().size() == 1; }));
    // The size alone would not tell which window went; comparing the pointer shows that the hidden
    // first one is the survivor.
    EXPECT_EQ(shell().mainWindows().first(), main);
    EXPECT_EQ(quits(), 0);
}

TEST_F(SceneJourneys, CtrlQWithUnsavedInputAsksFirst)
{
    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    QAction* quit = menuAction(main, QStringLiteral("Quitter"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->menuRole(), QAction::QuitRole);

    ASSERT_TRUE(press(main, QKeySequence(Qt::CTRL | Qt::Key_N)));
    QLineEdit* title = nullptr;
    ASSERT_TRUE(waitFor([&] {
        title = main->findChild<QLineEdit*>(QString::fromLatin1(ItemEditorIdentifiers::title));
        return title && title->isVisible();
    }));
    title->setFocus();
    // Typed key by key, because QLineEdit::setText does not emit textEdited as a user's typing
    // does.
    QTest::keyClicks(title, QStringLiteral("Lave-linge"));

    // "Annuler": nothing quits, the input is still there.
    prompts().answerNext(QStringLiteral("Annuler"));
    ASSERT_TRUE(press(main, quitKeys));
    // Read straight after the press, so the question must be asked and answered before press()
    // returns.
    ASSERT_EQ(prompts().alertTitles(), QStringList { QStringLiteral("Une saisie est en cours") });
    EXPECT_EQ(quits(), 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(title->text(), QStringLiteral("Lave-linge"));

    prompts().answerNext(QStringLiteral("Quitter quand même"));
    ASSERT_TRUE(press(main, quitKeys));
    // The titles accumulate over the test: one from the cancelled attempt, one from this one. The
    // quit count, still 0 after "Annuler", now becomes 1.
    EXPECT_EQ(prompts().alertTitles().size(), 2);
    EXPECT_EQ(quits(), 1);
    EXPECT_TRUE(waitFor([&] { return shell().mainWindows().isEmpty(); }));
}

TEST_F(SceneJourneys, CtrlQWithNothingToLoseQuitsAtOnce)
{
    launch();
    ASSERT_TRUE(press(mainWindow(), quitKeys));
    // No answer was queued, and an unexpected question would be listed here.
    EXPECT_TRUE(prompts().alerts().isEmpty());
    EXPECT_EQ(quits(), 1);
}

// A first launch: the backup sheet is open over the window and blocks its menu bar; Ctrl+Q from
// the sheet still asks, then ends the program's event loop for real.
TEST_F(SceneJourneys, OnAFirstLaunchCtrlQFromTheBackupSheetAsksThenQuits)
{
    // Must come before launch(): the sheet is expected only while no destination kind is recorded.
    defaults().remove(BackupDestinationStore::kindKey);
    launch();
    // Clears the quit action so that Ctrl+Q ends the exec() below; this test therefore reads the
    // loop's exit code and not quits().
    shell().setQuitAction({});
    QWidget* sheet = nullptr;
    ASSERT_TRUE(waitFor([&] { return (sheet = window(SettingsIds::destinationSheet)) != nullptr; }));

    prompts().answerNext(QStringLiteral("Quitter quand même"));
    bool pressed = false;
    // exec() blocks, so the press is posted to run as soon as the loop turns. With the sheet as
    // context, the call is dropped if the sheet is destroyed first, and `pressed` then stays
    // false.
    QTimer::singleShot(0, sheet, [&] { pressed = press(sheet, quitKeys); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); }); // the program stayed
    // A normal quit returns 0, while the ten-second timer above returns 99, so a program that
    // ignores the keys fails here instead of hanging the test.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(prompts().alertTitles(), QStringList { QStringLiteral("Une saisie est en cours") });
    EXPECT_TRUE(shell().mainWindows().isEmpty());
}

// Closing the last window leaves the program running; showing the main window again (what a
// second launch asks) opens a new one in it.
TEST_F(SceneJourneys, CtrlWOnTheLastWindowLeavesTheProgramRunning)
{
    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    bool pressed = false;
    bool closed = false;
    bool reopened = false;
    // The steps run inside the loop and leave their results in flags, which are checked once
    // exec() has returned. The flags are captured by reference, which holds because exec() runs
    // within their scope.
    QTimer::singleShot(0, qApp, [&] {
        pressed = press(main, closeKeys);
        // Judged on the window list itself: the press may wait a while for the window to be active.
        closed = pressed && waitFor([&] { return shell().mainWindows().isEmpty(); });
        shell().showMainWindow();
        // The size is tested first, so mainWindow() is dereferenced only when there is one to
        // find.
        reopened = shell().mainWindows().size() == 1 && waitFor([&] { return mainWindow()->isVisible(); });
        QCoreApplication::exit(7); // still running: the test ends the loop itself
    });
    // Had closing the last window quit the program, as Qt does by default, the loop would have
    // returned 0; 7 can only come from the callback reaching its end.
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(quits(), 0);
}

TEST_F(SceneJourneys, TheListMenusWorkFromTheFirstPaint)
{
    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    QAction* sortBy = menuAction(main, QStringLiteral("Trier par"));
    ASSERT_NE(sortBy, nullptr);
    // No wait after launch(): the menu has to be usable at once, not after a later refresh.
    EXPECT_TRUE(sortBy->isEnabled());
    QAction* savedSearches = menuAction(main, QStringLiteral("Recherches enregistrées"));
    ASSERT_NE(savedSearches, nullptr);
    EXPECT_TRUE(savedSearches->isEnabled());
    QAction* sidebar = menuAction(main, QStringLiteral("Masquer la barre latérale"));
    ASSERT_NE(sidebar, nullptr);
    EXPECT_TRUE(sidebar->isEnabled());

    // The order in force, chosen again, stays chosen.
    QList<QAction*> checked;
    for (QAction* sort : sortBy->menu()->actions())
        if (sort->isChecked())
            checked.append(sort);
    ASSERT_EQ(checked.size(), 1);
    checked.first()->trigger();
    // A plain checkable action would toggle off when triggered again; the order in force has to
    // behave as one choice of a group.
    EXPECT_TRUE(checked.first()->isChecked());

    // A saved search: saved through the menu, applied, listed and checked; chosen again it stays.
    // The toolbar button draws a filled bookmark while it is applied, the outline otherwise.
    auto* bookmark = main->findChild<QToolButton*>(MainWindowIds::savedFiltersMenu);
    ASSERT_NE(bookmark, nullptr);
    // Renders the icon at the size the button uses, so that two states can be compared pixel by
    // pixel.
    const auto drawn = [bookmark] { return bookmark->icon().pixmap(bookmark->iconSize()).toImage(); };
    // Counts the pixels more than about half opaque, which leaves out the faint edges of
    // antialiasing.
    const auto inked = [](const QImage& image) {
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                pixels += qAlpha(image.pixel(x, y)) > 128;
        return pixels;
    };
    const QImage outline = drawn();
    // A blank icon would make the later comparison meaningless: with 0 pixels in the outline, a
    // single pixel would pass for a filled bookmark.
    ASSERT_GT(inked(outline), 0);
    prompts().answerNextText(QStringLiteral("Cuisine"));
    QAction* save = menuAction(main, QStringLiteral("Enregistrer la recherche…"));
    ASSERT_NE(save, nullptr);
    save->trigger();
    QAction* kitchen = nullptr;
    ASSERT_TRUE(waitFor([&] { return (kitchen = menuAction(main, QStringLiteral("Cuisine"))) != nullptr; }));
    // Saving may or may not apply the new search by itself; both are accepted, and the checks
    // start from the applied state.
    if (!kitchen->isChecked())
        kitchen->trigger();
    EXPECT_TRUE(kitchen->isChecked());
    kitchen->trigger();
    EXPECT_TRUE(kitchen->isChecked());
    EXPECT_TRUE(bookmark->isVisible());
    const QImage filled = drawn();
    EXPECT_NE(filled, outline);
    // Integer arithmetic: with 101 pixels in the outline the bound is 303 / 2 = 151, so the
    // applied icon needs at least 152.
    EXPECT_GT(inked(filled), inked(outline) * 3 / 2) << "the applied bookmark is filled";
    QAction* none = menuAction(main, QStringLiteral("Aucune recherche enregistrée"));
    EXPECT_FALSE(none->isChecked());

    none->trigger();
    EXPECT_TRUE(waitFor([&] { return drawn() == outline; }));
}

TEST_F(SceneJourneys, WithoutAStoreTheWindowsKeepTheirMenusAndTheSettingsShowWhy)
{
    // A file where the data folder should be: the store cannot open.
    const QString data = home() + QStringLiteral("/.local/share/Vestaloom");
    // Creates the parent folder only. Making the whole path would put a directory where the
    // blocking file has to go, and opening that file would fail.
    QDir().mkpath(QFileInfo(data).path());
    QFile blocker(data);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    launch();
    MainWindow* main = mainWindow();
    ASSERT_NE(main, nullptr);
    auto* mainError = main->findChild<StartupErrorView*>();
    ASSERT_NE(mainError, nullptr);
    ASSERT_NE(menuAction(main, QStringLiteral("Réglages…")), nullptr);
    ASSERT_NE(menuAction(main, QStringLiteral("À propos de Vestaloom")), nullptr);
    // The menu stays in the bar, but its list commands are off, unlike in a normal launch where
    // they are enabled from the start.
    EXPECT_FALSE(menuAction(main, QStringLiteral("Trier par"))->isEnabled());

    QWidget* settings = openWith(main, settingsKeys, QStringLiteral("vestaloom.settings.window"));
    ASSERT_NE(settings, nullptr);
    auto* settingsError = settings->findChild<StartupErrorView*>();
    ASSERT_NE(settingsError, nullptr);
    EXPECT_EQ(settingsError->subtitle(), mainError->subtitle());
    // Without this, two empty explanations would count as equal above.
    EXPECT_FALSE(settingsError->subtitle().isEmpty());
}
} // namespace
