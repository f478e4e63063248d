// The database pane: counts, exports through the save panel, the guarded JSON import behind a backup.
#include "backup/BackupCoordinator.h"
#include "backup/BackupDestinationStore.h"
#include "integrations/SampleDataSeeder.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "settings/DatabaseSettingsModel.h"
#include "settings/DatabaseSettingsView.h"
#include "settings/SettingsIdentifiers.h"
#include "support/app/AppServicesFixture.h"
#include "transfer/DataTransferService.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using VestaloomSchemaV5::WarrantyItem;

namespace
{
// The fixture holds no view, because some tests must fill the store or install a backup service
// before the pane is built.
class DatabasePaneTest : public ::testing::Test
{
protected:
    // A const view is enough, since findChild does not change it and still returns a button that
    // can be clicked. The ASSERT ends this helper only.
    void click(const DatabaseSettingsView& view, QLatin1String identifier)
    {
        auto* button = view.findChild<QAbstractButton*>(identifier);
        ASSERT_NE(button, nullptr) << identifier.data();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Null means that nothing has been shown, which the cancellation checks rely on. Otherwise the
    // pointer leads to the latest recorded alert: ask again after each click rather than keep it.
    const PromptService::Alert* lastAlert() const
    {
        return app.prompts.alerts().isEmpty() ? nullptr : &app.prompts.alerts().last().alert;
    }

    AppServicesFixture app;
    QTemporaryDir dir;
};
} // namespace

TEST_F(DatabasePaneTest, CountsFollowTheStore)
{
    DatabaseSettingsView view(app.services);
    view.show();
    EXPECT_EQ(
        view.findChild<QLabel*>(SettingsIds::recordsHeader)->text(), QString::fromUtf8("Enregistrements — 0 au total"));
    // Seeding comes after the view is shown, so the labels below must be refreshed by the change
    // in the store and not by building the pane again.
    SampleDataSeeder::seed(*app.services.context, app.services.now(), app.services.calendar, *app.services.defaults);
    const DatabaseSettingsModel::Counts counts = view.model().counts();
    EXPECT_EQ(counts.items, 16);
    // The label numbered 0 carries the item count, so it must agree with the 16 read from the
    // model.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("vestaloom.database.count.0"))->text(), QStringLiteral("16"));
    // The header adds up the whole set of counts, so its expected number is taken from the model
    // rather than written here.
    EXPECT_EQ(view.findChild<QLabel*>(SettingsIds::recordsHeader)->text(),
        QString::fromUtf8("Enregistrements — %1 au total").arg(counts.total()));
    // An in-memory store has no file: its dates cannot be read.
    EXPECT_EQ(view.findChild<QLabel*>(SettingsIds::storeCreated)->text(), QStringLiteral("Indisponible"));
}

TEST_F(DatabasePaneTest, ExportsAreOfferedUnderTheirNamesAndCancellingSaysNothing)
{
    // The store needs content before the exports: the diagnostic check further down looks for the
    // title of a stored item.
    SampleDataSeeder::seed(*app.services.context, app.services.now(), app.services.calendar, *app.services.defaults);
    DatabaseSettingsView view(app.services);
    view.show();
    const QList<std::pair<QLatin1String, QString>> exports { { SettingsIds::exportJSON, "Vestaloom-database.json" },
        { SettingsIds::exportCSV, "Vestaloom-database.csv" },
        { SettingsIds::exportDiagnostic, "Vestaloom-diagnostic.json" } };
    // First pass, with no answer queued: each panel is offered and cancelled. It has to come
    // before the real exports, because recorded alerts stay and lastAlert() would no longer be
    // null.
    for (const auto& [button, name] : exports) {
        click(view, button);
        EXPECT_EQ(app.prompts.panels().last().suggestedName, name);
        EXPECT_EQ(lastAlert(), nullptr) << name.toStdString();
    }
    // Second pass: each export gets a path in the temporary folder, and the file must exist once
    // the click returns.
    for (const auto& [button, name] : exports) {
        app.prompts.answerNextFile(dir.filePath(name));
        click(view, button);
        ASSERT_NE(lastAlert(), nullptr);
        EXPECT_EQ(lastAlert()->title, QString::fromUtf8("Données"));
        EXPECT_EQ(lastAlert()->message, QString::fromUtf8("Export terminé.")) << name.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(name)));
    }
    QFile diagnostic(dir.filePath("Vestaloom-diagnostic.json"));
    ASSERT_TRUE(diagnostic.open(QIODevice::ReadOnly));
    const QByteArray json = diagnostic.readAll();
    EXPECT_TRUE(json.contains("\"storageMode\": \"local\"")) << json.constData();
    // The diagnostic may describe the storage but must not carry the user's data, so the title of
    // a seeded item must not appear in it.
    EXPECT_FALSE(json.contains(app.services.context->fetch<WarrantyItem>().first()->title().toUtf8()));

    // A write that fails keeps no file and tells why.
    app.prompts.answerNextFile(dir.filePath("missing/Vestaloom-database.csv"));
    // The folder "missing" was never created, so the write fails. The alert names the file and the
    // reason.
    click(view, SettingsIds::exportCSV);
    EXPECT_EQ(lastAlert()->message,
        QString::fromUtf8("Le fichier « Vestaloom-database.csv » n’a pas pu être enregistré (le fichier ou le dossier "
                          "n’existe pas)."));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/Vestaloom-database.csv")));
}

TEST_F(DatabasePaneTest, JsonImportIsRefusedBeyondTheLimitWithoutABackup)
{
    // The coordinator is declared before the view that uses it, so at the end of the test the view
    // is destroyed first.
    BackupCoordinator backups(*app.services.container, *app.services.defaults);
    QTemporaryDir backupFolder;
    // A separate temporary folder receives the backups, so they do not mix with the files to
    // import.
    backups.destination().choose(backupFolder.path());
    // The service is installed before the view is built, so the pane has it from the start.
    app.services.backups = &backups;

    SampleDataSeeder::seed(*app.services.context, app.services.now(), app.services.calendar, *app.services.defaults);
    // The archive holds one item that is already in the store, and its other lists are empty.
    // Importing it therefore succeeds without adding anything.
    const QByteArray archive
        = DataTransferService::json({ app.services.context->fetch<WarrantyItem>().first() }, {}, {}, {}, {}, {}, {});
    // Writes the archive and fills the rest with spaces up to the requested size, which must be at
    // least that of the archive. JSON allows white space after the last value, so the file stays
    // valid at either size.
    const auto write = [&](const QString& name, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(archive);
        file.write(QByteArray(size - archive.size(), ' '));
        return file.fileName();
    };
    DatabaseSettingsView view(app.services);
    view.show();
    // The import ends after the click has returned, so the tests wait for this signal. The spy has
    // to exist before the first click.
    QSignalSpy finished(&view.model(), &DatabaseSettingsModel::importFinished);

    // One byte over 20 × 1024 × 1024, with valid content, so the refusal is due to the size.
    app.prompts.answerNextFile(write("big.json", 20'971'521));
    click(view, SettingsIds::importJSON);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }));
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title, QString::fromUtf8("Données"));
    EXPECT_TRUE(lastAlert()->message.startsWith(QStringLiteral("Import impossible : ")))
        << lastAlert()->message.toStdString();
    // The size is checked before the backup is made, so a refused file leaves none behind.
    EXPECT_TRUE(backups.backups().isEmpty());

    // Exactly at the limit the file is read, protected by one backup before the store changes.
    app.prompts.answerNextFile(write("exact.json", 20'971'520));
    click(view, SettingsIds::importJSON);
    // The spy keeps counting from the first import, hence 2 for the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(lastAlert()->message, QString::fromUtf8("Import terminé."));
    ASSERT_EQ(backups.backups().size(), 1);
    // The reason marks it as the copy taken ahead of a change, as opposed to another kind of
    // backup.
    EXPECT_EQ(backups.backups().first().reason, BackupReason::beforeRestore);
    EXPECT_EQ(app.services.context->fetchCount<WarrantyItem>(), 16); // already present: skipped
}

TEST_F(DatabasePaneTest, ImportCsvOpensTheSheetOnce)
{
    DatabaseSettingsView view(app.services);
    view.show();
    click(view, SettingsIds::importCSV);
    ASSERT_NE(view.csvImportSheet(), nullptr);
    EXPECT_EQ(view.csvImportSheet()->objectName(), SettingsIds::csvSheet);
    // The pointer is kept to compare after the second click: the same address means the open sheet
    // was reused instead of a second one being created.
    QDialog* sheet = view.csvImportSheet();
    click(view, SettingsIds::importCSV);
    EXPECT_EQ(view.csvImportSheet(), sheet);
}
