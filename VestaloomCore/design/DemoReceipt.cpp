/*
 * Writes a sample invoice in two forms from the same values: text() joins them into lines, and
 * pdf() draws them on a page. Both go through dateText() and amountText(), so the two forms show
 * the same date and amount. pdf() fills a DemoReceiptPage and lends its draw() to
 * ItemDossierPDF::paginate(), which owns the writer and the painter. draw() works down the page
 * with a running y, advanced by the height that drawText() returns.
 */
#include "design/DemoReceipt.h"

#include "base/CoreStrings.h"
#include "design/ItemDossierPDF.h"
#include "format/Formatting.h"

#include <QPainter>
#include <QTextLayout>

namespace
{
constexpr double kWidth = 595;
constexpr double kHeight = 842;
constexpr double kPadding = 48;

QString dateText(const QDateTime& date)
{
    return Formatting::longDate(date);
}

QString amountText(double amount, const QString& currency, const QLocale& locale)
{
    return Formatting::currency(amount, currency, locale);
}

QFont font(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont f;
    // Pixels stand for points on the page, because paginate() sets the writer to 72 dots per inch.
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Draws wrapped text at (x, y) within `width` and returns its height.
double drawText(
    QPainter& painter, const QString& text, const QFont& f, const QColor& color, double x, double y, double width)
{
    QString laidOut = text;
    // QTextLayout breaks a line at the line separator character, not at a plain newline.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double height = 0;
    layout.beginLayout();
    // Each line needs its width before its height is read, since the width decides where the text
    // wraps. The loop ends when createLine() has no text left and returns an invalid line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    painter.setPen(color);
    layout.draw(&painter, QPointF(x, y));
    // Empty text still returns one line of the font's height, so a blank value keeps its place on
    // the page.
    return text.isEmpty() ? QFontMetricsF(f).height() : height;
}
} // namespace

QString DemoReceipt::text(const QString& vendor, const QString& item, const QDateTime& date, double amount,
    const QString& currency, const QLocale& locale)
{
    return QStringList {
        vendor,
        LP("Facture n° %1", { reference }),
        dateText(date),
        item,
        amountText(amount, currency, locale),
        L("Conservez ce justificatif : il fait foi pour la garantie."),
    }
        .join(QLatin1Char('\n'));
}

std::optional<QByteArray> DemoReceipt::pdf(const QString& vendor, const QString& item, const QDateTime& date,
    double amount, const QString& currency, const QLocale& locale)
{
    const DemoReceiptPage page { vendor, item, dateText(date), amountText(amount, currency, locale) };
    // Passing the height of a single page makes pageCount() return 1. The page is captured by
    // reference, which holds because paginate() calls the drawing before it returns.
    return ItemDossierPDF::paginate(kHeight, [&page](QPainter& painter) { page.draw(painter); });
}

void DemoReceiptPage::draw(QPainter& painter) const
{
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
    const QColor black(Qt::black);
    const QColor secondary(0, 0, 0, 128);
    // 595 - 2 × 48 = 499 points between the margins.
    const double width = kWidth - 2 * kPadding;
    double y = kPadding;
    y += drawText(painter, vendor, font(17, QFont::DemiBold), black, kPadding, y, width);
    y += 24;
    painter.fillRect(QRectF(kPadding, y, width, 1), QColor(0, 0, 0, 40));
    y += 1 + 24;
    const QList<std::pair<QString, QString>> rows {
        { L("Facture"), QString(DemoReceipt::reference) },
        { L("Date d’achat"), date },
        { L("Désignation"), item },
        { L("Montant"), amount },
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            y += 10;
        const double label = drawText(painter, rows[i].first, font(13), secondary, kPadding, y, 150);
        // The value column starts at 48 + 158 = 206, 8 points after the 150-point label column,
        // and is 499 - 158 - 8 = 333 points wide.
        const double value = drawText(painter, rows[i].second, font(13), black, kPadding + 158, y, width - 158 - 8);
        // The taller of the two cells sets the row's height, so a wrapped value pushes the next
        // row down instead of running into it.
        y += std::max(label, value);
    }
    y += 24;
    painter.fillRect(QRectF(kPadding, y, width, 1), QColor(0, 0, 0, 40));
    y += 1 + 24;
    drawText(painter, L("Conservez ce justificatif : il fait foi pour la garantie."), font(10), secondary, kPadding, y,
        width);
}
