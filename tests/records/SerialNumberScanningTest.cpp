// Serial-number reading: the text rules, and reading labels and barcodes from images made here.
#include "records/SerialNumberScanning.h"

#include "support/ModelPrinting.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace
{

// Repeats a whole piece, so a letter followed by its combining accent stays together in every
// copy.
QString repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// ---- isPlausible -------------------------------------------------------------------------------

struct PlausibleCase {
    const char* name;
    QString text;
    bool plausible;
};

TEST(SerialNumberScanningText, IsPlausibleFollowsLengthDigitAndCharacterRules)
{
    // One visible character made of two code units. It separates counting what a reader sees from
    // counting code units.
    const QString decomposedE = QStringLiteral("e\u0301");
    // Taken together, the rows ask for 4 to 64 visible characters, at least one numeric character,
    // and nothing beyond letters, numbers, spaces and a few marks such as - _ / and the full stop.
    // With 63 accented letters after the 1 there are 64 visible characters in 127 code units, and
    // the text passes; one more letter is too many.
    const std::array cases {
        PlausibleCase { "four characters", QStringLiteral("AB12"), true },
        PlausibleCase { "three characters", QStringLiteral("A12"), false },
        PlausibleCase { "letters without a digit", QStringLiteral("ABCDEF"), false },
        PlausibleCase { "sixty-four characters", QStringLiteral("1") + repeated(QStringLiteral("A"), 63), true },
        PlausibleCase { "sixty-five characters", QStringLiteral("1") + repeated(QStringLiteral("A"), 64), false },
        PlausibleCase { "decomposed accents count once (4 seen, 7 code units)",
            QStringLiteral("1") + repeated(decomposedE, 3), true },
        PlausibleCase {
            "decomposed accents count once (64 seen)", QStringLiteral("1") + repeated(decomposedE, 63), true },
        PlausibleCase {
            "decomposed accents count once (65 seen)", QStringLiteral("1") + repeated(decomposedE, 64), false },
        PlausibleCase { "surrounding spaces count and are allowed", QStringLiteral(" 12 "), true },
        PlausibleCase { "allowed punctuation", QStringLiteral("A-1_2/3.4 5"), true },
        PlausibleCase { "comma", QStringLiteral("12,34"), false },
        PlausibleCase { "euro sign", QStringLiteral("12€34"), false },
        PlausibleCase { "colon", QStringLiteral("SN:1234"), false },
        PlausibleCase { "tab", QStringLiteral("12\t34"), false },
        PlausibleCase { "emoji", QStringLiteral("12\U0001F642 34"), false },
        PlausibleCase { "Arabic-Indic digits", QStringLiteral("\u0661\u0662\u0663\u0664"), true },
        PlausibleCase { "vulgar fraction is a number", QStringLiteral("ABC\u00BD"), true },
        PlausibleCase { "CJK numeral is a number", QStringLiteral("型号三号"), true },
        PlausibleCase { "lone surrogate", QString(QChar(0xD800)) + QStringLiteral("1234"), false },
        PlausibleCase { "empty", QString(), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialNumberScanning::isPlausible(c.text), c.plausible);
    }
}

// ---- clean -------------------------------------------------------------------------------------

struct CleanCase {
    QString text;
    // Empty when what remains after the label is not a plausible serial number.
    std::optional<QString> expected;
};

TEST(SerialNumberScanningText, CleanRemovesLongestLabelThenSeparators)
{
    // The longest matching label must go first: cutting just "Serial" from "Serial Number =
    // 12/3456" would leave "Number" in the result. A label needs no word end after it, hence
    // "owboard 2000". Separators are stripped at both ends but kept inside, as in "--XK-42--", and
    // the full stop is not one of them, so ". 0815" keeps it.
    const std::array cases {
        CleanCase { QStringLiteral("S/N: AB-1234"), QStringLiteral("AB-1234") },
        CleanCase { QStringLiteral("Serial Number = 12/3456"), QStringLiteral("12/3456") },
        CleanCase { QStringLiteral("N° de série — XK42"), QStringLiteral("XK42") },
        CleanCase { QStringLiteral("serial number 1234"), QStringLiteral("1234") },
        CleanCase { QStringLiteral("Serial no 98765"), QStringLiteral("98765") },
        CleanCase { QStringLiteral("NUMÉRO DE SÉRIE : 99-aa"), QStringLiteral("99-aa") },
        CleanCase { QStringLiteral("nume\u0301ro de se\u0301rie: 4242"), QStringLiteral("4242") },
        CleanCase { QStringLiteral("Seriennummer: 0815-XY"), QStringLiteral("0815-XY") },
        CleanCase { QStringLiteral("Serien-Nr. 0815"), QStringLiteral(". 0815") },
        CleanCase { QStringLiteral("シリアル番号 A1B2C3"), QStringLiteral("A1B2C3") },
        CleanCase { QStringLiteral("序號=778899"), QStringLiteral("778899") },
        CleanCase { QStringLiteral("  sn\t:\u2013 ab12cd \n"), QStringLiteral("ab12cd") },
        CleanCase { QStringLiteral("snowboard 2000"), QStringLiteral("owboard 2000") },
        CleanCase { QStringLiteral("--XK-42--"), QStringLiteral("XK-42") },
        CleanCase { QStringLiteral("  AbC-1234\r\n"), QStringLiteral("AbC-1234") },
        CleanCase { QStringLiteral("SN 123"), std::nullopt },
        CleanCase { QStringLiteral("S/N: 12,345"), std::nullopt },
        CleanCase { QStringLiteral("S/N: 12€345"), std::nullopt },
        CleanCase { QStringLiteral("Serial: ABCDEF"), std::nullopt },
        CleanCase { QStringLiteral("S/N: 1") + repeated(QStringLiteral("A"), 64), std::nullopt },
        CleanCase { QStringLiteral("S/N:"), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SerialNumberScanning::clean(c.text), c.expected);
    }
}

// ---- candidates --------------------------------------------------------------------------------

struct CandidatesCase {
    const char* name;
    QString text;
    // The order matters, since the best candidate is expected first.
    QStringList expected;
};

TEST(SerialNumberScanningText, CandidatesPutLabelledFirstThenLongestFirst)
{
    // Labelled lines come first in the order of the text, whatever their length; the others
    // follow, longest first. In the first row "AB-1234" has 7 characters yet precedes the
    // unlabelled ones of 16 and 11. The sort must be stable, so AAA111 stays ahead of BBB222, and
    // "C3" is dropped as too short.
    const std::array cases {
        CandidatesCase { "labelled first, others by length",
            QStringLiteral("Modèle X200\nS/N: AB-1234\nREF 77-00-12-345"),
            { QStringLiteral("AB-1234"), QStringLiteral("REF 77-00-12-345"), QStringLiteral("Modèle X200") } },
        CandidatesCase { "labelled keep line order", QStringLiteral("SN ZZ-9999-LONG\nS/N: A1-22"),
            { QStringLiteral("ZZ-9999-LONG"), QStringLiteral("A1-22") } },
        CandidatesCase { "equal lengths keep their order", QStringLiteral("AAA111\nC3\nBBB222\nLONGER-1"),
            { QStringLiteral("LONGER-1"), QStringLiteral("AAA111"), QStringLiteral("BBB222") } },
        CandidatesCase { "a word that begins like a label counts as labelled",
            QStringLiteral("XK-4242-LONGER\nsnowboard 2000"),
            { QStringLiteral("owboard 2000"), QStringLiteral("XK-4242-LONGER") } },
        CandidatesCase { "leading blanks do not hide a label", QStringLiteral("XK-4242-LONGER\n \t S/N 5555"),
            { QStringLiteral("5555"), QStringLiteral("XK-4242-LONGER") } },
        CandidatesCase { "every line break ends a line",
            QStringLiteral("S/N: AB-1234\r\nREF-77\u2028SN 9090\u0085X-100\x0b"),
            { QStringLiteral("AB-1234"), QStringLiteral("9090"), QStringLiteral("REF-77"), QStringLiteral("X-100") } },
        CandidatesCase { "duplicates stay", QStringLiteral("SN 1234-A\nSN 1234-A"),
            { QStringLiteral("1234-A"), QStringLiteral("1234-A") } },
        CandidatesCase { "nothing plausible", QStringLiteral("Made in France\nSN 12\n"), {} },
        CandidatesCase { "empty text", QString(), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialNumberScanning::candidates(c.text), c.expected);
    }
}

// ---- withoutRepeats ----------------------------------------------------------------------------

struct RepeatsCase {
    const char* name;
    QStringList values;
    QStringList expected;
};

TEST(SerialNumberScanningText, RepeatsAreCanonicallyEquivalentValuesAndTheFirstFormStays)
{
    // Both strings show the same text, but one stores the accented letter as a single character
    // and the other as a letter plus an accent, so a plain == finds them different.
    const QString composed = QStringLiteral("S\u00c9R-1234");
    const QString decomposed = QStringLiteral("SE\u0301R-1234");
    // A later equivalent is dropped and the first form stays where it was, exactly as written.
    // Equivalence is canonical and no wider: a difference of case or a full-width letter makes
    // another value, so both are kept.
    const std::array cases {
        RepeatsCase {
            "the same value twice", { QStringLiteral("AB-12"), QStringLiteral("AB-12") }, { QStringLiteral("AB-12") } },
        RepeatsCase { "composed, then decomposed", { composed, decomposed }, { composed } },
        RepeatsCase { "decomposed, then composed", { decomposed, QStringLiteral("X-99"), composed },
            { decomposed, QStringLiteral("X-99") } },
        RepeatsCase { "case differs: two values", { QStringLiteral("ab-12"), QStringLiteral("AB-12") },
            { QStringLiteral("ab-12"), QStringLiteral("AB-12") } },
        RepeatsCase { "a compatibility form is another value",
            { QStringLiteral("AB-12"), QStringLiteral("\uff21B-12") },
            { QStringLiteral("AB-12"), QStringLiteral("\uff21B-12") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SerialNumberScanning::withoutRepeats(c.values), c.expected);
    }
}

// ---- read --------------------------------------------------------------------------------------

QByteArray png(const QImage& image)
{
    // The reader takes encoded bytes, so each test goes through decoding too. PNG is lossless and
    // preserves the drawn pixels, which matters for the thin bars. The buffer writes straight into
    // this array.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The point is the left end of the text's baseline, not a top corner: most of the glyph height
// lies above it.
void drawText(QImage& image, const QString& text, QPoint baseline)
{
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels does not vary with the resolution of the device, so the label is equally
    // tall on every machine.
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(baseline, text);
}

// A Code 128 symbol drawn at three pixels per module, with its quiet zone.
void drawBarcode(QImage& image, const QString& payload, QPoint topLeft)
{
    // Width 0 lets the symbol take its natural width and height 1 gives a single row of modules,
    // which the loop below stretches into bars.
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(10).encode(payload.toStdWString(), 0, 1);
    QPainter painter(&image);
    // Module x covers three pixels from left + 3x, so module 10 starts 30 pixels in. Light modules
    // are not painted, so the background must already be light.
    for (int x = 0; x < matrix.width(); ++x)
        if (matrix.get(x, 0))
            painter.fillRect(topLeft.x() + 3 * x, topLeft.y(), 3, 120, Qt::black);
}

QImage whitePage(int width, int height)
{
    // A new QImage has uninitialised pixels, so the fill on the next line is needed before
    // anything is drawn.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(SerialNumberScanningImage, ReadsPrintedLabel)
{
    QImage image = whitePage(900, 200);
    drawText(image, QStringLiteral("S/N: AB-1234"), { 60, 120 });
    // The label is gone from the result: recognised text passes through the same cleaning as in
    // the text tests.
    EXPECT_EQ(SerialNumberScanning::read(png(image)), QStringList { QStringLiteral("AB-1234") });
}

TEST(SerialNumberScanningImage, BarcodeComesFirst)
{
    QImage image = whitePage(1000, 400);
    drawBarcode(image, QStringLiteral("VL-2024-0042"), { 60, 40 });
    drawText(image, QStringLiteral("S/N: AB-1234"), { 60, 300 });
    const QStringList found = SerialNumberScanning::read(png(image));
    ASSERT_FALSE(found.isEmpty());
    // The barcode leads even though the printed number carries a label, which would put it first
    // among the text candidates.
    EXPECT_EQ(found.front(), QStringLiteral("VL-2024-0042"));
    // A membership check leaves room for further candidates that text recognition may find in the
    // picture.
    EXPECT_TRUE(found.contains(QStringLiteral("AB-1234"))) << found.join(QLatin1Char('|')).toStdString();
}

TEST(SerialNumberScanningImage, NumberInBarcodeAndTextIsListedOnceInBarcodePlace)
{
    QImage image = whitePage(1000, 400);
    drawBarcode(image, QStringLiteral("AB-1234"), { 60, 40 });
    drawText(image, QStringLiteral("S/N: AB-1234"), { 60, 300 });
    const QStringList found = SerialNumberScanning::read(png(image));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.front(), QStringLiteral("AB-1234"));
    // The two sources agree on one value, and the merged list must hold it once; the front check
    // above shows that the barcode's place is kept.
    EXPECT_EQ(found.count(QStringLiteral("AB-1234")), 1) << found.join(QLatin1Char('|')).toStdString();
}

TEST(SerialNumberScanningImage, ReadsBarcodeOnShadedPhotograph)
{
    // A barcode seen at several scales of a photograph: reading must neither abort nor list it twice.
    QImage image(1000, 750, QImage::Format_RGB32);
    {
        // The inner block ends this painter before drawBarcode starts its own: an image can be
        // painted by one QPainter at a time.
        QPainter painter(&image);
        QLinearGradient shade(0, 0, 1000, 750);
        shade.setColorAt(0, QColor(200, 200, 195));
        shade.setColorAt(1, QColor(150, 150, 145));
        // The shading runs from light grey to a darker one around a white sheet, so the background
        // is not uniform as it is in the other images.
        painter.fillRect(image.rect(), shade);
        painter.fillRect(QRect(50, 75, 900, 600), Qt::white);
    }
    drawBarcode(image, QStringLiteral("VL-2024-0042"), { 100, 125 });
    const QStringList found = SerialNumberScanning::read(png(image));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.front(), QStringLiteral("VL-2024-0042"));
    EXPECT_EQ(found.count(QStringLiteral("VL-2024-0042")), 1);
}

TEST(SerialNumberScanningImage, BarcodePayloadIsKeptAsItIsOrLeftOutWhenImplausible)
{
    QImage image = whitePage(1000, 200);
    // The leading space is part of the payload and must survive: barcode values are checked for
    // plausibility but not trimmed, whereas a line of text would lose it.
    drawBarcode(image, QStringLiteral(" 12345"), { 60, 40 });
    const QStringList found = SerialNumberScanning::read(png(image));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.front(), QStringLiteral(" 12345"));

    QImage shortCode = whitePage(1000, 200);
    drawBarcode(shortCode, QStringLiteral("123"), { 60, 40 });
    // Three characters fall short of the minimum of four. The check is on the value alone, because
    // text recognition might still report something else.
    EXPECT_FALSE(SerialNumberScanning::read(png(shortCode)).contains(QStringLiteral("123")));
}

TEST(SerialNumberScanningImage, BytesThatAreNoImageGiveNothing)
{
    // A PNG signature takes 8 bytes and its header chunk 25, so 40 bytes keep a valid start and
    // cut the file soon after it.
    const QByteArray truncatedPng = png(whitePage(50, 50)).left(40);
    // The three inputs fail differently: no bytes, bytes in no image format, and an image that
    // breaks off. The middle one spells out a serial number, which must not be taken for
    // recognised text.
    for (const QByteArray& bytes : { QByteArray(), QByteArray("S/N: AB-1234, not an image"), truncatedPng }) {
        SCOPED_TRACE(bytes.left(16).toHex().toStdString());
        EXPECT_EQ(SerialNumberScanning::read(bytes), QStringList());
    }
}

TEST(SerialNumberScanningImage, ImageBeyondTheAllocationLimitGivesNothing)
{
    // 72 megapixels on one bit each: a small file, but far too many pixels to analyse. It
    // carries a readable label so that only the refusal can explain an empty list.
    QImage label = whitePage(900, 200);
    drawText(label, QStringLiteral("S/N: AB-1234"), { 60, 120 });
    // At one bit per pixel this takes about 9 million bytes, but at four bytes per pixel the same
    // image would need 288 million.
    QImage huge(9000, 8000, QImage::Format_Mono);
    // QImage is null when its memory cannot be allocated; without this check the test could then
    // pass for the wrong reason.
    ASSERT_FALSE(huge.isNull());
    // Index 0 is white and index 1 black, so the fill below makes a white page and the loop sets
    // the dark pixels to 1.
    huge.setColorTable({ qRgb(255, 255, 255), qRgb(0, 0, 0) });
    huge.fill(0);
    // Copies the label into the top left corner pixel by pixel. The image has two colours, so the
    // smoothed edges of the letters are split at mid-grey: below 128 becomes black.
    for (int y = 0; y < label.height(); ++y)
        for (int x = 0; x < label.width(); ++x)
            if (qGray(label.pixel(x, y)) < 128)
                huge.setPixel(x, y, 1);
    EXPECT_EQ(SerialNumberScanning::read(png(huge)), QStringList());
}

TEST(SerialNumberScanningImage, ReadAsyncGivesTheSameCandidates)
{
    QImage image = whitePage(900, 200);
    drawText(image, QStringLiteral("S/N: AB-1234"), { 60, 120 });
    QFuture<QStringList> future = SerialNumberScanning::readAsync(png(image));
    // Blocks until the reading is finished. The picture is the one from ReadsPrintedLabel, so both
    // ways of reading must give the same list.
    future.waitForFinished();
    EXPECT_EQ(future.result(), QStringList { QStringLiteral("AB-1234") });
}

} // namespace
