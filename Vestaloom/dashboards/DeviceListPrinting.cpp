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
} // namespace

std::unique_ptr<QTextDocument> makeDocument(
    const QList<WarrantyItem*>& items, const QDateTime& now, const Calendar& calendar)
{
    auto document = std::make_unique<QTextDocument>();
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
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    printer.setDocName(appText("Liste des appareils — Vestaloom"));
}

int printTo(QPrinter& printer, QTextDocument& document, const std::function<bool(int, int)>& progress)
{
    const double resolution = printer.resolution();
    const QRectF paper = printer.pageLayout().paintRectPixels(int(resolution));
    // Laid out in the printer's pixels, at the imageable width but never below 700 points;
    // a wider text is scaled down to the page width rather than cut into columns of pages.
    const double textWidth = std::max(paper.width(), minimumTextWidth * resolution / 72);
    const double scale = paper.width() / textWidth;
    document.documentLayout()->setPaintDevice(&printer);
    document.setPageSize(QSizeF(textWidth, paper.height() / scale));
    const int pages = document.pageCount();
    const double pageHeight = document.pageSize().height();
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // Each block is drawn once on the page it falls on (twice when it spans two): a clip per page
    // over the whole document would visit every block for every page.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    int page = 0;
    int printed = 0;
    const auto startPage = [&] {
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -page * pageHeight);
        painter.setClipRect(QRectF(0, page * pageHeight, textWidth, pageHeight));
    };
    // False when the printing stops.
    const auto nextPage = [&] {
        painter.restore();
        ++printed;
        if ((progress && !progress(printed, pages)) || page + 1 >= pages || !printer.newPage())
            return false;
        ++page;
        startPage();
        return true;
    };
    startPage();
    bool going = pages > 0;
    for (QTextBlock block = document.begin(); going && block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        while (going && box.top() >= (page + 1) * pageHeight)
            going = nextPage();
        if (!going)
            break;
        // The layout holds its own position in the document: drawn at the origin, it lands there.
        block.layout()->draw(&painter, QPointF());
        while (going && box.bottom() > (page + 1) * pageHeight) {
            going = nextPage();
            if (going)
                block.layout()->draw(&painter, QPointF());
        }
    }
    if (going) {
        painter.restore();
        ++printed;
        if (progress)
            progress(printed, pages);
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
    QProgressDialog progress(appText("Liste des appareils — Vestaloom"), appText("Annuler"), 0, 0, parent);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QCoreApplication::processEvents();
    printTo(printer, *document, [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        return !progress.wasCanceled();
    });
}

} // namespace DeviceListPrinting
