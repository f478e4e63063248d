/*
 * Walks Tesseract's result iterator line by line and copies each line's text into a Qt string
 * list.
 */
#include "recognition/TesseractLines.h"

#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

QStringList tesseractTextLines(tesseract::TessBaseAPI& api)
{
    QStringList lines;
    // The caller owns both the iterator and each text buffer.
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it || it->Empty(tesseract::RIL_TEXTLINE))
        return lines;
    do {
        const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
        // In a do-while loop, continue still evaluates Next, so the walk moves on.
        if (!text)
            continue;
        QString line = QString::fromUtf8(text.get());
        // A line's text ends with its own line break.
        while (!line.isEmpty() && (line.back() == QLatin1Char('\n') || line.back() == QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return lines;
}
