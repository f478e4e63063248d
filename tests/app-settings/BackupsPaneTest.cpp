// The backups pane and the destination sheet over a real coordinator writing into a temporary folder.
#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "format/Formatting.h"
#include "integrations/SampleDataSeeder.h"
#include "settings/BackupDestinationSheet.h"
#include "settings/BackupsPaneModel.h"
#include "settings/BackupsView.h"
#include "settings/SettingsIdentifiers.h"
#include "support/DesktopUrlRecorder.h"
#include "support/app/AppServicesFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{
// Gives each test a coordinator over its own store and an empty temporary folder. No destination
// is chosen here, so a test that needs copies chooses one itself.
class BackupsPaneTest : public ::testing::Test
{
protected:
    BackupsPaneTest()
        : backups(*app.services.container, *app.services.defaults)
    {
        app.services.backups = &backups;
    }

    // The visible rows from top to bottom. They are looked up anew at each call, because the list
    // changes after an operation and pointers kept from before may be stale.
    QList<QAbstractButton*> rows(const QWidget& view) const
    {
        QList<QAbstractButton*> found;
        for (QAbstractButton* row : view.findChildren<QAbstractButton*>(SettingsIds::backupRow))
            if (row->isVisible())
                found.append(row);
        // The order in which findChildren returns the rows says nothing about their place on
        // screen, so they are sorted by height. Global coordinates allow comparing rows that have
        // different parents.
        std::sort(found.begin(), found.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        return found;
    }

    // The text of a label that must exist: an identifier not found would be a null pointer here.
    QString label(const QWidget& view, QLatin1String identifier) const
    {
        return view.findChild<QLabel*>(identifier)->text();
    }

    // The coordinator is built from the services and so stands after them. Members are destroyed
    // in reverse, which ends the coordinator before its folder is removed and before the store
    // closes.
    AppServicesFixture app;
    QTemporaryDir folder;
    BackupCoordinator backups;
};
} // namespace

// The pane without a destination: the location already reads as this device, yet the button stays
// disabled until a choice is really made.
TEST_F(BackupsPaneTest, BeforeAnyChoiceNothingCanBeBackedUp)
{
    BackupsView view(&backups, app.prompts);
    view.show();
    EXPECT_EQ(label(view, SettingsIds::backupLocation), QStringLiteral("Cet appareil"));
    EXPECT_FALSE(view.findChild<QAbstractButton*>(SettingsIds::backupNow)->isEnabled());
    EXPECT_EQ(label(view, SettingsIds::backupLast), QStringLiteral("Aucune"));
    EXPECT_EQ(label(view, SettingsIds::backupCount), QStringLiteral("0"));
    EXPECT_EQ(label(view, SettingsIds::backupAttachments), Formatting::byteCountFile(0));
    // The placeholder for an empty list is there, while the two buttons below exist but are
    // hidden.
    EXPECT_NE(view.findChild<QWidget*>(SettingsIds::backupEmpty), nullptr);
    EXPECT_FALSE(view.findChild<QWidget*>(SettingsIds::backupReveal)->isVisible());
    EXPECT_FALSE(view.findChild<QWidget*>(SettingsIds::backupThisComputer)->isVisible());
}

// Takes one copy directly, then a second, a restoration and a deletion through the pane, so the
// number of rows goes 1, 2, 3, 2.
TEST_F(BackupsPaneTest, CopiesAreListedNewestFirstAndCanBeRestoredOrDeleted)
{
    // Seeds the 16 items that the restoration later reports as already present.
    SampleDataSeeder::seed(*app.services.context, app.services.now(), app.services.calendar, *app.services.defaults);
    backups.destination().choose(folder.path());
    const QDateTime first(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    // The clock is moved a day before each copy, so the dates differ and the order of the list is
    // certain.
    backups.setClock([first] { return first; });
    // This copy is taken before the view exists, so the view must find it when it is built.
    const QFuture<std::optional<BackupFile>> taken = backups.snapshot(BackupReason::scheduled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken.isFinished(); }));

    BackupsView view(&backups, app.prompts);
    view.show();
    EXPECT_TRUE(view.findChild<QWidget*>(SettingsIds::backupReveal)->isVisible());
    EXPECT_TRUE(view.findChild<QWidget*>(SettingsIds::backupThisComputer)->isVisible());
    // The spy is set up before the first click, so no signal is missed. Its count adds up over the
    // test: 1 after the backup, 2 after the restoration.
    QSignalSpy finished(view.model(), &BackupsPaneModel::operationFinished);

    // "Sauvegarder maintenant" adds a manual copy, listed first.
    backups.setClock([first] { return first.addDays(1); });
    QTest::mouseClick(view.findChild<QAbstractButton*>(SettingsIds::backupNow), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }));
    // A second wait, as the rows may be rebuilt after the operation has reported its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(view).size() == 2; }));
    // The scheduled copy of 1 March comes second, below the manual one of 2 March.
    EXPECT_TRUE(rows(view)[0]->accessibleName().contains(QStringLiteral("Manuelle")));
    EXPECT_TRUE(rows(view)[1]->accessibleName().contains(QStringLiteral("Quotidienne")));
    EXPECT_EQ(label(view, SettingsIds::backupCount), QStringLiteral("2"));
    EXPECT_EQ(label(view, SettingsIds::backupLast), view.model()->rowDate(backups.backups().first()));

    // Restoring the older copy adds nothing that is already there, behind its own backup.
    backups.setClock([first] { return first.addDays(2); });
    // The answer is queued before the click, because the click itself raises the question.
    app.prompts.answerNext(QStringLiteral("Restaurer cette sauvegarde"));
    QTest::mouseClick(rows(view)[1], Qt::LeftButton);
    // Read straight after the click, the last alert is still the question with its three buttons.
    // Once the restoration ends, the last alert is its report.
    EXPECT_EQ(app.prompts.alerts().last().alert.buttons.size(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QStringLiteral("Sauvegardes"));
    // The copy holds the same 16 items as the store, so none is added.
    EXPECT_EQ(
        app.prompts.alerts().last().alert.message, QString::fromUtf8("Appareils ajoutés : 0. Déjà présents : 16."));
    // The third row is the copy taken before the restoration, dated 3 March and therefore on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(view).size() == 3; }));
    EXPECT_TRUE(rows(view)[0]->accessibleName().contains(QStringLiteral("Avant une restauration")));

    // Deleting the newest copy removes its row; cancelling the dialog changes nothing.
    QTest::mouseClick(rows(view)[0], Qt::LeftButton);
    // No answer was queued for this click, which counts as cancelling: all three copies remain.
    EXPECT_EQ(backups.backups().size(), 3);
    app.prompts.answerNext(QStringLiteral("Supprimer cette sauvegarde"));
    QTest::mouseClick(rows(view)[0], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(view).size() == 2; }));
    // With the newest copy gone, the manual one leads the list again, so the right file was
    // deleted.
    EXPECT_EQ(backups.backups().first().reason, BackupReason::manual);
}

// Works on a result filled in by hand, since the summary is made from the numbers alone and needs
// no copy or store.
TEST_F(BackupsPaneTest, RestoreSummaryNamesMissingAttachmentsOnlyWhenThereAreSome)
{
    BackupRestoreResult result;
    result.report.createdItems = 3;
    result.report.skippedItems = 5;
    EXPECT_EQ(BackupsPaneModel::restoreSummary(result), QString::fromUtf8("Appareils ajoutés : 3. Déjà présents : 5."));
    // Two missing attachments add a second line. The 7 restored ones are set to show that they are
    // not mentioned.
    result.attachmentsMissing = 2;
    result.attachmentsRestored = 7;
    EXPECT_EQ(BackupsPaneModel::restoreSummary(result),
        QString::fromUtf8("Appareils ajoutés : 3. Déjà présents : 5.\nPièces jointes introuvables : 2."));
}

// A pane without a coordinator has no model either, so callers must check for null before using
// it.
TEST_F(BackupsPaneTest, WithoutACoordinatorOnlyThePlaceholderShows)
{
    BackupsView view(nullptr, app.prompts);
    EXPECT_EQ(view.model(), nullptr);
    EXPECT_EQ(view.findChild<QAbstractButton*>(SettingsIds::backupNow), nullptr);
}

// Tries each way out of the sheet in turn: Escape, a cancelled picker, this computer, then a real
// folder.
TEST_F(BackupsPaneTest, TheDestinationSheetStaysUntilAChoiceIsMade)
{
    BackupDestinationSheet sheet(backups.destination(), app.prompts);
    sheet.show();
    // Escape would close an ordinary dialog; here the sheet stays open and the choice is still
    // due.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(backups.needsDestinationChoice());

    // A cancelled picker leaves it in place; "Sur cet ordinateur" chooses the application's folder.
    QTest::mouseClick(sheet.findChild<QAbstractButton*>(SettingsIds::chooseFolder), Qt::LeftButton);
    // Without a queued file the picker returns as cancelled, and that must not count as a choice.
    EXPECT_TRUE(backups.needsDestinationChoice());
    QTest::mouseClick(sheet.findChild<QAbstractButton*>(SettingsIds::thisDevice), Qt::LeftButton);
    EXPECT_FALSE(backups.needsDestinationChoice());
    EXPECT_EQ(backups.destination().kind(), BackupDestinationStore::Kind::appPrivate);

    // A folder chosen through the picker becomes the destination.
    app.prompts.answerNextFile(folder.path());
    QTest::mouseClick(sheet.findChild<QAbstractButton*>(SettingsIds::chooseFolder), Qt::LeftButton);
    EXPECT_EQ(backups.destination().kind(), BackupDestinationStore::Kind::folder);
    // A chosen folder is shown by its last path component, not by the full path.
    EXPECT_EQ(backups.destination().displayName(), QDir(folder.path()).dirName());
}

TEST_F(BackupsPaneTest, RevealOpensTheChosenFolderWhereNoFileManagerAnswersOnTheBus)
{
    // Each test runs in a process of its own: the session bus is not reached yet.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vestaloom-test-bus");
    // Catches the opening of file addresses, so the test sees the request and no real file manager
    // starts.
    DesktopUrlRecorder recorder(QStringLiteral("file"));
    backups.destination().choose(folder.path());
    BackupsView view(&backups, app.prompts);
    view.show();
    auto* reveal = view.findChild<QAbstractButton*>(SettingsIds::backupReveal);
    ASSERT_TRUE(reveal->isVisible());
    QTest::mouseClick(reveal, Qt::LeftButton);
    // The opening is waited for, as it may come only after the attempt over the bus has failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.opened.size() == 1; }));
    // Compared with the directory the destination resolves to, which need not be spelled like the
    // path that was chosen.
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(*backups.destination().resolvedDirectory()));
}
