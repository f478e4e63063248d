// The CSV import sheet: guide, preview, import and summary; the template; the refusals.
#include "settings/CSVImportSheet.h"
#include "design/DSPanelIdentifiers.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "settings/CSVImportSheetModel.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/ScreenFactories.h"
#include "support/app/AppServicesFixture.h"
#include "transfer/CSVImportService.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using VestaloomSchemaV5::WarrantyItem;

namespace
{
// Every test gets a new fixture, so the store, the recorded prompts and the temporary folder start
// empty, and the sheet is already showing when the test body begins.
class CSVImportSheetTest : public ::testing::Test
{
protected:
    // The factory's result is cast so that the tests can reach the preview and the model. The
    // services passed here come from app, which is declared before sheet and is therefore built
    // first.
    CSVImportSheetTest()
        : sheet(static_cast<CSVImportSheet*>(app.services.screens->makeCsvImportSheet(app.services, nullptr)))
    {
        sheet->show();
    }
    // The sheet is made without a parent, so the fixture deletes it. The destructor body runs
    // before the members are destroyed, so the sheet goes while the services it was given still
    // exist.
    ~CSVImportSheetTest() override { delete sheet; }

    // Returns the full path to hand to the file prompt. The file is closed as the function
    // returns, so its bytes are on disk before the sheet opens it. Writing the same name again
    // replaces the content.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The press and release are handled before this returns, so a test can check the result on the
    // next line. A failed ASSERT leaves only this helper, not the calling test.
    void click(QWidget* root, QLatin1String identifier)
    {
        auto* button = root->findChild<QAbstractButton*>(identifier);
        ASSERT_NE(button, nullptr) << identifier.data();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // An empty string stands for no alert, so a comparison fails normally instead of reading the
    // end of an empty list.
    QString lastMessage() const
    {
        return app.prompts.alerts().isEmpty() ? QString() : app.prompts.alerts().last().alert.message;
    }

    AppServicesFixture app;
    QTemporaryDir dir;
    CSVImportSheet* sheet;
};

// Under the header, the first row has a name and the second only a serial number. That gives one
// item to create and one line to ignore, the two counts the tests expect.
const QByteArray twoRows = "Nom;Numéro de série\nLave-vaisselle;SN-1\n;SN-2\n";
} // namespace

TEST_F(CSVImportSheetTest, GuideThenPreviewThenImportThenSummary)
{
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), SettingsIds::csvSheet);
    // The answer is queued before the click because the button asks for its file while the click
    // is being handled.
    app.prompts.answerNextFile(write("items.csv", twoRows));
    click(sheet, DSPanelIdentifiers::csvGuideChooseFile);
    ASSERT_NE(sheet->previewSheet(), nullptr);
    EXPECT_TRUE(sheet->previewSheet()->isVisible());
    // Only the row with a name counts: two rows, one creation.
    EXPECT_EQ(sheet->model().pending()->preview.willCreate, 1);
    EXPECT_EQ(app.services.context->fetchCount<WarrantyItem>(), 0); // the preview writes nothing

    click(sheet->previewSheet(), DSPanelIdentifiers::csvConfirm);
    EXPECT_FALSE(sheet->model().pending().has_value());
    EXPECT_TRUE(sheet->previewSheet() == nullptr || !sheet->previewSheet()->isVisible());
    EXPECT_TRUE(sheet->isVisible()); // the guide stays for another file
    EXPECT_EQ(app.prompts.alerts().last().alert.title, QStringLiteral("Importer un CSV"));
    // Only the start is compared, so text after the counts may change freely. The streamed message
    // shows what came instead.
    EXPECT_TRUE(lastMessage().startsWith(QString::fromUtf8("1 équipement(s) importé(s), 1 ligne(s) ignorée(s).")))
        << lastMessage().toStdString();
    EXPECT_EQ(app.services.context->fetchCount<WarrantyItem>(), 1);
    // Showing the alert has used up the model's message, so the same summary is not left waiting
    // to be shown again.
    EXPECT_FALSE(sheet->model().message().has_value());
}

TEST_F(CSVImportSheetTest, EscapeClosesThePreviewOnlyThenTheSheet)
{
    app.prompts.answerNextFile(write("items.csv", twoRows));
    click(sheet, DSPanelIdentifiers::csvGuideChooseFile);
    ASSERT_NE(sheet->previewSheet(), nullptr);
    // The key goes straight to the preview, which must drop the pending import without passing the
    // Escape on to the guide.
    QTest::keyClick(sheet->previewSheet(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->model().pending().has_value());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(app.services.context->fetchCount<WarrantyItem>(), 0);
    // Abandoning a preview is not an error and gives no summary.
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(CSVImportSheetTest, RefusedFilesShowTheMessageAndNoPreview)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray oversized = twoRows;
    // 20 × 1024 × 1024 is 20,971,520 bytes, and this is one more. The padding is what remains
    // after the real rows, so the total is exact, and the file still starts with importable rows:
    // its size is what gets it refused.
    oversized.append(QByteArray(20'971'521 - oversized.size(), ' '));
    // The first two cases are small and fail on content: a header with nothing under it, then a
    // row whose columns include no name.
    for (const Case& c : { Case { "no data row", "Nom;Numéro de série\n" },
             Case { "no name column", "Marque\nBosch\n" }, Case { "one byte too many", oversized } }) {
        app.prompts.answerNextFile(write("refused.csv", c.bytes));
        click(sheet, DSPanelIdentifiers::csvGuideChooseFile);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Import impossible : "))) << c.name;
        EXPECT_FALSE(sheet->model().pending().has_value()) << c.name;
    }
    // Exactly at the limit the file is read.
    QByteArray exact = twoRows;
    // Padding with line feeds adds only blank lines after the two rows, so they remain the content
    // to preview.
    exact.append(QByteArray(20'971'520 - exact.size(), '\n'));
    app.prompts.answerNextFile(write("exact.csv", exact));
    click(sheet, DSPanelIdentifiers::csvGuideChooseFile);
    EXPECT_TRUE(sheet->model().pending().has_value());
}

TEST_F(CSVImportSheetTest, TheTemplateIsSavedUnderItsNameAndCancellingSaysNothing)
{
    // No answer is queued, so the save panel counts as cancelled. It is still recorded, which lets
    // the suggested name be checked.
    click(sheet, DSPanelIdentifiers::csvGuideSaveTemplate);
    EXPECT_EQ(app.prompts.panels().last().suggestedName, QStringLiteral("Vestaloom-modele.csv"));
    EXPECT_TRUE(app.prompts.alerts().isEmpty());
    // The same holds for choosing a file: cancelling must not be reported as a failed import.
    click(sheet, DSPanelIdentifiers::csvGuideChooseFile);
    EXPECT_TRUE(app.prompts.alerts().isEmpty());

    const QString path = dir.filePath("Vestaloom-modele.csv");
    app.prompts.answerNextFile(path);
    click(sheet, DSPanelIdentifiers::csvGuideSaveTemplate);
    EXPECT_EQ(lastMessage(), QString::fromUtf8("Modèle CSV enregistré."));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved bytes must equal the service's template exactly, including its encoding and line
    // ends.
    EXPECT_EQ(saved.readAll(), CSVImportService::templateFile());

    // A folder that is gone: the French reason, not the C library's.
    app.prompts.answerNextFile(dir.filePath("parti/Vestaloom-modele.csv"));
    // The folder "parti" is never created, so the save cannot succeed. The message must give the
    // file's name without its path.
    click(sheet, DSPanelIdentifiers::csvGuideSaveTemplate);
    EXPECT_EQ(lastMessage(),
        QString::fromUtf8(
            "Le fichier « Vestaloom-modele.csv » n’a pas pu être enregistré (le fichier ou le dossier n’existe pas)."));
}
