// Serial numbers read from a photograph of a label: the text rules, and barcodes then printed text.
#include "records/SerialNumberScanning.h"

#include "recognition/ImageRecognition.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentRun>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <vector>

namespace
{

constexpr qsizetype minimumLength = 4;
constexpr qsizetype maximumLength = 64;

// Characters as the user sees them (extended grapheme clusters).
QStringList graphemes(const QString& text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (end > start)
            clusters.append(text.mid(start, end - start));
        start = end;
    }
    return clusters;
}

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary())
        if (end > 0)
            ++count;
    return count;
}

template <typename Predicate> QString trimmedBy(const QString& text, Predicate isTrimmed)
{
    // Every character trimmed here lies in the Basic Multilingual Plane, so code units suffice.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Space separators and the tab, but no line break.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool isSeparator(QChar c)
{
    static constexpr std::array<char16_t, 7> separators { u' ', u'\t', u':', u'=', u'-', u'\u2013', u'\u2014' };
    return std::find(separators.begin(), separators.end(), c.unicode()) != separators.end();
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool isAllowedScalar(char32_t scalar)
{
    switch (scalar) {
    case U'-':
    case U'_':
    case U'/':
    case U'.':
    case U' ':
        return true;
    default:
        return QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar);
    }
}

// A digit of any script, a numeral or a fraction: any character whose first scalar has a numeric value.
bool isNumeric(const QString& cluster)
{
    const char32_t first = cluster.at(0).isHighSurrogate() && cluster.size() > 1
        ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
        : char32_t(cluster.at(0).unicode());
    return u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

struct Label {
    QString text; // canonical (NFC) form
    qsizetype length = 0; // in user-perceived characters
};

// Labels that introduce a serial number on a device's plate, in the order they are tried:
// longest first, so "serial number" wins over "serial"; equal lengths keep this table's order.
const std::vector<Label>& labelsLongestFirst()
{
    static const std::vector<Label> labels = [] {
        const std::array<const char16_t*, 15> table { u"s/n", u"sn", u"serial no", u"serial number", u"serial",
            u"numéro de série", u"n\u00b0 de série", u"no de série", u"n de serie", u"número de serie",
            u"numero di serie", u"seriennummer", u"serien-nr", u"シリアル番号", u"序號" };
        std::vector<Label> result;
        for (const char16_t* text : table) {
            const QString label = QString::fromUtf16(text).normalized(QString::NormalizationForm_C);
            result.push_back({ label, graphemeCount(label) });
        }
        std::stable_sort(
            result.begin(), result.end(), [](const Label& a, const Label& b) { return a.length > b.length; });
        return result;
    }();
    return labels;
}

// Whether the characters open with the label, a character matching when it is canonically
// equivalent (a decomposed "é" matches the precomposed one).
bool beginsWith(const QStringList& clusters, const Label& label)
{
    if (clusters.size() < label.length)
        return false;
    const QString head = clusters.mid(0, label.length).join(QString());
    return head.normalized(QString::NormalizationForm_C) == label.text;
}

bool beginsWithAnyLabel(const QString& lowerCaseText)
{
    const QStringList clusters = graphemes(lowerCaseText);
    const auto& labels = labelsLongestFirst();
    return std::any_of(labels.begin(), labels.end(), [&](const Label& label) { return beginsWith(clusters, label); });
}

} // namespace

namespace SerialNumberScanning
{

bool isPlausible(const QString& text)
{
    const QStringList clusters = graphemes(text);
    if (clusters.size() < minimumLength || clusters.size() > maximumLength)
        return false;
    if (std::none_of(clusters.begin(), clusters.end(), isNumeric))
        return false;
    const QList<uint> scalars = text.toUcs4(); // a lone surrogate becomes U+FFFD, which is refused
    return std::all_of(scalars.begin(), scalars.end(), [](uint s) { return isAllowedScalar(char32_t(s)); });
}

std::optional<QString> clean(const QString& text)
{
    QString value = text.trimmed();
    const QStringList lowerClusters = graphemes(value.toLower());
    for (const Label& label : labelsLongestFirst()) {
        if (beginsWith(lowerClusters, label)) {
            // The label is recognised in lower case but the value keeps its own case.
            value = graphemes(value).mid(label.length).join(QString());
            break;
        }
    }
    value = trimmedBy(value, isSeparator).trimmed();
    if (!isPlausible(value))
        return std::nullopt;
    return value;
}

QStringList candidates(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i))) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.mid(start));

    QStringList labelled;
    std::vector<std::pair<QString, qsizetype>> unlabelled;
    for (const QString& line : lines) {
        const std::optional<QString> value = clean(line);
        if (!value)
            continue;
        if (beginsWithAnyLabel(trimmedBy(line, isBlank).toLower()))
            labelled.append(*value);
        else
            unlabelled.emplace_back(*value, graphemeCount(*value));
    }
    std::stable_sort(
        unlabelled.begin(), unlabelled.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    QStringList result = labelled;
    for (const auto& entry : unlabelled)
        result.append(entry.first);
    return result;
}

QStringList withoutRepeats(const QStringList& values)
{
    QStringList unique;
    QSet<QString> seen;
    for (const QString& value : values) {
        // A composed and a decomposed é are one reading; the first form seen is kept.
        const QString key = value.normalized(QString::NormalizationForm_C);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(value);
    }
    return unique;
}

QStringList read(const QByteArray& imageData)
{
    std::optional<QImage> image;
    try {
        image = ImageRecognition::decode(imageData);
    } catch (...) {
        return {};
    }
    if (!image)
        return {};

    // Each analysis may fail on its own; a failure only means fewer candidates.
    QStringList found;
    try {
        for (const QString& payload : ImageRecognition::barcodeTexts(*image))
            if (isPlausible(payload))
                found.append(payload);
    } catch (...) {
    }
    try {
        found.append(candidates(ImageRecognition::textLines(*image).join(QLatin1Char('\n'))));
    } catch (...) {
    }
    return withoutRepeats(found);
}

QFuture<QStringList> readAsync(const QByteArray& imageData)
{
    return QtConcurrent::run([imageData] { return read(imageData); });
}

} // namespace SerialNumberScanning
