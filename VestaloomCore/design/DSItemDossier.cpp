/*
 * Turns a warranty item into a printable record laid out in points. The constructor runs build(),
 * which turns the item's data into strings, rows and a scaled receipt image, and then layout(),
 * which makes positioned pieces and a total height from them; the order matters because layout()
 * reads what build() fills. draw() replays the pieces without going back to the item, so it can
 * run repeatedly. Coordinates start at the top left of the dossier, and y grows downwards over its
 * whole height.
 */
#include "design/DSItemDossier.h"

#include "base/CoreStrings.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "format/Formatting.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/Manufacturer.h"
#include "model/WarrantyItem.h"
#include "model/WarrantyKind.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace
{
constexpr double kContentWidth = DSItemDossier::pageWidth - 2 * DSItemDossier::margin;
constexpr double kBlockSpacing = 20;
constexpr double kSectionSpacing = 6;
constexpr double kLabelWidth = 150;
constexpr double kDefaultSpacing = 8;
constexpr double kReceiptMaxHeight = 320;

// The page is laid out in points; pixel-sized fonts make one unit one point on the 72-dpi writer
// and keep the metrics independent of the screen.
QFont pageFont(int points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(points);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QColor ink(bool secondary)
{
    return secondary ? QColor(0, 0, 0, 128) : QColor(Qt::black);
}

QString longDate(const QDateTime& instant)
{
    return Formatting::longDate(instant);
}
} // namespace

// Holds either a text or an image: a null text marks an image. origin and color serve text,
// imageRect serves images, and bounds lets draw() leave out either kind.
struct DSItemDossier::Piece {
    QPointF origin;
    QRectF bounds;
    QColor color;
    std::unique_ptr<QTextLayout> text;
    QImage image;
    QRectF imageRect;
};

DSItemDossier::DSItemDossier(const WarrantyItem& item, const QDateTime& generatedAt)
    : m_generatedAt(generatedAt)
{
    build(item);
    layout();
}

DSItemDossier::~DSItemDossier() = default;

QList<DeviceWarranty*> DSItemDossier::sortedWarranties(const WarrantyItem& item)
{
    QList<DeviceWarranty*> warranties = item.warranties();
    // Earliest end date first; stable sorting keeps warranties that end together in the item's
    // order.
    std::stable_sort(warranties.begin(), warranties.end(),
        [](const DeviceWarranty* a, const DeviceWarranty* b) { return a->endDate() < b->endDate(); });
    return warranties;
}

QList<DSItemDossier::Row> DSItemDossier::nonEmptyRows(const QList<Row>& candidates)
{
    QList<Row> rows;
    for (const Row& row : candidates) {
        if (!row.second.isEmpty())
            rows << row;
    }
    return rows;
}

void DSItemDossier::build(const WarrantyItem& item)
{
    const Calendar calendar = Calendar::current();
    m_title = item.title();

    QStringList subtitle;
    if (!item.brandName().isEmpty())
        subtitle << item.brandName();
    if (item.modelNumber() && !item.modelNumber()->isEmpty())
        subtitle << *item.modelNumber();
    // Joining only the parts present avoids a stray separator when brand or model is missing.
    m_subtitle = subtitle.join(QStringLiteral(" · "));

    const QString currency = item.currency();
    // These three rows are always there, so layout() prints this section without testing for an
    // empty list.
    m_coverage = {
        { L("Acheté le"), longDate(item.purchaseDate()) },
        { L("Expiration finale"), longDate(item.effectiveExpirationDate(calendar)) },
        { L("Statut"), localizedName(item.status(VestaloomClock::now(), calendar)) },
    };
    if (item.purchasePrice())
        m_coverage << Row { L("Prix"), Formatting::currency(*item.purchasePrice(), currency) };
    if (item.replacementValue())
        m_coverage << Row { L("Valeur de remplacement"), Formatting::currency(*item.replacementValue(), currency) };
    if (item.repairability())
        m_coverage << Row { L("Réparabilité"), localizedName(*item.repairability()) };
    if (item.lifecycle() != LifecycleStatus::active)
        m_coverage << Row { L("État"), localizedName(item.lifecycle()) };

    const Manufacturer* manufacturer = item.manufacturer();
    const Buyer* buyer = item.buyer();
    // A missing value becomes an empty string here, and nonEmptyRows() drops its row.
    m_identification = nonEmptyRows({
        { L("Catégorie"), item.categoryName() },
        { L("Marque"), item.brandName() },
        { L("Modèle"), item.modelNumber().value_or(QString()) },
        { L("Numéro de série"), item.serialNumber().value_or(QString()) },
        { L("Fabricant"), manufacturer ? manufacturer->name() : QString() },
        { L("Vendeur"), item.vendorName() },
        { L("Acheteur"), buyer ? buyer->displayName() : QString() },
    });

    for (const DeviceWarranty* warranty : sortedWarranties(item)) {
        m_warranties << Row { localizedName(warranty->kind()) + QStringLiteral(" · ") + warranty->providerName(),
            Formatting::mediumDate(warranty->endDate()) };
    }

    m_notes = item.notes();
    const std::optional<QByteArray> receipt = item.receiptData();
    // Kept apart from the decoded image, so layout() can mention a receipt that could not be
    // decoded.
    m_hasReceipt = receipt.has_value();
    if (receipt) {
        // Decoded at the size it is drawn: a photograph of many megapixels never decodes whole.
        QBuffer buffer;
        // Must precede open(): QBuffer ignores new data while it is open.
        buffer.setData(*receipt);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        QSize natural = reader.size();
        // size() gives the stored size, before the automatic transform. A photo stored as 4000 ×
        // 3000 with a quarter turn shows as 3000 × 4000; the flag also matches a 270-degree turn.
        if (natural.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            natural.transpose();
        if (natural.isValid() && !natural.isEmpty()) {
            // Fits both limits: 3000 × 4000 becomes 240 × 320 when the height is the tighter one.
            // A small picture is enlarged the same way.
            const QSizeF fitted = QSizeF(natural).scaled(kContentWidth, kReceiptMaxHeight, Qt::KeepAspectRatio);
            // Twice the drawn size keeps the print sharp at 144 dots per inch.
            QSize decoded = (fitted * 2).toSize().boundedTo(natural);
            // The reader scales before it turns, so the size goes back to the stored orientation:
            // 480 × 640 becomes 640 × 480.
            if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
                decoded.transpose();
            reader.setScaledSize(decoded);
            if (reader.read(&m_receipt))
                m_receiptSize = fitted;
        }
    }

    m_footer = LP("Dossier établi le %1 avec Vestaloom.", { Formatting::longDateTime(m_generatedAt) });
}

// Lays the text out at once, stores it as a piece and returns its height, which callers add to y.
// The finished lines stay in the piece, so drawing needs no measuring.
double DSItemDossier::addText(
    const QString& text, const QFont& font, bool secondary, double x, double y, double width, Qt::Alignment alignment)
{
    auto piece = std::make_shared<Piece>();
    // Line feeds are paragraph breaks in the record; the layout breaks lines at line separators.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    piece->text = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option(alignment);
    // Breaks inside a word when it must, so a long serial number stays within its column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    piece->text->setTextOption(option);
    piece->text->setCacheEnabled(true);
    double height = 0;
    piece->text->beginLayout();
    for (;;) {
        QTextLine line = piece->text->createLine();
        if (!line.isValid())
            break;
        // The width must be set before the next line is created, since it fixes how much text this
        // one takes.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    piece->text->endLayout();
    // An empty text still takes one line of its font, so an empty subtitle keeps its place.
    if (text.isEmpty())
        height = QFontMetricsF(font).height();
    piece->origin = QPointF(x, y);
    piece->bounds = QRectF(x, y, width, height);
    piece->color = ink(secondary);
    m_pieces << piece;
    return height;
}

double DSItemDossier::addRows(const QString& title, const QList<Row>& rows, double y)
{
    double top = y;
    top += addText(title, pageFont(13, QFont::DemiBold), false, margin, top, kContentWidth);
    const double valueX = margin + kLabelWidth + kDefaultSpacing;
    // The value column starts 158 points from the margin and ends 8 points before the right edge
    // of the content.
    const double valueWidth = kContentWidth - kLabelWidth - 2 * kDefaultSpacing;
    for (const Row& row : rows) {
        top += kSectionSpacing;
        const double label = addText(row.first, pageFont(11), true, margin, top, kLabelWidth);
        const double value = addText(row.second, pageFont(11), false, valueX, top, valueWidth);
        // The taller cell sets the step: a one-line label beside a three-line value moves down by
        // three lines.
        top += std::max(label, value);
    }
    return top - y;
}

void DSItemDossier::layout()
{
    m_pieces.clear();
    double y = margin;

    // Header.
    y += addText(m_title, pageFont(24, QFont::Bold), false, margin, y, kContentWidth);
    y += 4;
    y += addText(m_subtitle, pageFont(12), true, margin, y, kContentWidth);

    y += kBlockSpacing;
    y += addRows(L("Couverture"), m_coverage, y);

    if (!m_identification.isEmpty()) {
        y += kBlockSpacing;
        y += addRows(L("Informations"), m_identification, y);
    }

    if (!m_warranties.isEmpty()) {
        y += kBlockSpacing;
        y += addText(L("Garanties"), pageFont(13, QFont::DemiBold), false, margin, y, kContentWidth);
        for (const Row& line : m_warranties) {
            y += kSectionSpacing;
            // The extra point leaves slack for rounding, so the date does not wrap.
            const double dateWidth = QFontMetricsF(pageFont(11)).horizontalAdvance(line.second) + 1;
            // Ends 16 points before the date column, so long names wrap instead of running into
            // the date.
            const double left
                = addText(line.first, pageFont(11), false, margin, y, kContentWidth - dateWidth - 2 * kDefaultSpacing);
            const double date = addText(
                line.second, pageFont(11), true, margin + kContentWidth - dateWidth, y, dateWidth, Qt::AlignRight);
            y += std::max(left, date);
        }
    }

    if (m_notes && !m_notes->isEmpty()) {
        y += kBlockSpacing;
        y += addText(L("Notes"), pageFont(13, QFont::DemiBold), false, margin, y, kContentWidth);
        y += kSectionSpacing;
        y += addText(*m_notes, pageFont(11), false, margin, y, kContentWidth);
    }

    if (!m_receipt.isNull()) {
        y += kBlockSpacing;
        y += addText(L("Facture / reçu"), pageFont(13, QFont::DemiBold), false, margin, y, kContentWidth);
        y += kSectionSpacing;
        auto piece = std::make_shared<Piece>();
        piece->image = m_receipt;
        piece->imageRect = QRectF(QPointF(margin, y), m_receiptSize);
        piece->bounds = piece->imageRect;
        m_pieces << piece;
        y += m_receiptSize.height();
    } else if (m_hasReceipt) {
        y += kBlockSpacing;
        y += addText(L("Facture jointe à la fiche, dans un format non imprimable ici."), pageFont(10), true, margin, y,
            kContentWidth);
    }

    // The flexible space, then the footer at the bottom of the page view.
    const double footerHeight = QFontMetricsF(pageFont(9)).height();
    // Two block gaps keep at least 40 points between the last block and the footer, whichever
    // height wins below.
    const double content = y + kBlockSpacing + kBlockSpacing + footerHeight + margin;
    m_height = std::max(content, pageHeight);
    addText(m_footer, pageFont(9), true, margin, m_height - margin - footerHeight, kContentWidth);
}

// Draws in dossier coordinates: to print one page of a longer record, shift and clip the painter
// first.
void DSItemDossier::draw(QPainter& painter) const
{
    painter.fillRect(QRectF(0, 0, pageWidth, m_height), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pieces wholly outside the page being drawn are left out, so each page carries only its
    // own text and images; what shows is the same.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (const std::shared_ptr<Piece>& piece : m_pieces) {
        // Without clipping the rectangle is null and every piece is drawn. The 1-point margin
        // above and below keeps a piece that only touches the page edge.
        if (!visible.isNull() && !visible.intersects(piece->bounds.adjusted(0, -1, 0, 1)))
            continue;
        if (piece->text) {
            painter.setPen(piece->color);
            piece->text->draw(&painter, piece->origin);
        } else {
            painter.drawImage(piece->imageRect, piece->image);
        }
    }
}
