// Formatting: amounts, numbers, byte counts and dates written the way the user's locale writes them (ICU).
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Texts come from ICU with CLDR data, so they carry the locale's own spaces: in French the group
// separator is U+202F (narrow no-break space), the space before a currency symbol or a unit is
// U+00A0 or U+202F as CLDR says ("1 234,50 $US" is 1 U+202F 234,50 U+00A0 $US; "21 Mo" has U+202F;
// "75 %" has U+00A0). Compare with those code points, not with ordinary spaces.
//
// Formatters are cached per thread (building one is costly); every function may be called from
// any thread.
namespace Formatting
{

// An amount in the given ISO 4217 currency ("EUR", "USD", any three-letter code ICU accepts).
// A code ICU refuses gives the number with two decimals followed by a space and the code.
QString currency(double amount, const QString& isoCode, const QLocale& locale = QLocale());
// A number with grouping and between minFractionDigits and maxFractionDigits decimals.
QString number(double value, int minFractionDigits, int maxFractionDigits, const QLocale& locale = QLocale());
// An integer with the locale's grouping ("1 234").
QString integer(qint64 value, const QLocale& locale = QLocale());
// A fraction as a percentage: 0.75 → "75 %" (no decimals unless asked).
QString percent(double fraction, const QLocale& locale = QLocale(), int maxFractionDigits = 0);
// The short compact form: 1 234 567 → "1,2 M".
QString compactNumber(double value, const QLocale& locale = QLocale());

// A byte count in the file style: decimal units (1 kB = 1000 bytes), the unit chosen so the number
// stays under 1000, no decimals up to kilobytes, one for megabytes, two from gigabytes on (trailing
// zeros dropped), bytes spelled in full ("999 octets") and zero spelled out with the kilobyte unit
// ("Zéro ko", "Zero kB"). 20 971 520 bytes in French: "21 Mo".
QString byteCountFile(qint64 bytes, const QLocale& locale = QLocale());

// Dates in the locale's styles, as seen in the given zone. Examples for 23 December 2026, 04:26 in French.
// "23/12/2026" (ICU short style; two-digit year in American English)
QString shortDate(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "23/12/2026", "12/23/2026": day, month and four-digit year
QString numericDate(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "23 déc. 2026" (the abbreviated style)
QString mediumDate(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "23 décembre 2026"
QString longDate(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "04:26" (the shortened time style)
QString shortTime(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "23 déc. 2026, 04:26"
QString mediumDateTime(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());
// "23 décembre 2026 à 04:26"
QString longDateTime(
    const QDateTime& instant, const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());

// The ISO 4217 code of the locale's currency ("EUR" for fr_FR), or empty when it has none
// (the C locale, a language without a territory ICU can place).
QString localeCurrencyCode(const QLocale& locale = QLocale());

} // namespace Formatting
