// Image analysis behind label reading: guarded decoding, barcode detection and line-by-line text recognition.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <optional>

namespace ImageRecognition
{

// Decoding refuses images whose pixels would need more than this, so a hostile file cannot
// exhaust memory. A 12-megapixel photograph needs 48 MB.
constexpr int allocationLimitMegabytes = 256;

// The image held by the bytes, turned upright by its orientation tag, transparency laid on
// white; nothing when the bytes are no readable image or exceed the allocation limit.
std::optional<QImage> decode(const QByteArray& data);

// The text of every barcode found, of every symbology the reader knows, in the reader's order.
// Barcodes without a text are left out.
QStringList barcodeTexts(const QImage& image);

// One text per line recognised in the image (French and English models, neural engine only,
// no dictionary correction), in reading order; empty when recognition cannot start.
QStringList textLines(const QImage& image);

} // namespace ImageRecognition
