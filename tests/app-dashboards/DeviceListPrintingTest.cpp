// The printed device list: its document text and its pages printed to a PDF file.
#include "dashboards/DeviceListPrinting.h"
#include "app-dashboards/DashboardsFixture.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"

#include <QPdfDocument>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>

namespace
{
// Builds the printed device list from items in the test store and checks it in two forms: as plain
// text, and as a PDF file read back after printing. The text tests go through text(), which gives
// makeDocument the fixture's clock and calendar, so the date in the meta line and each item's
// status are fixed. The PDF test sets up the page before printing, then compares what the file
// holds with the plain text of the very document it printed.
class DeviceListPrintingTest : public DashboardsFixture
{
protected:
    QString text(const QList<WarrantyItem*>& items)
    {
        return DeviceListPrinting::makeDocument(items, app.services.now(), app.services.calendar)->toPlainText();
    }
};

TEST_F(DeviceListPrintingTest, EmptyListHoldsTheTitleAndTheMetaLine)
{
    // The whole text is compared, not a part of it, so a stray blank paragraph or a placeholder
    // row for the empty list would fail here.
    EXPECT_EQ(text({}), QStringLiteral("Liste des appareils\nVestaloom · 15 mars 2026 à 12:00 · 0 appareil(s)\n\n"));
}

TEST_F(DeviceListPrintingTest, DetailLinesKeepTheirExactFormat)
{
    // Given an item with every field, and one with none
    WarrantyItem* full
        = item("Lave-linge 10", paris(2024, 6, 1), 24, QStringLiteral("Acme"), 499.9, ItemCategory::appliance);
    // This manufacturer has an empty name, and the model number set next is empty too. Both are
    // present but blank, so their labels are followed by nothing, while the bare item's missing
    // values print a dash.
    full->setManufacturer(
        context().create<Manufacturer>(QUuid::createUuid(), QString(), std::nullopt, std::nullopt, std::nullopt));
    full->setModelNumber(QString());
    full->setSerialNumber(QStringLiteral("SN-1"));
    full->setVendor(QStringLiteral("Boutique"));
    full->setBuyer(context().create<Buyer>(QUuid::createUuid(), "Ana", "Lopez", std::nullopt, paris(2024, 1, 1)));
    // Appended out of order on purpose: the expected line reads "Cuisine, maison, Été". É comes
    // after m there, as it does by character code, whereas a French dictionary order would put Été
    // before maison.
    for (const char* tag : { "maison", "Été", "Cuisine" })
        full->appendTag(context().create<ItemTag>(QUuid::createUuid(), tag, "#FF0000", paris(2024, 1, 1)));
    full->setAlertLeadDays({ 30 });
    // Notes made of spaces only still get their own line, spaces kept. The bare item has no notes,
    // and its block ends without a notes line.
    full->setNotes(QStringLiteral("   "));
    WarrantyItem* bare = item("Lave-linge 2", paris(2020, 1, 1), 24);
    save();

    const QString printed = text({ full, bare });

    // With the clock at 15 March 2026, 24 months from 1 June 2024 end on 1 June 2026, hence
    // "Valide"; the bare item's end on 1 January 2022, hence "Expirée". The alert wording is asked
    // from the item, so this test fixes its place in the line but not its words.
    const QString fullBlock
        = QStringLiteral("Lave-linge 10\n"
                         "Catégorie : Électroménager    Marque : Acme    Fabricant/SAV : \n"
                         "Modèle :     N° de série : SN-1    Vendeur : Boutique    Acheteur : Ana Lopez\n"
                         "Achat : 01/06/2024    Prix : 499,90 €    Fin de garantie : 01/06/2026    État : Valide\n"
                         "Alerte : %1    Tags : Cuisine, maison, Été\n"
                         "Notes :    \n\n")
              .arg(*full->alertLeadLabel());
    // (The plain text of a document writes the amount's no-break space as a space.)
    const QString bareBlock
        = QStringLiteral("Lave-linge 2\n"
                         "Catégorie : Autre    Marque : —    Fabricant/SAV : —\n"
                         "Modèle : —    N° de série : —    Vendeur : —    Acheteur : —\n"
                         "Achat : 01/01/2020    Prix : —    Fin de garantie : 01/01/2022    État : Expirée\n"
                         "Alerte : Aucune    Tags : —\n\n");
    EXPECT_TRUE(printed.contains(fullBlock)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(bareBlock)) << printed.toStdString();
    // The items were passed with 10 first, so makeDocument does the ordering itself. Compared
    // character by character, "10" would come before "2".
    EXPECT_LT(printed.indexOf(bareBlock), printed.indexOf(fullBlock)) << "2 before 10";
    EXPECT_TRUE(printed.contains(QStringLiteral("· 2 appareil(s)\n\n")));
}

TEST_F(DeviceListPrintingTest, PrintingToAPdfGivesLandscapePagesWithTheMargins)
{
    QList<WarrantyItem*> items;
    // The zero padding keeps one title from being part of another: "Appareil 1" would also be
    // found inside "Appareil 10", and the search for exactly one occurrence per title would fail.
    for (int i = 0; i < 60; ++i)
        items.append(item(QStringLiteral("Appareil %1").arg(i, 2, 10, QLatin1Char('0'))));
    save();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("liste.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    DeviceListPrinting::setUpPage(printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // 36 points are half an inch, on each of the four sides.
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
    EXPECT_EQ(printer.docName(), "Liste des appareils — Vestaloom");

    const auto document = DeviceListPrinting::makeDocument(items, app.services.now(), app.services.calendar);
    // Keeps the last progress value given to the callback, which has to end at the page count that
    // printTo returns.
    int reported = 0;
    const int pages = DeviceListPrinting::printTo(printer, *document, [&](int done, int total) {
        reported = done;
        EXPECT_LE(done, total);
        return true;
    });

    // The checks on page breaks below mean something only when the list really spreads over
    // several pages.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(reported, pages);
    QPdfDocument pdf;
    // The printer object still exists here, so printTo must have finished writing the file by the
    // time it returns.
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), pages);
    const QSizeF size = pdf.pagePointSize(0);
    EXPECT_GT(size.width(), size.height()) << "landscape";
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Liste des appareils")));
    // Every page carries its share of the list, the last one the last item.
    QString all;
    for (int i = 0; i < pages; ++i) {
        const QPdfSelection text = pdf.getAllText(i);
        // The match is case sensitive: the document title has "appareils" in lower case, so it
        // can't satisfy this check on the first page by itself.
        EXPECT_TRUE(text.text().contains(QStringLiteral("Appareil"))) << "page " << i + 1;
        // On the paper: a text drawn off its page is in the file yet never printed.
        const QRectF paper(QPointF(), pdf.pagePointSize(i));
        const QList<QPolygonF> lines = text.bounds();
        EXPECT_TRUE(std::all_of(
            lines.begin(), lines.end(), [&](const QPolygonF& line) { return paper.contains(line.boundingRect()); }))
            << "page " << i + 1;
        // Whole lines only: a line cut at the foot of a page reaches into the bottom margin.
        const QRectF printable = paper.adjusted(35, 35, -35, -35);
        // The printable area is taken with 35 points on each side instead of 36, which leaves one
        // point for rounding in the bounds read from the file.
        for (const QPolygonF& line : lines)
            EXPECT_TRUE(printable.contains(line.boundingRect()))
                << "page " << i + 1 << ", a line from " << line.boundingRect().top() << " to "
                << line.boundingRect().bottom() << " of " << paper.height();
        // The added line break keeps the last line of a page from joining the first line of the
        // next, which would lower the line count compared below.
        all += text.text() + u'\n';
    }
    // Each line of the document printed once: as many printed lines as written ones.
    const auto lineCount = [](const QString& text) {
        // A run of line breaks counts as one separator, so blank lines count on neither side and
        // differing line endings don't matter.
        return text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts).size();
    };
    EXPECT_EQ(lineCount(all), lineCount(document->toPlainText()));
    EXPECT_TRUE(pdf.getAllText(pages - 1).text().contains(QStringLiteral("Appareil 59")));
    // Every device is printed once, in the list's order.
    qsizetype last = -1;
    for (int i = 0; i < 60; ++i) {
        const QString title = QStringLiteral("Appareil %1").arg(i, 2, 10, QLatin1Char('0'));
        const qsizetype at = all.indexOf(title);
        // A title that isn't found gives -1, which is not above the starting value of -1, so a
        // missing first item fails as well as a misplaced one.
        EXPECT_GT(at, last) << title.toStdString();
        EXPECT_EQ(all.count(title), 1) << title.toStdString();
        // Taking the larger value keeps the position reached when a title is missing, so the
        // titles after it are still held to the right order.
        last = std::max(last, at);
    }
}

} // namespace
