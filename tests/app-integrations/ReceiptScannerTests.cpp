// The receipt scanner through the real Tesseract: images, PDF pages, progress and failures.
#include "integrations/ReceiptScannerManager.h"

#include "store/AppError.h"
#include "support/ReceiptDrawing.h"

#include <QMutex>
#include <gtest/gtest.h>

namespace
{
using Report = std::pair<int, int>;

struct Recorded {
    ReceiptRecognition result;
    QList<Report> reports;
};

Recorded recognize(ReceiptScannerManager& scanner, const QByteArray& data, const QString& extension)
{
    auto reports = std::make_shared<QList<Report>>();
    auto mutex = std::make_shared<QMutex>();
    QFuture<ReceiptRecognition> future = scanner.recognize(data, extension, [=](int done, int total) {
        QMutexLocker lock(mutex.get());
        reports->append({ done, total });
    });
    Recorded recorded { future.result(), {} };
    recorded.reports = *reports;
    return recorded;
}

TEST(ReceiptScanner, ReadsAnImageAsOnePageAndSuggestsFromIt)
{
    ReceiptScannerManager scanner;
    const Recorded r = recognize(scanner, ReceiptDrawing::png(), QStringLiteral("png"));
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
    const Recorded r = recognize(scanner, pdf, QStringLiteral("PDF"));
    EXPECT_EQ(r.reports, (QList<Report> { { 0, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }));
    const QStringList pages = r.result.text.split(QStringLiteral("\n\n"));
    ASSERT_EQ(pages.size(), 3) << r.result.text.toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PREMIERE")));
    EXPECT_EQ(pages[1], QString());
    EXPECT_TRUE(pages[2].contains(QStringLiteral("TROISIEME")));
}

TEST(ReceiptScanner, PdfPagesAreDrawnTwiceTheirSizeUntilTwelveExist)
{
    QList<QStringList> pages;
    for (int i = 0; i < 15; ++i)
        pages.append(QStringList());
    const QList<ReceiptScannerManager::PageImage> images
        = ReceiptScannerManager::images(ReceiptDrawing::pdf(pages), QStringLiteral("pdf"));
    ASSERT_EQ(images.size(), ReceiptScannerManager::maximumImages);
    EXPECT_EQ(images.first().image.size(), QSize(1190, 1684)); // the writer's A4: 595 × 842 points
    EXPECT_EQ(images.first().image.pixel(10, 10), qRgb(255, 255, 255));
}

// A small file may declare an enormous page; drawing it at twice its size would take gigabytes.
TEST(ReceiptScanner, VeryLargePagesAreCapped)
{
    const QByteArray pdf
        = ReceiptDrawing::pdf({ { QStringLiteral("x") } }, QPageSize(QSizeF(14000, 14000), QPageSize::Point));
    const auto images = ReceiptScannerManager::images(pdf, QStringLiteral("pdf"));
    ASSERT_EQ(images.size(), 1);
    const QSize size = images.first().image.size();
    EXPECT_LE(qint64(size.width()) * size.height(), ReceiptScannerManager::maximumPagePixels);
    EXPECT_GT(size.width(), 6000);
}

TEST(ReceiptScanner, UnreadableDocumentsFailWithTheirError)
{
    ReceiptScannerManager scanner;
    const QByteArray junk("not a document at all");
    const auto failure = [&](const QString& extension) -> std::optional<AppError::Case> {
        try {
            scanner.recognize(junk, extension, {}).waitForFinished();
        } catch (const AppError& error) {
            return error.errorCase();
        }
        return std::nullopt;
    };
    EXPECT_EQ(failure(QStringLiteral("pdf")), AppError::Case::documentUnreadable);
    EXPECT_EQ(failure(QStringLiteral("jpg")), AppError::Case::documentFormatUnsupported);
}

// Callers waiting on the results never run a recognition themselves: one engine, one thread.
TEST(ReceiptScanner, ConcurrentCallersAreServedOneAfterTheOther)
{
    ReceiptScannerManager scanner;
    const QByteArray image = ReceiptDrawing::png({ QStringLiteral("TOTAL 5") });
    QList<QFuture<ReceiptRecognition>> futures;
    for (int i = 0; i < 3; ++i)
        futures.append(scanner.recognize(image, QStringLiteral("png"), {}));
    for (QFuture<ReceiptRecognition>& f : futures)
        EXPECT_EQ(f.result().suggestions.amount, 5.0);
}
} // namespace
