/*
 * Turns a drawing of known height into a PDF held in memory. data() wraps the item in a
 * DSItemDossier and hands its height and draw() to paginate(), which calls the drawing once per
 * page, shifted up by the pages already shown. A drawing must therefore give the same result each
 * time it is called. suggestedFilename() is independent of this and works from the title alone.
 */
#include "design/ItemDossierPDF.h"

#include "base/CoreStrings.h"
#include "design/DSItemDossier.h"
#include "model/WarrantyItem.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

int ItemDossierPDF::pageCount(double height)
{
    // Heights 0 and 842 give 1 page, 843 gives 2.
    return std::max(1, int(std::ceil(height / DSItemDossier::pageHeight)));
}

std::optional<QByteArray> ItemDossierPDF::paginate(double height, const std::function<void(QPainter&)>& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so drawings can use page points directly.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(DSItemDossier::pageWidth, DSItemDossier::pageHeight),
                                         QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(QString());
    writer.setCreator(QString());
    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    const int pages = pageCount(height);
    for (int page = 1; page <= pages; ++page) {
        // The writer opens with its first page ready; asking for one here would leave a blank page
        // in front.
        if (page > 1)
            writer.newPage();
        painter.save();
        // The clip is set before the shift, so it stays on the page itself. On page 2 the shift is
        // -842 and a point at 900 lands at 58.
        painter.setClipRect(QRectF(0, 0, DSItemDossier::pageWidth, DSItemDossier::pageHeight));
        painter.translate(0, -(page - 1) * DSItemDossier::pageHeight);
        draw(painter);
        painter.restore();
    }
    // Ending the painter completes the PDF in the buffer, so the bytes are whole only after this
    // succeeds.
    if (!painter.end())
        return std::nullopt;
    buffer.close();
    return bytes;
}

std::optional<QByteArray> ItemDossierPDF::data(const WarrantyItem& item, const QDateTime& generatedAt)
{
    const DSItemDossier page(item, generatedAt);
    return paginate(page.height(), [&page](QPainter& painter) { page.draw(painter); });
}

QString ItemDossierPDF::suggestedFilename(const WarrantyItem& item)
{
    return suggestedFilename(item.title());
}

QString ItemDossierPDF::suggestedFilename(const QString& title)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = title;
    for (QChar& c : name) {
        if (forbidden.contains(c))
            c = QLatin1Char(' ');
    }
    // Trimming comes before the empty test, so a title made only of forbidden characters also gets
    // the fallback name. Inner spaces are kept: "A/B: C" gives "A B  C.pdf", with two spaces
    // before the C.
    name = name.trimmed();
    if (name.isEmpty())
        name = L("Équipement");
    return name + QStringLiteral(".pdf");
}
