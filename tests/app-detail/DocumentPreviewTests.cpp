// The document preview: which pane shows a document, and the highlights of the recognised text.
#include "design/DemoReceipt.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DocumentPreviewView.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{
using Shown = DocumentPreviewView::Shown;

// Encodes a small blue picture in memory, so the tests have bytes that really decode as an image
// and need no file on disk.
QByteArray png()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(DocumentPreview, MatchesAreCaseInsensitiveNonOverlappingAndKeepAccents)
{
    using Ranges = QList<std::pair<qsizetype, qsizetype>>;
    // A range is a start and a length. The search goes on after the end of a match: in "aaaa",
    // "aa" is found at 0 and 2, not at 1. An empty search finds nothing instead of matching
    // everywhere.
    const struct {
        const char* name;
        QString text;
        QString search;
        Ranges expected;
    } cases[] = {
        { "two in four letters", "aaaa", "aa", { { 0, 2 }, { 2, 2 } } },
        { "one in three letters", "aaa", "aa", { { 0, 2 } } },
        { "every case of a word", "GARANTIE Garantie garantie", "garantie", { { 0, 8 }, { 9, 8 }, { 18, 8 } } },
        { "an accent must match", QStringLiteral("Reçu été"), QStringLiteral("ete"), {} },
        { "no match", "facture", "xyz", {} },
        { "an empty search", "facture", "", {} },
        { "a blank is a search", "a b c", " ", { { 1, 1 }, { 3, 1 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPreviewView::matches(c.text, c.search), c.expected) << c.name;
}

TEST(DocumentPreview, TheExtensionAloneChoosesThePdfView)
{
    // A pdf extension decides by itself, whatever its case and whatever the bytes hold. Otherwise
    // the bytes must decode as an image, and the extension plays no part. Missing data comes
    // before both.
    const struct {
        const char* name;
        std::optional<QByteArray> data;
        std::optional<QString> extension;
        Shown expected;
    } cases[] = {
        { "pdf in capitals", QByteArray("%PDF-1.4"), QStringLiteral("PDF"), Shown::pdf },
        { "pdf in mixed case", QByteArray("%PDF-1.4"), QStringLiteral("Pdf"), Shown::pdf },
        { "bytes that are no pdf stay in the pdf view", QByteArray("not a pdf"), QStringLiteral("pdf"), Shown::pdf },
        { "an image", png(), QStringLiteral("png"), Shown::image },
        { "an image without extension", png(), std::nullopt, Shown::image },
        { "a jpg extension on unreadable bytes", QByteArray("garbage"), QStringLiteral("jpg"), Shown::unavailable },
        { "no data", std::nullopt, QStringLiteral("pdf"), Shown::unavailable },
    };
    for (const auto& c : cases) {
        DocumentPreviewView view(c.data, c.extension, std::nullopt);
        EXPECT_EQ(view.shown(), c.expected) << c.name;
        // Without recognised text there is nothing to search, so the search field is not created
        // at all.
        EXPECT_EQ(view.findChild<QLineEdit*>(), nullptr) << c.name;
    }
}

TEST(DocumentPreview, TypingHighlightsTheRecognisedTextAndEscapeCloses)
{
    // Recognised text without a document: the pane has nothing to show, yet the text can still be
    // searched.
    DocumentPreviewView view(std::nullopt, std::nullopt, QStringLiteral("Total TTC total"));
    EXPECT_EQ(view.shown(), Shown::unavailable);
    auto* search = view.findChild<QLineEdit*>(QLatin1String(DetailIds::previewSearch));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Rechercher dans l’OCR"));
    QTest::keyClicks(search, QStringLiteral("total"));
    // The matches start at 0 and 10; the capital in the first makes no difference.
    EXPECT_EQ(view.highlights().size(), 2);
    search->clear();
    EXPECT_TRUE(view.highlights().isEmpty());

    // The sheet has to be visible first, or the check after Escape would pass without the key
    // doing anything.
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

// A real PDF, the demonstration receipt, opened in the sheet as the item page opens it, shown,
// then closed and deleted: the document goes without calling into its half-destroyed view.
TEST(DocumentPreview, ARealPdfOpensAndClosesWithItsSheet)
{
    // Date, time zone and locale are fixed, so the receipt doesn't depend on the machine's
    // settings.
    const auto pdf = DemoReceipt::pdf(QStringLiteral("Boulanger"), QStringLiteral("Lave-linge"),
        QDateTime(QDate(2024, 9, 17), QTime(12, 0), QTimeZone::utc()), 549.0, QStringLiteral("EUR"),
        QLocale(QLocale::French, QLocale::France));
    ASSERT_TRUE(pdf.has_value());
    QWidget page;
    page.resize(900, 700);
    page.show();
    for (const bool withText : { true, false }) {
        SCOPED_TRACE(withText ? "with recognised text" : "alone");
        // The guarded pointer turns null when the sheet is deleted, which is how the loop sees
        // that closing really destroyed it. The sheet must be on the heap, because it deletes
        // itself on close.
        QPointer<DocumentPreviewView> sheet = new DocumentPreviewView(*pdf, QStringLiteral("pdf"),
            withText ? std::optional<QString>(QStringLiteral("Facture n° FA-2024-0917")) : std::nullopt, &page);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        EXPECT_EQ(sheet->shown(), Shown::pdf);
        sheet->open();
        auto* view = sheet->findChild<QPdfView*>(QLatin1String(DetailIds::previewPdf));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->document(), nullptr);
        // The pane is chosen at once, but the document may still be loading; its page count means
        // something only when it is ready.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->document()->status() == QPdfDocument::Status::Ready; }));
        EXPECT_EQ(view->document()->pageCount(), 1);
        // Leaves the event loop some time to draw the page, so that the sheet is closed after real
        // use and not before its first paint.
        QTest::qWait(20);
        sheet->findChild<QPushButton*>(QLatin1String(DetailIds::previewClose))->click();
        // Deletion on close is deferred to the event loop, so it has to be waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    }
    // And deleted while shown, as its page going away deletes it.
    auto* sheet = new DocumentPreviewView(*pdf, QStringLiteral("PDF"), std::nullopt, &page);
    sheet->show();
    QTest::qWait(20);
    // Deleting the sheet directly also takes it off its parent's list of children, so the page
    // doesn't delete it again at the end.
    delete sheet;
}
} // namespace
