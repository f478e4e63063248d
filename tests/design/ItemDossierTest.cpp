// The item dossier: rows and blocks, A4 pages cut every 842 points, its text read back, file names.
#include "DesignScreens.h"
#include "design/DSItemDossier.h"
#include "design/DemoReceipt.h"
#include "design/ItemDossierPDF.h"
#include "format/Formatting.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/Manufacturer.h"
#include "support/StoreFixture.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <gtest/gtest.h>

namespace
{
// The PDF read back: its pages' sizes and text.
struct ReadBack {
    // Declared before the document that reads from it: members are destroyed in reverse order, so
    // the document goes first and never outlives its device.
    QBuffer buffer;
    QPdfDocument document;

    explicit ReadBack(const QByteArray& bytes)
    {
        // The data is set before opening, as QBuffer does not take new data while open. The buffer
        // holds the bytes itself, so a temporary may be passed in.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        document.load(&buffer);
    }
    QString text() { return textOf(0, document.pageCount()); }
    // The range is half-open: textOf(0, 1) is the first page alone. The line break after each page
    // keeps its last word from joining the first word of the next.
    QString textOf(int first, int end)
    {
        QString all;
        for (int page = first; page < end; ++page)
            all += document.getAllText(page).text() + QLatin1Char('\n');
        // Text extraction gives the page's own line breaks and spaces; compare on single spaces.
        return all.simplified();
    }
};

// A row is a pair of label and value; taking the labels alone lets the tests check presence and
// order without the formatted values.
QStringList labels(const QList<DSItemDossier::Row>& rows)
{
    QStringList out;
    for (const auto& row : rows)
        out << row.first;
    return out;
}

// Makes a picture of an exact pixel size in memory, so the scaled sizes can be worked out by hand.
// The format has no alpha channel, which suits JPEG as well as PNG.
QByteArray encodedImage(const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class ItemDossier : public StoreFixture
{
protected:
    WarrantyItem* bareItem()
    {
        WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2024, 3, 2));
        // The category is emptied on purpose: with one, the item would have an identification row
        // and would no longer be bare.
        item->setCategoryRawValue(QString());
        return item;
    }
};
} // namespace

TEST_F(ItemDossier, ABareItemHasThreeCoverageRowsAndNoOptionalBlock)
{
    WarrantyItem* item = bareItem();
    const DSItemDossier page(*item, now);
    EXPECT_EQ(labels(page.coverageRows()),
        (QStringList { QStringLiteral("Acheté le"), QStringLiteral("Expiration finale"), QStringLiteral("Statut") }));
    EXPECT_EQ(page.coverageRows().at(0).second, Formatting::longDate(paris(2024, 3, 2)));
    EXPECT_TRUE(page.identificationRows().isEmpty());
    EXPECT_TRUE(page.warrantyLines().isEmpty());
    EXPECT_EQ(page.subtitle(), QString());
    EXPECT_DOUBLE_EQ(page.height(), 842) << "a short page is as tall as one A4 page";

    // The item goes through the whole chain, drawn to PDF and then extracted as text, so the
    // printed page is checked as well as the row lists.
    ReadBack pdf(*ItemDossierPDF::data(*item, now));
    ASSERT_EQ(pdf.document.pageCount(), 1);
    const QString text = pdf.text();
    for (const char* expected : { "Lave-linge", "Couverture", "Acheté le", "Expiration finale", "Statut" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The search covers the whole document, so these words must not occur in the item's title or
    // its values either.
    for (const char* absent : { "Informations", "Garanties", "Notes", "Prix" })
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
}

TEST_F(ItemDossier, OptionalCoverageRowsInOrder)
{
    WarrantyItem* item = bareItem();
    item->setPurchasePrice(499.9);
    item->setCurrency(QStringLiteral("USD"));
    // Zero is a value, not an absence: the replacement row must still appear.
    item->setReplacementValue(0);
    item->setRepairability(Repairability::easy);
    item->setLifecycle(LifecycleStatus::sold);
    const DSItemDossier page(*item, now);
    EXPECT_EQ(labels(page.coverageRows()),
        (QStringList { QStringLiteral("Acheté le"), QStringLiteral("Expiration finale"), QStringLiteral("Statut"),
            QStringLiteral("Prix"), QStringLiteral("Valeur de remplacement"), QStringLiteral("Réparabilité"),
            QStringLiteral("État") }));
    // Amounts in the item's own currency.
    EXPECT_EQ(page.coverageRows().at(3).second, Formatting::currency(499.9, QStringLiteral("USD")));
    // The status row is always there at index 2; the lifecycle gets a row of its own, last, with
    // its localized name.
    EXPECT_EQ(page.coverageRows().at(6).second, localizedName(LifecycleStatus::sold));
}

TEST_F(ItemDossier, IdentificationRowsDropOnlyEmptyValues)
{
    WarrantyItem* item = bareItem();
    item->setCategoryRawValue(QStringLiteral("Électroménager"));
    EXPECT_EQ(labels(DSItemDossier(*item, now).identificationRows()), QStringList { QStringLiteral("Catégorie") });

    // A single space is not an empty string, so the serial number row stays: values are not
    // trimmed before the test for emptiness.
    item->setSerialNumber(QStringLiteral(" "));
    item->setManufacturer(context()->create<Manufacturer>(
        QUuid::createUuid(), QStringLiteral("BSH"), std::nullopt, std::nullopt, std::nullopt));
    // First and last name are stored apart and joined with one space in the row, "Anne Martin".
    item->setBuyer(context()->create<Buyer>(
        QUuid::createUuid(), QStringLiteral("Anne"), QStringLiteral("Martin"), std::nullopt, now));
    const DSItemDossier page(*item, now);
    EXPECT_EQ(labels(page.identificationRows()),
        (QStringList { QStringLiteral("Catégorie"), QStringLiteral("Numéro de série"), QStringLiteral("Fabricant"),
            QStringLiteral("Acheteur") }));
    EXPECT_EQ(page.identificationRows().at(3).second, QStringLiteral("Anne Martin"));
}

TEST_F(ItemDossier, WarrantiesSortedByEndDateKeepingStoredOrderForTies)
{
    WarrantyItem* item = bareItem();
    // The warranty that ends last is added first, so stored order alone cannot give the expected
    // result.
    DeviceWarranty* late = addWarranty(item, WarrantyKind::seller, paris(2024, 3, 2), paris(2027, 3, 2));
    DeviceWarranty* tieFirst = addWarranty(item, WarrantyKind::manufacturer, paris(2024, 3, 2), paris(2026, 3, 2));
    // Ends on the same day as the previous one. The sort must be stable to keep tieFirst ahead of
    // tieSecond.
    DeviceWarranty* tieSecond = addWarranty(item, WarrantyKind::legal, paris(2024, 3, 2), paris(2026, 3, 2));
    tieSecond->setProviderName(QString());
    // Compares pointers, so the list must hold the item's own warranties and not copies.
    EXPECT_EQ(DSItemDossier::sortedWarranties(*item), (QList<DeviceWarranty*> { tieFirst, tieSecond, late }));
    const DSItemDossier page(*item, now);
    ASSERT_EQ(page.warrantyLines().size(), 3);
    // An empty provider keeps the separator.
    EXPECT_EQ(page.warrantyLines().at(1).first, localizedName(WarrantyKind::legal) + QStringLiteral(" · "));
    // Index 2 is the warranty ending in 2027, whose end date is printed in the medium form.
    EXPECT_EQ(page.warrantyLines().at(2).second, Formatting::mediumDate(paris(2027, 3, 2)));
}

TEST_F(ItemDossier, ReceiptBlockByKindOfData)
{
    WarrantyItem* item = bareItem();
    // A receipt that is not a picture cannot be drawn in the dossier: the page prints a note that
    // it is attached, without the heading used for images.
    item->setReceiptData(QByteArray("%PDF-1.4\n%…"));
    const QString note = QStringLiteral("Facture jointe à la fiche, dans un format non imprimable ici.");
    ReadBack pdfReceipt(*ItemDossierPDF::data(*item, now));
    EXPECT_TRUE(pdfReceipt.text().contains(note));
    EXPECT_FALSE(pdfReceipt.text().contains(QStringLiteral("Facture / reçu")));

    // A tall photograph never takes more than 320 points of height.
    item->setReceiptData(encodedImage({ 300, 1200 }, "JPEG"));
    const DSItemDossier page(*item, now);
    ASSERT_TRUE(page.showsReceiptImage());
    // The image is scaled to fit 515 by 320 points with its proportions kept. For 300 × 1200, the
    // height decides: 320 / 1200 gives a width of 300 × 320 / 1200 = 80.
    EXPECT_DOUBLE_EQ(page.receiptSize().height(), 320);
    EXPECT_DOUBLE_EQ(page.receiptSize().width(), 80);
    ReadBack photo(*ItemDossierPDF::data(*item, now));
    // The reverse of the PDF case: the heading and the note exclude each other.
    EXPECT_TRUE(photo.text().contains(QStringLiteral("Facture / reçu")));
    EXPECT_FALSE(photo.text().contains(note));

    // Here the width decides: 515 / 1000 scales the height to 51.5, well under 320.
    item->setReceiptData(encodedImage({ 1000, 100 }, "PNG"));
    EXPECT_DOUBLE_EQ(DSItemDossier(*item, now).receiptSize().width(), 515) << "a wide image fills the width";
}

TEST_F(ItemDossier, NotesAndFooterCarryTheGenerationDate)
{
    WarrantyItem* item = bareItem();
    // Notes set to an empty string count as no notes, so the heading must not appear.
    item->setNotes(QString());
    // The time is passed in rather than read from a clock, so the exact footer can be predicted.
    const QDateTime generatedAt = paris(2026, 3, 15, 9, 30);
    ReadBack empty(*ItemDossierPDF::data(*item, generatedAt));
    EXPECT_FALSE(empty.text().contains(QStringLiteral("Notes")));
    // The expected sentence is simplified like the extracted text; otherwise a special space
    // inside the formatted date could make equal texts differ.
    EXPECT_TRUE(empty.text().contains(QStringLiteral("Dossier établi le %1 avec Vestaloom.")
                                          .arg(Formatting::longDateTime(generatedAt))
                                          .simplified()));

    item->setNotes(QStringLiteral("Acheté en promotion."));
    ReadBack notes(*ItemDossierPDF::data(*item, generatedAt));
    // With spaces reduced to one, this also shows that the text comes directly after its heading.
    EXPECT_TRUE(notes.text().contains(QStringLiteral("Notes Acheté en promotion.")));
}

TEST_F(ItemDossier, LongNotesFlowOntoMorePagesWithTheFooterOnTheLast)
{
    WarrantyItem* item = bareItem();
    QStringList lines;
    // Shared over one page, 120 lines would have about 7 points each (842 / 120), so they have to
    // overflow.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Ligne de note numéro %1.").arg(i);
    item->setNotes(lines.join(QLatin1Char('\n')));
    const DSItemDossier page(*item, now);
    EXPECT_GT(page.height(), 842);
    ReadBack pdf(*ItemDossierPDF::data(*item, now));
    // The page count worked out from the measured height must match the file that was really
    // written.
    ASSERT_EQ(pdf.document.pageCount(), ItemDossierPDF::pageCount(page.height()));
    // With a single page, the first and last page would be the same and the two footer checks
    // below would contradict each other.
    ASSERT_GE(pdf.document.pageCount(), 2);
    EXPECT_TRUE(pdf.textOf(pdf.document.pageCount() - 1, pdf.document.pageCount())
                    .contains(QStringLiteral("Dossier établi le")));
    EXPECT_FALSE(pdf.textOf(0, 1).contains(QStringLiteral("Dossier établi le")));
}

TEST(DossierPages, CutEvery842PointsOfTheDrawing)
{
    struct Case {
        double height;
        int pages;
    };
    // The heights sit on either side of the cuts. Pages are 842 points rounded up: 1684 is exactly
    // 2 × 842 and adds no blank third page, while 1685 needs one for its last point.
    for (const Case c : { Case { 100, 1 }, Case { 842, 1 }, Case { 843, 2 }, Case { 1684, 2 }, Case { 1685, 3 } }) {
        EXPECT_EQ(ItemDossierPDF::pageCount(c.height), c.pages) << c.height;
        // The callback paints the full height in one piece and knows nothing of pages; cutting is
        // left to paginate.
        const auto bytes = ItemDossierPDF::paginate(
            c.height, [&](QPainter& painter) { painter.fillRect(QRectF(0, 0, 595, c.height), Qt::black); });
        ASSERT_TRUE(bytes.has_value());
        ReadBack pdf(*bytes);
        ASSERT_EQ(pdf.document.pageCount(), c.pages) << c.height;
        // The last page is full size too, even when it holds one point of an 843-point drawing.
        for (int page = 0; page < c.pages; ++page)
            EXPECT_EQ(pdf.document.pagePointSize(page), QSizeF(595, 842)) << c.height;
    }
}

TEST(DossierPages, TheSecondPageOf843PointsHoldsOnePointAtItsTop)
{
    const auto bytes
        = ItemDossierPDF::paginate(843, [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 595, 843), Qt::black); });
    ReadBack pdf(*bytes);
    ASSERT_EQ(pdf.document.pageCount(), 2);
    // Rendered at 4 pixels a point: the first point row is dark, the rest of the page blank.
    // Rendered pages are transparent where nothing was drawn.
    const auto inked = [](const QImage& image, int x, int y) {
        // Alpha is tested first because a transparent pixel usually has zero colour values, which
        // qGray alone would take for black.
        const QRgb pixel = image.pixel(x, y);
        return qAlpha(pixel) > 200 && qGray(pixel) < 60;
    };
    // Four pixels a point put the one remaining point in pixel rows 0 to 3. Row 1 lies inside it,
    // row 12 is 3 points down and row 3000 is 750 points down.
    const QImage second = pdf.document.render(1, QSize(595 * 4, 842 * 4));
    EXPECT_TRUE(inked(second, 100, 1));
    EXPECT_FALSE(inked(second, 100, 12));
    EXPECT_FALSE(inked(second, 100, 3000));
    // At one pixel a point, row 841 is the last of 842, so ink there shows no gap before the cut.
    const QImage first = pdf.document.render(0, QSize(595, 842));
    EXPECT_TRUE(inked(first, 300, 841)) << "the first page is full";
}

TEST(DossierFileName, Cases)
{
    struct Case {
        const char* title;
        const char* expected;
    };
    // Each forbidden character becomes one space and runs are not collapsed, so "//" leaves two
    // spaces. The ends are trimmed afterwards: "TV: salon?" keeps two spaces inside and loses the
    // last. When nothing is left, the name falls back to "Équipement".
    for (const Case c : {
             Case { "Lave/linge", "Lave linge.pdf" },
             Case { "Lave//linge", "Lave  linge.pdf" },
             Case { "  Four  ", "Four.pdf" },
             Case { " /\\:*?\"<>| ", "Équipement.pdf" },
             Case { "", "Équipement.pdf" },
             Case { "TV: salon?", "TV  salon.pdf" },
         }) {
        EXPECT_EQ(ItemDossierPDF::suggestedFilename(QString::fromUtf8(c.title)), QString::fromUtf8(c.expected))
            << c.title;
    }
}

TEST(DemoReceiptTest, SixLinesWithTheReferenceAndTheAmountInItsCurrency)
{
    // The time zone is explicit, so the date does not depend on the machine's own setting.
    const QDateTime date(QDate(2024, 9, 17), QTime(12, 0), QTimeZone("Europe/Paris"));
    const QLocale french(QLocale::French, QLocale::France);
    const QString text = DemoReceipt::text(
        QStringLiteral("Boulanger"), QStringLiteral("Lave-linge"), date, 0, QStringLiteral("USD"), french);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    // The reference comes from the date: the year, then month and day with two digits each, so 17
    // September 2024 gives 2024-0917.
    EXPECT_EQ(lines.at(1), QStringLiteral("Facture n° FA-2024-0917"));
    // An amount of zero is still printed, in the currency given.
    EXPECT_EQ(lines.at(4), Formatting::currency(0, QStringLiteral("USD"), french));
    EXPECT_EQ(lines.at(5), QStringLiteral("Conservez ce justificatif : il fait foi pour la garantie."));

    // The locale changes the amount, not the date.
    const QString english = DemoReceipt::text(QStringLiteral("Boulanger"), QStringLiteral("Lave-linge"), date, 1234.5,
        QStringLiteral("EUR"), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(english.split(QLatin1Char('\n')).at(2), lines.at(2));
    // 1234.5 needs a thousands separator and a decimal mark, both of which depend on the locale.
    EXPECT_EQ(english.split(QLatin1Char('\n')).at(4),
        Formatting::currency(1234.5, QStringLiteral("EUR"), QLocale(QLocale::English, QLocale::UnitedStates)));
}

TEST(DemoReceiptTest, OnePageWhateverTheLengthOfItsTexts)
{
    const QDateTime date(QDate(2024, 9, 17), QTime(12, 0), QTimeZone("Europe/Paris"));
    const QLocale french(QLocale::French, QLocale::France);
    // 21 characters repeated 200 times make 4200, far more than a normal item name; the receipt
    // must still keep to one page.
    const QString longItem = QStringLiteral("Lave-linge très long ").repeated(200);
    const auto bytes
        = DemoReceipt::pdf(QStringLiteral("Boulanger"), longItem, date, 649, QStringLiteral("EUR"), french);
    ASSERT_TRUE(bytes.has_value());
    ReadBack pdf(*bytes);
    ASSERT_EQ(pdf.document.pageCount(), 1);
    EXPECT_EQ(pdf.document.pagePointSize(0), QSizeF(595, 842));

    const auto shortOne = DemoReceipt::pdf(
        QStringLiteral("Boulanger"), QStringLiteral("Lave-linge"), date, 649, QStringLiteral("EUR"), french);
    ReadBack plain(*shortOne);
    const QString text = plain.text();
    // The plain-text receipt supplies the expected date and amount, which ties the two forms of
    // the receipt to each other.
    const QStringList lines = DemoReceipt::text(
        QStringLiteral("Boulanger"), QStringLiteral("Lave-linge"), date, 649, QStringLiteral("EUR"), french)
                                  .split(QLatin1Char('\n'));
    for (const char* label : { "Facture", "Date d’achat", "Désignation", "Montant" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
    EXPECT_TRUE(text.contains(lines.at(2).simplified())) << "the same date text as the plain text";
    EXPECT_TRUE(text.contains(lines.at(4).simplified())) << "the same amount text as the plain text";
}
