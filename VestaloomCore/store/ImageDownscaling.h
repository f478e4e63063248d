// ImageDownscaling: the preview of an image at a bounded size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace ImageDownscaling
{

// Largest side of a preview, in pixels.
inline constexpr double previewMaximumSide = 2048;

// Decodes the first image of bytes, turned upright by its orientation tag, with its largest side at
// most maximumSide pixels (aspect ratio kept, never enlarged). Nothing when the bytes are no image
// Qt can decode, when maximumSide is below 1, when the header claims more than 268 million pixels, or
// when decoding would need more than a fixed memory budget. Never throws; any thread.
std::optional<QImage> preview(const QByteArray& bytes, double maximumSide);

} // namespace ImageDownscaling
