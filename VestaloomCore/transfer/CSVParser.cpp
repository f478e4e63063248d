// The CSV parser, the column recognition and the cell readers.
#include "transfer/CSVImportService.h"

#include "base/CoreStrings.h"
#include "store/AppError.h"
#include "transfer/CNumber.h"
#include "transfer/FoldedText.h"

#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <string>
#include <unicode/uchar.h>

namespace CSVImportService
{

namespace
{

QString decodeUtf8(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        throw AppError::csvNotUTF8();
    return text;
}

QChar chooseDelimiter(const QString& text)
{
    qsizetype semicolons = 0;
    qsizetype commas = 0;
    for (QChar c : text) {
        if (c == u'\r' || c == u'\n')
            break;
        if (c == u';')
            ++semicolons;
        else if (c == u',')
            ++commas;
    }
    return commas > semicolons ? QChar(u',') : QChar(u';');
}

bool isBlankRow(const QStringList& row)
{
    for (const QString& cell : row) {
        for (QChar c : cell)
            if (!FoldedText::isSpaceOrTab(c.unicode()))
                return false;
    }
    return true;
}

} // namespace

Parsed parse(const QByteArray& data)
{
    QString text = decodeUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const char16_t delimiter = chooseDelimiter(text).unicode();
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();

    QList<QStringList> records;
    QStringList record;
    std::u16string field;
    bool quoted = false;

    const auto endField = [&] {
        record.append(QString(reinterpret_cast<const QChar*>(field.data()), qsizetype(field.size())));
        field.clear();
    };
    qsizetype width = 0; // cells of the widest record so far: room for the next one at once
    const auto endRecord = [&] {
        endField();
        width = std::max(width, record.size());
        if (!(record.size() == 1 && record.front().isEmpty()))
            records.append(std::move(record));
        record = QStringList();
        record.reserve(width);
    };

    // Runs of ordinary characters are copied at once; the rules below apply to the characters
    // that end a run.
    const auto ordinary = [&](char16_t c) { return c != u'"' && c != delimiter && c != u'\r' && c != u'\n'; };
    qsizetype i = 0;
    while (i < size) {
        if (quoted ? p[i] != u'"' : ordinary(p[i])) {
            qsizetype end = i + 1;
            while (end < size && (quoted ? p[end] != u'"' : ordinary(p[end])))
                ++end;
            field.append(p + i, p + end);
            i = end;
            continue;
        }
        const char16_t c = p[i];
        if (quoted) {
            // A quote: doubled, it stands for itself; alone, it closes the quoted text and what
            // follows is read unquoted.
            if (i + 1 < size && p[i + 1] == u'"') {
                field.push_back(u'"');
                i += 2;
            } else {
                quoted = false;
                ++i;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true; // wherever it stands in the field
        } else if (c == delimiter) {
            endField();
        } else {
            endRecord(); // CR, LF, or the pair CR LF
            if (c == u'\r' && i + 1 < size && p[i + 1] == u'\n')
                ++i;
        }
        ++i;
    }
    if (!field.empty() || !record.isEmpty())
        endRecord();

    if (records.isEmpty())
        throw AppError::csvHasNoRows();

    Parsed parsed;
    parsed.delimiter = QChar(delimiter);
    parsed.headers.reserve(records.front().size());
    for (const QString& cell : records.front())
        parsed.headers.append(FoldedText::trimmedSpacesAndTabs(cell));
    parsed.rows.reserve(records.size() - 1);
    for (qsizetype r = 1; r < records.size(); ++r) {
        if (!isBlankRow(records[r]))
            parsed.rows.append(std::move(records[r]));
    }
    if (parsed.rows.isEmpty())
        throw AppError::csvHasNoRows();
    return parsed;
}

std::optional<qsizetype> headerIndex(const Column& column, const QHash<QString, qsizetype>& headerForms)
{
    const auto byName = headerForms.constFind(FoldedText::foldedForm(column.localizedName()));
    if (byName != headerForms.cend())
        return byName.value();
    const auto byKey = headerForms.constFind(FoldedText::foldedForm(column.key));
    if (byKey != headerForms.cend())
        return byKey.value();
    return std::nullopt;
}

ColumnIndexes columnIndexes(const QStringList& headers)
{
    QHash<QString, qsizetype> headerForms;
    for (qsizetype i = 0; i < headers.size(); ++i)
        headerForms.insert(FoldedText::foldedForm(headers[i]), i); // a later cell replaces an earlier one

    ColumnIndexes indexes;
    for (const Column& column : columns()) {
        const std::optional<qsizetype> position = headerIndex(column, headerForms);
        if (position)
            indexes.insert(column.key, *position);
        else if (column.isRequired)
            throw AppError::csvMissingColumn(column.localizedName());
    }
    return indexes;
}

QString cell(const QString& key, const QStringList& row, const ColumnIndexes& indexes)
{
    const auto found = indexes.constFind(key);
    if (found == indexes.cend() || found.value() >= row.size())
        return QString();
    return FoldedText::trimmedWhiteSpace(row[found.value()]);
}

std::optional<double> decimal(const QString& text)
{
    std::string kept;
    kept.reserve(size_t(text.size()));
    bool other = false; // a numeric character that is not an ASCII digit
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (c == u',' || c == u'.') {
            kept.push_back('.');
        } else if (c == u'-' || (c >= u'0' && c <= u'9')) {
            kept.push_back(char(c));
        } else if (c >= 0x80 && u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
            other = true; // kept, so the remainder is no plain number
        }
    }
    if (other || kept.empty())
        return std::nullopt;

    // An optional minus, then digits with at most one point among them (".5" and "5." count).
    size_t pos = kept[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; pos < kept.size(); ++pos) {
        if (kept[pos] == '.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (kept[pos] >= '0' && kept[pos] <= '9') {
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    const std::optional<double> value = CNumber::parse(kept);
    // A few hundred digits overflow to infinity, which no amount may hold.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace CSVImportService
