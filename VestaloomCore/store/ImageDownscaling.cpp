// ImageDownscaling: decoding through QImageReader with a scaled size and a memory ceiling.
#include "store/ImageDownscaling.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace
{

// A few megabytes of compressed zeros can announce billions of pixels, which take a long time to
// inflate even when Qt scales row by row; a header claiming more is refused before any decoding.
constexpr qint64 kMaximumPixels = qint64(1) << 28; // 16384 x 16384

// Ceiling on any single decoded image. Enough for a 600 dpi A4 colour scan (about 140 MB) in a format
// that Qt decodes at full size before scaling, which Qt's default of 128 MB would refuse.
// Qt keeps this ceiling for the whole process.
constexpr int kDecodeBudgetMegabytes = 256;

} // namespace

namespace ImageDownscaling
{

std::optional<QImage> preview(const QByteArray& bytes, double maximumSide)
{
    if (!(maximumSide >= 1.0) || bytes.isEmpty())
        return std::nullopt;

    static const bool budgetSet = (QImageReader::setAllocationLimit(kDecodeBudgetMegabytes), true);
    Q_UNUSED(budgetSet);

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    // With auto-transform, size() and the scaled size are both in upright orientation.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return std::nullopt;

    const QSize size = reader.size();
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > kMaximumPixels)
            return std::nullopt;
        const qint64 largest = std::max(size.width(), size.height());
        if (largest > maximumSide) {
            const double scale = maximumSide / double(largest);
            reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * scale))),
                std::max(1, int(std::lround(size.height() * scale)))));
        }
    }

    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // A format that does not tell its size before decoding is scaled afterwards.
    if (!size.isValid() && std::max(image.width(), image.height()) > maximumSide) {
        const int side = int(std::floor(maximumSide));
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace ImageDownscaling
