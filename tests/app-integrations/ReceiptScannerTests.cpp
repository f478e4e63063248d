// The receipt scanner through the real Tesseract: images, PDF pages, progress and failures.
#include "integrations/ReceiptScannerManager.h"

#include "store/AppError.h"
#include "support/ReceiptDrawing.h"

#include <QMutex>
#include <gtest/gtest.h>
#include <malloc.h>

namespace
{
using Report = std::pair<int, int>;

struct Recorded {
    ReceiptRecognition result;
    QList<Report> reports;
};

Recorded recognize(ReceiptScannerManager& scanner, const QByteArray& data, const QString& extension)
{
    // The callback holds copies of these shared pointers, so the list and the mutex outlive this
    // function if result() throws while the callback still exists.
    auto reports = std::make_shared<QList<Report>>();
    auto mutex = std::make_shared<QMutex>();
    QFuture<ReceiptRecognition> future = scanner.recognize(data, extension, [=](int done, int total) {
        // The callback may run on a thread other than the test's.
        QMutexLocker lock(mutex.get());
        reports->append({ done, total });
    });
    // result() waits for the end and rethrows a failure. The reports are copied only after it,
    // because an earlier copy could miss the last ones.
    Recorded recorded { future.result(), {} };
    recorded.reports = *reports;
    return recorded;
}

TEST(ReceiptScanner, ReadsAnImageAsOnePageAndSuggestsFromIt)
{
    ReceiptScannerManager scanner;
    const Recorded r = recognize(scanner, ReceiptDrawing::png(), QStringLiteral("png"));
    // The first report comes before any page is read, and one more follows each page, so an image
    // gives two.
    EXPECT_EQ(r.reports, (QList<Report> { { 0, 1 }, { 1, 1 } }));
    EXPECT_TRUE(r.result.text.contains(QStringLiteral("BOULANGER"))) << r.result.text.toStdString();
    const ReceiptSuggestions& s = r.result.suggestions;
    EXPECT_EQ(s.serialNumber, QStringLiteral("XK12345B")) << r.result.text.toStdString();
    EXPECT_EQ(s.amount, 1234.56);
    EXPECT_EQ(s.extensionMonths, 24);
    EXPECT_EQ(s.categorySymbol, QStringLiteral("desktopcomputer"));
    ASSERT_TRUE(s.purchaseDate.has_value());
    EXPECT_EQ(s.purchaseDate->date(), QDate(2025, 3, 12));
}

TEST(ReceiptScanner, ReadsEveryPageOfAPdfInOrderJoiningBlankOnes)
{
    ReceiptScannerManager scanner;
    const QByteArray pdf
        = ReceiptDrawing::pdf({ { QStringLiteral("PREMIERE PAGE") }, {}, { QStringLiteral("TROISIEME PAGE") } });
    // The extension is in capitals on purpose: it must select the PDF reader whatever its case.
    const Recorded r = recognize(scanner, pdf, QStringLiteral("PDF"));
    EXPECT_EQ(r.reports, (QList<Report> { { 0, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    // Pages are joined by an empty line. The blank second page gives an empty string between two
    // separators, so the split still finds three parts and index 1 stays the second page.
    const QStringList pages = r.result.text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(pages.size(), 3) << r.result.text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PREMIERE")));
    EXPECT_EQ(pages[1], QString());
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TROISIEME")));
}

TEST(ReceiptScanner, PdfPagesAreDrawnTwiceTheirSizeTwelveAtMost)
{
    QList<QStringList> pages;
    // More pages than maximumImages, so that the limit is reached.
    for (int i = 0; i < 15; ++i)
        pages.append(QStringList());
    QList<std::pair<int, int>> order;
    ReceiptScannerManager::forEachPage(ReceiptDrawing::pdf(pages), QStringLiteral("pdf"),
        [&](ReceiptScannerManager::PageImage page, int index, int count) {
            // `count` is the number of pages that will be drawn, not the 15 of the document, so
            // progress can reach its total.
            order.append({ index, count });
            EXPECT_EQ(page.image.size(), QSize(1190, 1684)); // the writer's A4: 595 × 842 points
            // The page has no text, so this pixel shows the background, which must be painted
            // white and not left transparent or black.
            EXPECT_EQ(page.image.pixel(10, 10), qRgb(255, 255, 255));
            // A PDF point is 1/72 inch, so twice the size means 2 × 72 = 144 dots per inch.
            EXPECT_EQ(page.dotsPerInch, 144);
        });
    ASSERT_EQ(order.size(), ReceiptScannerManager::maximumImages);
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], std::make_pair(i, int(ReceiptScannerManager::maximumImages)));
}

// A small file may declare an enormous page; drawing it at twice its size would take gigabytes.
TEST(ReceiptScanner, VeryLargePagesAreCapped)
{
    // At twice its size this page would be 28000 × 28000, or 784 million pixels: about 3.1 GB at
    // four bytes each.
    const QByteArray pdf
        = ReceiptDrawing::pdf({ { QStringLiteral("x") } }, QPageSize(QSizeF(14000, 14000), QPageSize::Point));
    QList<QSize> sizes;
    ReceiptScannerManager::forEachPage(pdf, QStringLiteral("pdf"),
        [&](ReceiptScannerManager::PageImage page, int, int) { sizes.append(page.image.size()); });
    ASSERT_EQ(sizes.size(), 1);
    // Widened before multiplying, since an int product overflows from 46,341 pixels a side.
    EXPECT_LE(qint64(sizes.first().width()) * sizes.first().height(), ReceiptScannerManager::maximumPagePixels);
    // The cap must not shrink the page more than it needs to: a tiny image would pass the check
    // above but be useless for reading.
    EXPECT_GT(sizes.first().width(), 6000);
}

// Twelve capped pages kept together would take about 2 GB: each page is drawn once the one before
// has been read and dropped, so the memory in use while a page is read holds about one page.
TEST(ReceiptScanner, PagesAreDrawnAndReadOneAtATime)
{
    QList<QStringList> pages;
    for (int i = 0; i < 8; ++i)
        pages.append(QStringList());
    const QByteArray pdf = ReceiptDrawing::pdf(pages);
    // Large blocks such as page images are usually mapped separately by glibc and counted in
    // hblkhd, not in uordblks, so both are summed.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    // Taken after the PDF is built, so that its own bytes are not counted as page memory.
    const qint64 before = inUse();
    qint64 peak = 0;
    qint64 pageBytes = 0;
    ReceiptScannerManager::forEachPage(
        pdf, QStringLiteral("pdf"), [&](ReceiptScannerManager::PageImage page, int, int) {
            pageBytes = page.image.sizeInBytes();
            // Measured inside the callback, while the page is alive. Pages drawn in advance or
            // kept from earlier calls would show here.
            peak = std::max(peak, inUse() - before);
        });
    ASSERT_GT(pageBytes, 0);
    // Three pages leave room for the working memory of the PDF library, while eight pages held
    // together would go well past the limit.
    EXPECT_LT(peak, 3 * pageBytes) << "pages of " << pageBytes << " bytes, " << peak << " in use";
}

// A well-formed PDF whose page tree is empty.
QByteArray pdfWithoutPages()
{
    const QByteArrayList objects { "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>" };
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The size before appending is where the object starts, which the table below must state.
        // The first is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Two objects make three entries, because entry 0 is the reserved free one; /Size in the
    // trailer counts it as well.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Entries have a fixed width of 20 bytes, hence the padding: offset 9 is written as
    // 0000000009.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST(ReceiptScanner, APdfWithoutPagesGivesAnEmptyText)
{
    ReceiptScannerManager scanner;
    const Recorded r = recognize(scanner, pdfWithoutPages(), QStringLiteral("pdf"));
    // Only the opening report arrives, with a total of 0, so whoever turns reports into a
    // percentage must expect a zero divisor.
    EXPECT_EQ(r.reports, (QList<Report> { { 0, 0 } }));
    EXPECT_EQ(r.result.text, QString());
    EXPECT_FALSE(r.result.suggestions.mentionsWarranty);
}

TEST(ReceiptScanner, UnreadableDocumentsFailWithTheirError)
{
    ReceiptScannerManager scanner;
    const QByteArray junk("not a document at all");
    // Gives the error case, or nothing when no error came, so a missing failure shows up as an
    // ordinary mismatch.
    const auto failure = [&](const QString& extension) -> std::optional<AppError::Case> {
        try {
            // waitForFinished() rethrows the exception stored in the future. The empty callback
            // shows that progress reporting is optional.
            scanner.recognize(junk, extension, {}).waitForFinished();
        } catch (const AppError& error) {
            return error.errorCase();
        }
        return std::nullopt;
    };
    // The same bytes fail differently because the extension, not the content, selects the reader.
    EXPECT_EQ(failure(QStringLiteral("pdf")), AppError::Case::documentUnreadable);
    EXPECT_EQ(failure(QStringLiteral("jpg")), AppError::Case::documentFormatUnsupported);
}

// Callers waiting on the results never run a recognition themselves: one engine, one thread.
TEST(ReceiptScanner, ConcurrentCallersAreServedOneAfterTheOther)
{
    ReceiptScannerManager scanner;
    const QByteArray image = ReceiptDrawing::png({ QStringLiteral("TOTAL 5") });
    // All three are requested before the first result is awaited, so they overlap.
    QList<QFuture<ReceiptRecognition>> futures;
    for (int i = 0; i < 3; ++i)
        futures.append(scanner.recognize(image, QStringLiteral("png"), {}));
    for (QFuture<ReceiptRecognition>& f : futures)
        EXPECT_EQ(f.result().suggestions.amount, 5.0);
}
} // namespace
