// DecimalInput: parsing and formatting of amounts.
#include "store/DecimalInput.h"

#include <QTextBoundaryFinder>

#include <charconv>
#include <unicode/uchar.h>

namespace
{

char32_t firstCodePoint(const QString& grapheme)
{
    return char32_t(grapheme.at(0).isHighSurrogate() && grapheme.size() > 1
            ? QChar::surrogateToUcs4(grapheme.at(0), grapheme.at(1))
            : grapheme.at(0).unicode());
}

bool hasNumericValue(char32_t codePoint)
{
    return u_getIntPropertyValue(UChar32(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhiteSpace(char32_t codePoint)
{
    return u_hasBinaryProperty(UChar32(codePoint), UCHAR_WHITE_SPACE);
}

bool isAllCurrencySymbols(const QString& grapheme)
{
    for (const char32_t codePoint : grapheme.toUcs4()) {
        if (u_charType(UChar32(codePoint)) != U_CURRENCY_SYMBOL)
            return false;
    }
    return true;
}

// Keeps numeric characters, commas, points and minus signs; drops white space, apostrophes and
// currency signs; anything else means the text is no amount.
std::optional<QString> filtered(const QString& text)
{
    static const QString apostrophe = QStringLiteral("'");
    static const QString rightQuote = QStringLiteral("\u2019");
    QString kept;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QString grapheme = text.mid(start, end - start);
        start = end;
        const char32_t first = firstCodePoint(grapheme);
        if (hasNumericValue(first) || grapheme == u"," || grapheme == u"." || grapheme == u"-")
            kept += grapheme;
        else if (isWhiteSpace(first) || grapheme == apostrophe || grapheme == rightQuote
            || isAllCurrencySymbols(grapheme))
            continue;
        else
            return std::nullopt;
    }
    return kept;
}

} // namespace

namespace DecimalInput
{

std::optional<double> parse(const QString& text, const QLocale& locale)
{
    const std::optional<QString> digits = filtered(text);
    if (!digits)
        return std::nullopt;
    QString normalized = *digits;

    bool hasNumeric = false;
    for (const char32_t codePoint : normalized.toUcs4())
        hasNumeric = hasNumeric || hasNumericValue(codePoint);
    if (!hasNumeric)
        return std::nullopt;
    if (normalized.lastIndexOf(QLatin1Char('-')) > 0)
        return std::nullopt;

    const qsizetype commas = normalized.count(QLatin1Char(','));
    const qsizetype points = normalized.count(QLatin1Char('.'));
    if (commas > 0 && points > 0) {
        // The separator that comes last is the decimal one.
        const bool pointIsDecimal = normalized.lastIndexOf(QLatin1Char('.')) > normalized.lastIndexOf(QLatin1Char(','));
        const QChar decimal = pointIsDecimal ? QLatin1Char('.') : QLatin1Char(',');
        const QChar grouping = pointIsDecimal ? QLatin1Char(',') : QLatin1Char('.');
        normalized.remove(grouping);
        normalized.replace(decimal, QLatin1Char('.'));
    } else if (commas + points >= 2) {
        normalized.remove(QLatin1Char(','));
        normalized.remove(QLatin1Char('.'));
    } else if (commas + points == 1) {
        // A lone separator is grouping only as the locale writes it and before exactly three digits:
        // "1,234" is 1234 in English but 1.234 in French.
        const QChar separator = commas == 1 ? QLatin1Char(',') : QLatin1Char('.');
        const qsizetype at = normalized.indexOf(separator);
        // What follows the separator is plain ASCII whenever the text can be an amount at all, so
        // counting UTF-16 units gives the same verdict as counting characters.
        const bool grouping = locale.groupSeparator() == QString(separator) && normalized.size() - at - 1 == 3;
        if (grouping)
            normalized.remove(at, 1);
        else
            normalized[at] = QLatin1Char('.');
    }

    // The C conversion, whatever the process locale: point as decimal separator, ASCII digits only.
    // A value beyond the range of double is refused rather than read as infinity or zero.
    const QByteArray ascii = normalized.toUtf8();
    if (ascii.isEmpty())
        return std::nullopt;
    double value = 0;
    const char* const end = ascii.constData() + ascii.size();
    const auto [consumed, error] = std::from_chars(ascii.constData(), end, value);
    if (error != std::errc() || consumed != end)
        return std::nullopt;
    return value;
}

QString format(std::optional<double> amount, const QLocale& locale)
{
    if (!amount)
        return QString();
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = plain.toString(*amount, 'f', 2);
    const QString decimalPoint = plain.decimalPoint();
    const QString zero = plain.zeroDigit();
    if (text.contains(decimalPoint)) {
        while (text.endsWith(zero))
            text.chop(zero.size());
        if (text.endsWith(decimalPoint))
            text.chop(decimalPoint.size());
    }
    return text;
}

} // namespace DecimalInput
