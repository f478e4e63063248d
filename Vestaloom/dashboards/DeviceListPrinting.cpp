/*
 * Builds the device list as one styled text document and prints it line by line on as many pages
 * as it needs. print() runs the whole path: page setup, print dialog, document, then printTo()
 * under a progress dialog. printTo() lays the text out as a single tall column, paginate() cuts
 * that column between lines, and each page is painted by shifting the column up to the page's
 * first line. The document has to stay alive and keep its layout until the last page is drawn,
 * because the pages hold handles to its lines.
 */
#include "dashboards/DeviceListPrinting.h"

#include "format/Formatting.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "text/TextKit.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

using VestaloomSchemaV5::WarrantyItem;

namespace DeviceListPrinting
{

namespace
{
const QString dash = QStringLiteral("—");
constexpr double minimumTextWidth = 700; // points

QTextCharFormat style(double points, QFont::Weight weight, bool secondary)
{
    QTextCharFormat format;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setWeight(weight);
    format.setFont(font);
    // Paper: the label colour is black, the secondary label colour black at half strength.
    format.setForeground(secondary ? QColor(0, 0, 0, 128) : QColor(Qt::black));
    return format;
}

QString orDash(const std::optional<QString>& text)
{
    return text ? *text : dash;
}

QString orDash(const QString& text)
{
    return text.isEmpty() ? dash : text;
}

// Gives the four lines printed under a device's title. Dates are written in the calendar's time
// zone, and the status is worked out at the given moment, so one document is consistent even if it
// takes long to build.
QStringList detailLines(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    const QTimeZone zone = calendar.timeZone();
    const auto* maker = item.manufacturer();
    const auto* buyer = item.buyer();
    QStringList tags;
    for (const auto* tag : item.tags())
        tags.append(tag->name());
    std::sort(tags.begin(), tags.end()); // code-point order, as the list promises
    const auto price = item.purchasePrice();
    const auto alert = item.alertLeadLabel();
    return {
        appText("Catégorie : %1$@    Marque : %2$@    Fabricant/SAV : %3$@",
            { item.categoryName(), orDash(item.brandName()), maker ? maker->name() : dash }),
        appText("Modèle : %1$@    N° de série : %2$@    Vendeur : %3$@    Acheteur : %4$@",
            { orDash(item.modelNumber()), orDash(item.serialNumber()), orDash(item.vendorName()),
                buyer ? buyer->displayName() : dash }),
        appText("Achat : %1$@    Prix : %2$@    Fin de garantie : %3$@    État : %4$@",
            { Formatting::numericDate(item.purchaseDate(), zone),
                price ? Formatting::currency(*price, item.currency()) : dash,
                Formatting::numericDate(item.effectiveExpirationDate(calendar), zone),
                localizedName(item.status(now, calendar)) }),
        appText("Alerte : %1$@    Tags : %2$@",
            { alert ? *alert : appText("Aucune"), tags.isEmpty() ? dash : tags.join(QStringLiteral(", ")) }),
    };
}

// A QTextLine is a handle into its block's layout, not a copy of the text, so it is valid only
// while the document lives and is not laid out again.
struct PrintedLine {
    QTextLine line;
    QPointF origin; // its block's layout position, which the line is drawn from
};

struct PrintedPage {
    double top = 0; // in the document
    QList<PrintedLine> lines;
};

// The lines of the laid-out document, page by page: a line that would cross the foot of its page
// opens the next one, so each line is printed once and whole.
QList<PrintedPage> paginate(const QTextDocument& document, double pageHeight)
{
    // Starting with one page at top 0 keeps pages.last() valid from the first line on, and an
    // empty document still yields a page.
    QList<PrintedPage> pages { PrintedPage() };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's y is relative to its block, so the block's position is added to get a place
            // in the whole column.
            const double top = origin.y() + line.y();
            // With a page height of 500 and the first page at 0, a line at 490 that is 15 high
            // would end at 505, so it opens a page whose top is 490. The emptiness test keeps a
            // first line taller than the page from leaving a blank page before it.
            if (top + line.height() - pages.last().top > pageHeight && !pages.last().lines.isEmpty())
                pages.append(PrintedPage { top, {} });
            pages.last().lines.append(PrintedLine { line, origin });
        }
    }
    return pages;
}
} // namespace

// The caller owns the returned document. It has no page size yet; printTo() sets that for the
// printer at hand.
std::unique_ptr<QTextDocument> makeDocument(
    const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    auto document = std::make_unique<QTextDocument>();
    // The printer's own margins already frame the text, so a document margin would only narrow it
    // further.
    document->setDocumentMargin(0);
    QTextCursor cursor(document.get());
    const QTextCharFormat title = style(20, QFont::Bold, false);
    const QTextCharFormat meta = style(10, QFont::Normal, true);
    const QTextCharFormat device = style(11, QFont::DemiBold, false);
    const QTextCharFormat details = style(9, QFont::Normal, false);
    const QTextCharFormat notes = style(8, QFont::Normal, true);
    cursor.setCharFormat(title);
    cursor.insertText(appText("Liste des appareils") + u'\n', title);
    cursor.insertText(appText("Vestaloom · %@ · %lld appareil(s)",
                          { Formatting::longDateTime(now, calendar.timeZone()), QString::number(items.size()) })
            + QStringLiteral("\n\n"),
        meta);
    QList<WarrantyItem*> sorted = items;
    // Works on a copy, as the caller's list is const; the stable sort keeps devices with equal
    // titles in the order they came.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WarrantyItem* a, const WarrantyItem* b) {
        return TextKit::localizedStandardCompare(a->title(), b->title()) < 0;
    });
    for (const WarrantyItem* item : sorted) {
        cursor.insertText(item->title() + u'\n', device);
        cursor.insertText(detailLines(*item, now, calendar).join(u'\n') + u'\n', details);
        if (const auto text = item->notes(); text && !text->isEmpty())
            cursor.insertText(QStringLiteral("Notes : ") + *text + u'\n', notes);
        cursor.insertText(QStringLiteral("\n"), details);
    }
    return document;
}

void setUpPage(QPrinter& printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    // 36 points are half an inch on each side.
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    printer.setDocName(appText("Liste des appareils — Vestaloom"));
}

int printTo(QPrinter& printer, QTextDocument& document, const std::function<bool(int, int)>& progress)
{
    const double resolution = printer.resolution();
    // The rectangle inside the margins, in printer pixels; its width and height drive both the
    // scale and the page cuts.
    const QRectF paper = printer.pageLayout().paintRectPixels(int(resolution));
    // Laid out in the printer's pixels, at the imageable width but never below 700 points;
    // a wider text is scaled down to the page width rather than cut into columns of pages.
    const double textWidth = std::max(paper.width(), minimumTextWidth * resolution / 72);
    // On an imageable width of 560 points the text is laid out at 700 and the scale is 0.8; from
    // 700 points up the scale is 1.
    const double scale = paper.width() / textWidth;
    // Makes point sizes resolve at the printer's resolution. Measured for the screen instead, the
    // text would come out far too small on a high-resolution printer.
    document.documentLayout()->setPaintDevice(&printer);
    // One long column: the pages are cut below, between lines.
    document.setPageSize(QSizeF(textWidth, -1));
    document.size(); // lays the whole column out before its lines are read
    // The page height is turned into document units: 400 points of paper at scale 0.8 hold 500
    // points of text.
    const QList<PrintedPage> pages = paginate(document, paper.height() / scale);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setPen(Qt::black);
    int printed = 0;
    for (const PrintedPage& page : pages) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on. If that fails, the count so far is returned.
        if (printed > 0 && !printer.newPage())
            break;
        painter.save();
        painter.scale(scale, scale);
        // Applied after the scale, the shift is in document units: with a top of 500 and a scale
        // of 0.8, a line at 510 lands 8 pixels down the page.
        painter.translate(0, -page.top);
        for (const PrintedLine& line : page.lines)
            line.line.draw(&painter, line.origin);
        // Drops this page's scale and shift, which would otherwise add up from page to page.
        painter.restore();
        ++printed;
        if (progress && !progress(printed, int(pages.size())))
            break;
    }
    painter.end();
    return printed;
}

void print(AppServices& services, QWidget* parent)
{
    if (!services.context)
        return;
    QPrinter printer(QPrinter::HighResolution);
    setUpPage(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(appText("Liste des appareils — Vestaloom"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog may have changed the page: landscape and the margins are kept.
    setUpPage(printer);
    const auto document = makeDocument(services.context->fetch<WarrantyItem>(), services.now(), services.calendar);
    // A range of 0 to 0 shows a busy bar until the first printed page brings the total.
    QProgressDialog progress(appText("Liste des appareils — Vestaloom"), appText("Annuler"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    // Printing blocks this thread, so the dialog gets a chance to paint itself first.
    QCoreApplication::processEvents();
    printTo(printer, *document, [&progress](int done, int total) {
        progress.setMaximum(total);
        // On a modal progress dialog setValue() also processes events, which is how a click on the
        // cancel button is noticed before wasCanceled() is read.
        progress.setValue(done);
        return !progress.wasCanceled();
    });
}

} // namespace DeviceListPrinting
