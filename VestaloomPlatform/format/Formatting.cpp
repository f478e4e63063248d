// Formatting: amounts, numbers, byte counts and dates written the way the user's locale writes them (ICU).
#include "format/Formatting.h"

#include "i18n/IcuLocale.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numberformatter.h>
#include <unicode/rbnf.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>
#include <unicode/utf16.h>

namespace Formatting
{
namespace
{

using icu::number::LocalizedNumberFormatter;
using icu::number::NumberFormatter;
using icu::number::Precision;

// Counts the entries of one cache in one thread; numbers and dates each have their own cache.
constexpr int kCacheLimit = 64;

// Both libraries hold UTF-16, so the units are taken over unconverted. The QString is a copy and
// outlives the ICU text.
QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// Formatters by a key naming their settings and locale, per thread: ICU formatters are not meant
// to be shared between threads, and building one costs far more than using it.
template <typename T> T& cached(QHash<QString, T>& cache, const QString& key, const auto& make)
{
    auto found = cache.find(key);
    if (found == cache.end()) {
        // A full cache is emptied at once: with 64 entries held, the next new key leaves just one.
        // Clearing or inserting can invalidate references handed out earlier, so use the returned
        // formatter before asking the same cache for another.
        if (cache.size() >= kCacheLimit)
            cache.clear();
        found = cache.insert(key, make());
    }
    return found.value();
}

// Built from the ICU identifier, so Qt locales that map to the same ICU locale share their
// formatters.
QString localeKey(const QLocale& locale)
{
    return QString::fromLatin1(IcuLocale::name(locale));
}

// Finds or builds the formatter for a kind and a locale, under a key such as "number|2|2|fr_FR".
// make runs only when the key is new, so kind must spell out every setting make captures; a
// setting left out would hand back a formatter built with another value.
LocalizedNumberFormatter& numberFormatter(
    const QString& kind, const QLocale& locale, const std::function<LocalizedNumberFormatter(const icu::Locale&)>& make)
{
    thread_local QHash<QString, LocalizedNumberFormatter> cache;
    return cached(cache, kind + u'|' + localeKey(locale), [&] { return make(IcuLocale::from(locale)); });
}

// One status serves both steps, as ICU does nothing once it holds an error. On failure the text
// loses the locale's style and keeps six significant digits: 1234567 gives "1.23457e+06".
QString formatted(const LocalizedNumberFormatter& formatter, double value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : QString::number(value);
}

// Kept apart from the double version because a double cannot hold every integer above 2^53
// exactly.
QString formatted(const LocalizedNumberFormatter& formatter, qint64 value)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatInt(value, status).toString(status);
    return U_SUCCESS(status) ? fromIcu(text) : QString::number(value);
}

// The caller's zone as an ICU zone, or the system's when the given one is invalid. The instant
// matters only for the fixed-offset fallback: "UTC+01" gives 3600 seconds, hence 3,600,000
// milliseconds for ICU.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& instant)
{
    const QTimeZone effective = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    const QString id = QString::fromLatin1(effective.id());
    std::unique_ptr<icu::TimeZone> result(icu::TimeZone::createTimeZone(toIcu(id)));
    // ICU answers an identifier it does not know with its "unknown" zone, not with null. That zone
    // behaves like GMT, so without the comparison an offset zone would show the wrong hour.
    if (result && *result != icu::TimeZone::getUnknown())
        return result;
    // Offset zones ("UTC+01") are not in ICU's database; their offset never changes.
    return std::make_unique<icu::SimpleTimeZone>(effective.offsetFromUtc(instant) * 1000, toIcu(id));
}

enum class DateKind { Short, Numeric, Medium, Long, Time, MediumDateTime, LongDateTime };

// A new formatter of the given kind, still in ICU's default time zone; formatDate() sets the
// wanted one. The result can be null, which the caller has to check.
std::unique_ptr<icu::DateFormat> makeDateFormat(DateKind kind, const icu::Locale& locale)
{
    using icu::DateFormat;
    switch (kind) {
    case DateKind::Short:
        return std::unique_ptr<DateFormat>(DateFormat::createDateInstance(DateFormat::kShort, locale));
    case DateKind::Medium:
        return std::unique_ptr<DateFormat>(DateFormat::createDateInstance(DateFormat::kMedium, locale));
    case DateKind::Long:
        return std::unique_ptr<DateFormat>(DateFormat::createDateInstance(DateFormat::kLong, locale));
    case DateKind::Time:
        return std::unique_ptr<DateFormat>(DateFormat::createTimeInstance(DateFormat::kShort, locale));
    case DateKind::MediumDateTime:
        return std::unique_ptr<DateFormat>(
            DateFormat::createDateTimeInstance(DateFormat::kMedium, DateFormat::kShort, locale));
    case DateKind::LongDateTime:
        return std::unique_ptr<DateFormat>(
            DateFormat::createDateTimeInstance(DateFormat::kLong, DateFormat::kShort, locale));
    case DateKind::Numeric: {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status))
            return std::unique_ptr<DateFormat>(DateFormat::createDateInstance(DateFormat::kShort, locale));
        // The skeleton names only the fields wanted; ICU returns them in the locale's order and
        // with its separators. A single "y" asks for the whole year, where the short style may cut
        // it to two digits.
        const icu::UnicodeString pattern = generator->getBestPattern(u"yMd", status);
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        // Covers the pattern search too: its error stays in status, and the constructor passes it
        // on.
        if (U_FAILURE(status))
            return std::unique_ptr<DateFormat>(DateFormat::createDateInstance(DateFormat::kShort, locale));
        return format;
    }
    }
    return {};
}

// Shared path of the date functions: an invalid instant gives an empty text, otherwise the
// thread's formatter for this kind, locale and zone writes it.
QString formatDate(DateKind kind, const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    if (!instant.isValid())
        return {};
    thread_local QHash<QString, std::shared_ptr<icu::DateFormat>> cache;
    // The zone is set inside the cached formatter, so it belongs in the key. The instant does not:
    // a named zone works out its offset, summer time included, for each date formatted.
    const QString key = QString::number(int(kind)) + u'|' + localeKey(locale) + u'|' + QString::fromLatin1(zone.id());
    std::shared_ptr<icu::DateFormat>& format = cached(cache, key, [&] {
        std::shared_ptr<icu::DateFormat> made(makeDateFormat(kind, IcuLocale::from(locale)));
        // The formatter takes ownership of the zone, hence the release().
        if (made)
            made->adoptTimeZone(icuZone(zone, instant).release());
        return made;
    });
    // A formatter that could not be made is cached as null, so later calls with the same key come
    // straight here.
    if (!format)
        return instant.toTimeZone(zone).toString(Qt::ISODate);
    icu::UnicodeString text;
    format->format(UDate(instant.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

// Works on the whole first code point, which may take two UTF-16 units, so a surrogate pair is not
// split. "zéro" becomes "Zéro".
icu::UnicodeString capitalizedFirst(const icu::UnicodeString& text)
{
    if (text.isEmpty())
        return text;
    const UChar32 first = text.char32At(0);
    icu::UnicodeString result;
    result.append(u_totitle(first));
    result.append(text, U16_LENGTH(first), text.length() - U16_LENGTH(first));
    return result;
}

// "Zéro ko": zero spelled out, capitalised, in place of the digit of a zero-kilobyte text.
QString zeroBytes(const QLocale& locale)
{
    // The ordinary text, "0 ko" in French, supplies the unit, its spacing and its place; it is
    // also the answer when the word cannot be used.
    const QString withDigit = formatted(numberFormatter(QStringLiteral("zero-kilobytes"), locale,
                                            [](const icu::Locale& l) {
                                                return NumberFormatter::withLocale(l)
                                                    .unit(icu::MeasureUnit::getKilobyte())
                                                    .unitWidth(UNUM_UNIT_WIDTH_SHORT);
                                            }),
        0.0);
    // Zero as this locale writes it, since its digit need not be "0"; this is what gets searched
    // for in the text above.
    const QString digit = formatted(numberFormatter(QStringLiteral("zero-digit"), locale,
                                        [](const icu::Locale& l) { return NumberFormatter::withLocale(l); }),
        0.0);
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat spellout(icu::URBNF_SPELLOUT, IcuLocale::from(locale), status);
    icu::UnicodeString word;
    spellout.format(int32_t(0), word);
    const qsizetype at = withDigit.indexOf(digit);
    // The spell-out status is checked only here, after use; a failure, an empty word or a digit
    // not found keeps the plain form.
    if (U_FAILURE(status) || word.isEmpty() || at < 0)
        return withDigit;
    QString result = withDigit;
    result.replace(at, digit.size(), fromIcu(capitalizedFirst(word)));
    return result;
}

} // namespace

QString currency(double amount, const QString& isoCode, const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(toIcu(isoCode).getTerminatedBuffer(), status);
    // The length is tested as well as ICU's status: "EURO" is written as the number and the code,
    // "12,50 EURO" in French, and an empty code leaves the number alone.
    if (isoCode.size() != 3 || U_FAILURE(status)) {
        const QString amountText = number(amount, 2, 2, locale);
        return isoCode.isEmpty() ? amountText : amountText + u' ' + isoCode;
    }
    // No precision is set, so ICU applies the currency's own: two decimals for EUR, none for JPY.
    auto& formatter = numberFormatter(QStringLiteral("currency|") + isoCode, locale,
        [&](const icu::Locale& l) { return NumberFormatter::withLocale(l).unit(unit); });
    return formatted(formatter, amount);
}

QString number(double value, int minFractionDigits, int maxFractionDigits, const QLocale& locale)
{
    const int minimum = std::clamp(minFractionDigits, 0, 15);
    // The lower bound is the minimum already clamped, so a maximum below it is raised: 4 and 2
    // become 4 and 4. ICU rounds halves to even by default: 0.125 with two decimals gives 0.12.
    const int maximum = std::clamp(maxFractionDigits, minimum, 15);
    auto& formatter
        = numberFormatter(QStringLiteral("number|%1|%2").arg(minimum).arg(maximum), locale, [&](const icu::Locale& l) {
              return NumberFormatter::withLocale(l).precision(Precision::minMaxFraction(minimum, maximum));
          });
    return formatted(formatter, value);
}

QString integer(qint64 value, const QLocale& locale)
{
    auto& formatter = numberFormatter(QStringLiteral("integer"), locale,
        [](const icu::Locale& l) { return NumberFormatter::withLocale(l).precision(Precision::integer()); });
    return formatted(formatter, value);
}

// The percent unit only adds the sign; the scale by 10^2 turns 0.756 into 75.6, which is written
// as 76 without decimals.
QString percent(double fraction, const QLocale& locale, int maxFractionDigits)
{
    const int maximum = std::clamp(maxFractionDigits, 0, 15);
    auto& formatter = numberFormatter(QStringLiteral("percent|%1").arg(maximum), locale, [&](const icu::Locale& l) {
        return NumberFormatter::withLocale(l)
            .unit(icu::NoUnit::percent())
            .scale(icu::number::Scale::powerOfTen(2))
            .precision(Precision::maxFraction(maximum));
    });
    return formatted(formatter, fraction);
}

// Without a set precision ICU keeps two significant digits for small leading parts and no decimals
// beyond: 1 234 567 gives "1,2 M", 12 345 678 gives "12 M".
QString compactNumber(double value, const QLocale& locale)
{
    auto& formatter = numberFormatter(QStringLiteral("compact"), locale, [](const icu::Locale& l) {
        return NumberFormatter::withLocale(l).notation(icu::number::Notation::compactShort());
    });
    return formatted(formatter, value);
}

QString byteCountFile(qint64 bytes, const QLocale& locale)
{
    if (bytes == 0)
        return zeroBytes(locale);

    static const icu::MeasureUnit units[] = {
        icu::MeasureUnit::getByte(),
        icu::MeasureUnit::getKilobyte(),
        icu::MeasureUnit::getMegabyte(),
        icu::MeasureUnit::getGigabyte(),
        icu::MeasureUnit::getTerabyte(),
        icu::MeasureUnit::getPetabyte(),
    };
    constexpr int lastUnit = int(std::size(units)) - 1;
    // Decimals by index in units: none for bytes and kilobytes, one for megabytes, two above.
    const auto digitsFor = [](int unit) { return unit <= 1 ? 0 : (unit == 2 ? 1 : 2); };
    const auto rounded = [](double value, int digits) {
        const double scale = std::pow(10.0, digits);
        return std::round(value * scale) / scale;
    };

    // Converted before abs(), because the lowest qint64 has no positive counterpart in its own
    // type.
    double value = std::abs(double(bytes));
    int unit = 0;
    // 20 971 520 goes to 20 971.52, then 20.97152 at index 2, and one decimal makes it 21. The
    // loop stops at petabytes, so there alone the value may reach 1000 or more.
    while (unit < lastUnit && value >= 1000.0) {
        value /= 1000.0;
        ++unit;
    }
    // 999 999 bytes round to 1000 kB: the next unit reads better.
    if (unit < lastUnit && rounded(value, digitsFor(unit)) >= 1000.0) {
        // 999.999 kB becomes 0.999999 MB, which one decimal rounds to 1.
        value /= 1000.0;
        ++unit;
    }
    const int digits = digitsFor(unit);
    // The unit alone is enough in the key, since decimals and width follow from it.
    auto& formatter = numberFormatter(QStringLiteral("bytes|%1").arg(unit), locale, [&](const icu::Locale& l) {
        return NumberFormatter::withLocale(l)
            .unit(units[unit])
            .unitWidth(unit == 0 ? UNUM_UNIT_WIDTH_FULL_NAME : UNUM_UNIT_WIDTH_SHORT)
            .precision(Precision::maxFraction(digits));
    });
    // The sign was set aside to choose the unit and returns here: -1500 bytes is written as -2 kB.
    return formatted(formatter, bytes < 0 ? -value : value);
}

QString shortDate(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::Short, instant, zone, locale);
}

QString numericDate(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::Numeric, instant, zone, locale);
}

QString mediumDate(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::Medium, instant, zone, locale);
}

QString longDate(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::Long, instant, zone, locale);
}

QString shortTime(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::Time, instant, zone, locale);
}

QString mediumDateTime(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::MediumDateTime, instant, zone, locale);
}

QString longDateTime(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale)
{
    return formatDate(DateKind::LongDateTime, instant, zone, locale);
}

QString localeCurrencyCode(const QLocale& locale)
{
    // Tested first because the C locale maps to en_US_POSIX, for which ICU would answer with the
    // US dollar.
    if (locale.language() == QLocale::C)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Three letters and the terminating zero.
    UChar code[4] = {};
    const int32_t length = ucurr_forLocale(IcuLocale::name(locale).constData(), code, 4, &status);
    if (U_FAILURE(status) || length != 3)
        return {};
    return QString(reinterpret_cast<const QChar*>(code), length);
}

} // namespace Formatting
