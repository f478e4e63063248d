// The text lines of a page Tesseract has recognised, shared by serial reading and receipts.
#pragma once

#include <QStringList>

namespace tesseract
{
class TessBaseAPI;
}

// Each line without its trailing line break; blank lines included. Call after Recognize().
QStringList tesseractTextLines(tesseract::TessBaseAPI& api);
