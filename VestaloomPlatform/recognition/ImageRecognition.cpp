// Image analysis behind label reading: guarded decoding, barcode detection and line-by-line text recognition.
#include "recognition/ImageRecognition.h"
#include "recognition/TextRecognitionEngine.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr qint64 bytesPerMegabyte = 1024 * 1024;
// Labels are photographed close up; without a resolution in the file Tesseract guesses one
// and warns. A nominal 300 dpi keeps its size heuristics where they work best.
constexpr int nominalResolution = 300;
// Large symbols in large photographs are found more easily on reduced copies: each layer of the
// pyramid is a third of the one above, down to about 500 pixels.
constexpr int pyramidThreshold = 500;
constexpr int pyramidFactor = 3;

QImage grayscale(const QImage& image)
{
    return image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

namespace ImageRecognition
{

std::optional<QImage> decode(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The same process-wide ceiling as the previews; it guards the formats that do not declare
    // their size up front. The declared size is checked here as well, whatever that setting is.
    QImageReader::setAllocationLimit(allocationLimitMegabytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);

    const QSize declared = reader.size();
    if (declared.isValid()
        && qint64(declared.width()) * declared.height() * 4 > allocationLimitMegabytes * bytesPerMegabyte)
        return std::nullopt;

    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    if (qint64(image.width()) * image.height() * 4 > allocationLimitMegabytes * bytesPerMegabyte)
        return std::nullopt;

    if (image.hasAlphaChannel()) {
        // Transparent areas would turn black in grey levels and hide dark print.
        QImage flat(image.size(), QImage::Format_RGB32);
        if (flat.isNull())
            return std::nullopt;
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    return image;
}

QStringList barcodeTexts(const QImage& image)
{
    QStringList texts;
    if (image.isNull())
        return texts;
    QImage layer = grayscale(image);
    // The reader's own pyramid of reduced copies aborts the process (a failed assertion when it
    // merges a symbol seen at two scales, zxing-cpp 1.4), so each layer is read on its own and
    // the layers are merged here by their text.
    ZXing::DecodeHints hints;
    hints.setTryDownscale(false);
    while (!layer.isNull()) {
        const ZXing::ImageView view(
            layer.constBits(), layer.width(), layer.height(), ZXing::ImageFormat::Lum, int(layer.bytesPerLine()));
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
            if (!result.isValid())
                continue;
            const QString text = QString::fromStdString(result.text());
            if (!text.isEmpty() && !texts.contains(text))
                texts.append(text);
        }
        if (std::max(layer.width(), layer.height()) <= pyramidThreshold
            || std::min(layer.width(), layer.height()) < pyramidFactor)
            break;
        layer = grayscale(layer.scaled(layer.width() / pyramidFactor, layer.height() / pyramidFactor,
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return texts;
}

QStringList textLines(const QImage& image)
{
    QStringList lines;
    if (image.isNull())
        return lines;
    const QImage gray = grayscale(image);
    if (gray.isNull())
        return lines;

    // Dictionaries correct recognised words towards language words, which damages serial numbers.
    const std::unique_ptr<TextRecognitionEngine> engine = TextRecognitionEngine::start(false);
    if (!engine || !engine->recognize(gray, nominalResolution))
        return lines;
    return engine->lines();
}

} // namespace ImageRecognition
