// libFuzzer target: the CSV parser, its column recognition and cell readers on arbitrary bytes.
#include "store/AppError.h"
#include "transfer/CSVCell.h"
#include "transfer/CSVImportService.h"
#include "transfer/FoldedText.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using namespace CSVImportService;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Writing the parsed records back, every cell quoted, and parsing that again gives the same
// headers and rows, unless the rewritten first line would choose another delimiter.
void checkRoundTrip(const Parsed& parsed)
{
    if (parsed.headers.size() == 1 && parsed.headers[0].isEmpty())
        return; // written back it would be a blank line
    const QChar delimiter(u';');
    QStringList lines;
    const auto line = [&](const QStringList& cells) {
        QStringList quoted;
        for (const QString& cell : cells)
            quoted.append(CSVCell::quoted(cell));
        return quoted.join(delimiter);
    };
    lines.append(line(parsed.headers));
    for (const QStringList& row : parsed.rows)
        lines.append(line(row));
    const QString text = lines.join(QLatin1Char('\n'));
    qsizetype semicolons = 0, commas = 0;
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            break;
        semicolons += c == u';';
        commas += c == u',';
    }
    if (commas > semicolons)
        return;
    const Parsed again = parse(text.toUtf8());
    check(again.headers == parsed.headers);
    check(again.rows == parsed.rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    Parsed parsed;
    try {
        parsed = parse(bytes);
    } catch (const AppError&) {
        return 0;
    }
    check(!parsed.rows.isEmpty());
    check(parsed.delimiter == QChar(u';') || parsed.delimiter == QChar(u','));
    for (const QStringList& row : parsed.rows) {
        bool blank = true;
        for (const QString& cell : row)
            blank = blank && FoldedText::trimmedSpacesAndTabs(cell).isEmpty();
        check(!blank);
    }
    checkRoundTrip(parsed);

    ColumnIndexes indexes;
    try {
        indexes = columnIndexes(parsed.headers);
    } catch (const AppError&) {
        return 0;
    }
    for (const QStringList& row : parsed.rows) {
        for (const Column& column : columns()) {
            const QString text = cell(column.key, row, indexes);
            const std::optional<double> number = decimal(text);
            check(!number || std::isfinite(*number));
        }
    }
    return 0;
}
