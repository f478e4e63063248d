/*
 * Tests the menu bar, the shortcut for deleting a record, and the import and export of data. The
 * menu tests put a main page in a real window, because the menus are enabled from the values that
 * page publishes; they then change the page's state and read the actions. The transfer tests use
 * the fixture's own page, write files to temporary folders, and check both the message left in the
 * window state and what the store holds afterwards. For a failed import, that means no item added
 * and no unsaved change left behind.
 */
#include "MainWindowFixture.h"
#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "detail/DetailIdentifiers.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/NavigationStack.h"
#include "persistence/ModelContainer.h"

#include "mainwindow/DataTransferActions.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "shell/FocusedValues.h"
#include "shell/TextLineDeletion.h"
#include "transfer/DataTransferService.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using K = SidebarDestination::Kind;
using F = MainWindowState::Flag;

namespace
{
// Actions are found by object name: the key delete-record looks for vestaloom.menu.delete-record.
// The result is null when the menu bar has no action of that name.
QAction* action(QMainWindow& window, const QString& key)
{
    return window.menuBar()->findChild<QAction*>(QStringLiteral("vestaloom.menu.") + key);
}

// The main page in a window with its menu bar, shown and publishing.
ContentView* showWithMenus(QMainWindow& window, AppServices& services)
{
    auto* content = new ContentView(services, QStringLiteral("main-1/"));
    // The window takes ownership of the page, so the returned pointer is good only as long as the
    // window lives.
    window.setCentralWidget(content);
    MainMenuBar::install(&window, services);
    window.show();
    window.activateWindow();
    // Published by hand, so the menus have their values without waiting for the window to become
    // active.
    content->publishFocusedValues();
    return content;
}
} // namespace

TEST_F(MainWindowFixture, MenuFollowsThePublishedValuesAtOnce)
{
    auto* a = valid("A");
    context()->save();
    QMainWindow window;
    // The state comes from the page inside this window. The fixture's own state() would build a
    // second page that this menu bar does not follow.
    MainWindowState& s = showWithMenus(window, app.services)->model().state();

    QAction* remove = action(window, "delete-record");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->shortcut(), QKeySequence("Ctrl+Delete"));
    s.setSelectedItem(a->id());
    EXPECT_TRUE(remove->isEnabled());
    // An open editor switches the command off even though the item is still selected.
    s.setFlag(F::showingItemEditor, true);
    EXPECT_FALSE(remove->isEnabled());
    // A disabled action's shortcut never fires.
    QTest::keyClick(&window, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(s.pendingItemDeletion().has_value());

    EXPECT_TRUE(action(window, "sort.Expiration")->isChecked());
    action(window, "sort.Valeur globale")->trigger();
    EXPECT_EQ(s.sort(), ItemSort::value);
    EXPECT_TRUE(action(window, "sort.Valeur globale")->isChecked());
    s.setDestination(K::dashboard);
    // On the dashboard there is no list to sort and no search to save, while a new item can still
    // be added.
    EXPECT_FALSE(action(window, "sort.Expiration")->isEnabled());
    EXPECT_FALSE(action(window, "save-search")->isEnabled());
    EXPECT_TRUE(action(window, "new-item")->isEnabled());

    // The text names what the next click will do, so it changes once the sidebar is hidden.
    EXPECT_EQ(action(window, "toggle-sidebar")->text(), QString::fromUtf8("Masquer la barre latérale"));
    action(window, "toggle-sidebar")->trigger();
    EXPECT_FALSE(s.sidebarVisible());
    EXPECT_EQ(action(window, "toggle-sidebar")->text(), QString::fromUtf8("Afficher la barre latérale"));
}

TEST_F(MainWindowFixture, TheItemPageAndItsMenuFollowTheSelectionFromItemToItem)
{
    auto* a = valid("Four");
    auto* b = valid("Radio");
    context()->save();
    QMainWindow window;
    ContentView* content = showWithMenus(window, app.services);
    MainWindowState& s = content->model().state();
    DetailColumn* detail = content->detailColumn();
    const auto shownTitle = [&] {
        // Widgets released with deleteLater stay children of the page until this event is handled.
        // Without flushing it, findChild could return the title label of the previous item.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* title = detail->stack()->root()->findChild<QLabel*>(DetailIds::title);
        return title ? title->text() : QString();
    };
    const auto menuEnabled = [&] {
        return QList<bool> { action(window, "edit")->isEnabled(), action(window, "share-dossier")->isEnabled(),
            action(window, "delete-record")->isEnabled() };
    };

    s.setSelectedItem(a->id());
    QWidget* page = detail->stack()->root();
    EXPECT_EQ(shownTitle(), "Four");
    EXPECT_EQ(menuEnabled(), QList<bool>({ true, true, true }));
    s.setSelectedItem(b->id());
    // The same page widget is reused for the next item. The pointer kept from the first selection
    // therefore stays valid and is used again below.
    EXPECT_EQ(detail->stack()->root(), page);
    EXPECT_EQ(detail->rootKey(), "item:" + b->id().toString());
    EXPECT_EQ(shownTitle(), "Radio");
    EXPECT_EQ(menuEnabled(), QList<bool>({ true, true, true }));

    // The page's delete button asks for the item it shows now.
    app.prompts.answerNext("Supprimer l’appareil");
    // The page was built for Four and now shows Radio. A button still bound to the first item
    // would delete the wrong record, so the checks below look at both.
    page->findChild<QAbstractButton*>(DetailIds::remove)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.pendingItemDeletion().has_value(); }));
    EXPECT_FALSE(a->isDeleted());
    EXPECT_TRUE(b->isDeleted());
    EXPECT_EQ(detail->rootKey(), "placeholder:item");
    EXPECT_EQ(menuEnabled(), QList<bool>({ false, false, false }));

    s.setSelectedItem(a->id());
    EXPECT_EQ(shownTitle(), "Four");
    EXPECT_EQ(menuEnabled(), QList<bool>({ true, true, true }));
}

TEST_F(MainWindowFixture, CtrlDeleteInEditableTextDeletesToTheLineStartAndNoRecord)
{
    auto* a = valid("A");
    context()->save();
    // What the application installs as it starts.
    TextLineDeletion lineDeletion;
    // Qt drops an event filter when the filter object is destroyed, so this one lasts no longer
    // than the test.
    qApp->installEventFilter(&lineDeletion);
    QMainWindow window;
    ContentView* content = showWithMenus(window, app.services);
    // Key events and shortcuts depend on an active window and on focus, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MainWindowState& s = content->model().state();
    s.setSelectedItem(a->id());
    QAction* remove = action(window, "delete-record");
    ASSERT_TRUE(remove->isEnabled());
    // Counts how often this very question was asked, which shows whether the record command ran at
    // all, whatever the answer was.
    const auto deletionsAsked = [&] { return app.prompts.alertTitles().count(QString::fromUtf8("Supprimer « A » ?")); };

    // Typing: the shortcut edits the text, even though the menu item is enabled.
    auto* search = content->findChild<QLineEdit*>(MainWindowIds::itemListSearch);
    ASSERT_NE(search, nullptr);
    search->setFocus();
    search->setText(QStringLiteral("lave linge"));
    // The cursor stands just after lave, so those four characters go and the space before linge
    // stays.
    search->setCursorPosition(4);
    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(search->text(), " linge");
    // The question could be queued rather than asked at once. Handling events first makes the
    // count of zero meaningful.
    QCoreApplication::processEvents();
    EXPECT_EQ(deletionsAsked(), 0);
    // At the start of the line nothing lies before the cursor: nothing is deleted.
    search->setCursorPosition(0);
    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(search->text(), " linge");
    QCoreApplication::processEvents();
    EXPECT_EQ(deletionsAsked(), 0);

    // A read-only text takes nothing: the record command runs.
    search->setReadOnly(true);
    QTest::keyClick(search, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(search->text(), " linge");
    ASSERT_TRUE(QTest::qWaitFor([&] { return deletionsAsked() == 1; }));
    search->setReadOnly(false);

    // Chosen with the mouse while the field has focus, the command deletes the record.
    search->setFocus();
    // Triggering the action involves no key press, so the focused field has no say and the record
    // command runs directly.
    remove->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deletionsAsked() == 2; }));
    EXPECT_EQ(search->text(), " linge");
}

TEST_F(MainWindowFixture, JsonImportReadsUpToTheLimitAndNoFurther)
{
    valid("Four");
    context()->save();
    // The archive is made from a real item, which is then removed. A count of one after the import
    // can therefore come only from the file.
    const QByteArray archive = DataTransferService::json(context()->fetch<WarrantyItem>(), {}, {}, {}, {}, {}, {});
    context()->remove(context()->fetch<WarrantyItem>().first());
    context()->save();
    QTemporaryDir dir;
    const auto write = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(archive);
        // Spaces after the document are valid JSON, so they bring the file to an exact size
        // without changing its content. The two files differ in size alone. The size asked for
        // must not be smaller than the archive.
        file.write(QByteArray(size - archive.size(), ' '));
        return file.fileName();
    };
    view();
    DataTransferActions* transfers = view().transfers();
    // One byte above the limit is refused and nothing is read into the store. A file of exactly
    // the limit, further down, is accepted, so the limit itself is included.
    transfers->importFile(write("big.json", DataTransferActions::importLimit + 1));
    ASSERT_TRUE(state().alertMessage().has_value());
    EXPECT_TRUE(state().alertMessage()->startsWith("Import impossible : ")) << state().alertMessage()->toStdString();
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 0);
    // Cleared so that the next check cannot be satisfied by the earlier message.
    state().setAlertMessage(std::nullopt);

    transfers->importFile(write("exact.json", DataTransferActions::importLimit));
    EXPECT_EQ(state().alertMessage(), QString::fromUtf8("Import terminé."));
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 1);
    EXPECT_FALSE(context()->hasChanges());

    state().setAlertMessage(std::nullopt);
    QFile broken(dir.filePath("broken.json"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off in the middle of a list, so this file fails on its content and not on its size.
    broken.write("{\"items\": [");
    broken.close();
    transfers->importFile(broken.fileName());
    EXPECT_TRUE(state().alertMessage()->startsWith("Import impossible : "));
    EXPECT_FALSE(context()->hasChanges());
}

TEST_F(MainWindowFixture, AnImportThatCannotBeProtectedOrSavedChangesNothing)
{
    valid("Four");
    context()->save();
    QTemporaryDir dir;
    QFile file(dir.filePath("archive.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DataTransferService::json(context()->fetch<WarrantyItem>(), {}, {}, {}, {}, {}, {}));
    file.close();
    context()->remove(context()->fetch<WarrantyItem>().first());
    context()->save();
    view();
    DataTransferActions* transfers = view().transfers();

    // A save that fails inside the import: nothing is left half-imported or pending.
    app.services.container->failNextSave(QStringLiteral("disque plein"));
    transfers->importFile(file.fileName());
    ASSERT_TRUE(state().alertMessage().has_value());
    EXPECT_TRUE(state().alertMessage()->startsWith("Import impossible : ")) << state().alertMessage()->toStdString();
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 0);
    EXPECT_FALSE(context()->hasChanges());

    // A backup folder whose blob folder cannot be made (a file has its name): the protective
    // backup fails, and the import does not run.
    state().setAlertMessage(std::nullopt);
    QTemporaryDir backupFolder;
    // A file and a folder cannot share a name, so creating this empty file is enough to make the
    // backup fail when it needs its blobs folder.
    QFile blobs(backupFolder.filePath("blobs"));
    ASSERT_TRUE(blobs.open(QIODevice::WriteOnly));
    blobs.close();
    BackupDestinationStore(*app.services.defaults).choose(backupFolder.path());
    BackupCoordinator backups(*app.services.container, *app.services.defaults);
    ASSERT_FALSE(backups.needsDestinationChoice());
    // The services hold a plain pointer to a local object. It is set back to null below, before
    // that object goes out of scope.
    app.services.backups = &backups;
    QSignalSpy finished(transfers, &DataTransferActions::importFinished);
    transfers->importFile(file.fileName());
    // The import may finish inside the call or later from the event loop. Looking at the count
    // first avoids waiting for a signal that has already come.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(5000));
    app.services.backups = nullptr;
    EXPECT_EQ(
        state().alertMessage(), QString::fromUtf8("La sauvegarde de protection a échoué : l’import n’a pas eu lieu."));
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 0);
}

TEST_F(MainWindowFixture, ExportsAreWrittenAtomically)
{
    valid("Four");
    context()->save();
    view();
    QTemporaryDir dir;
    const QString path = dir.filePath("Vestaloom-export.csv");
    // The path is the answer to the next file panel. The exportJSON call further down has no
    // answer queued and so stands for a cancelled panel.
    app.prompts.answerNextFile(path);
    view().transfers()->exportCSV();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Four"));
    EXPECT_EQ(app.prompts.panels().last().suggestedName, "Vestaloom-export.csv");
    // Cancelling writes nothing and says nothing; a failed write keeps the file and tells why.
    view().transfers()->exportJSON();
    EXPECT_FALSE(state().alertMessage().has_value());
    // The parent folder does not exist, so the write has to fail. The message names the file
    // without its folder, and the export does not create the folder.
    app.prompts.answerNextFile(dir.filePath("missing-folder/Vestaloom-backup.json"));
    view().transfers()->exportJSON();
    EXPECT_EQ(state().alertMessage(),
        QString::fromUtf8("Le fichier « Vestaloom-backup.json » n’a pas pu être enregistré (le fichier ou le dossier "
                          "n’existe pas)."));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing-folder/Vestaloom-backup.json")));
    EXPECT_EQ(app.prompts.panels().last().suggestedName, "Vestaloom-backup.json");
}
