// Tests of Formatting: currency amounts, numbers, byte counts and dates in French and American English.
#include "format/Formatting.h"

#include <gtest/gtest.h>

namespace
{

// ICU's French uses a narrow no-break space to group digits and before units, and a no-break
// space before currency symbols and the percent sign.
const QString NNBSP = QStringLiteral(u"\u202F");
// The two spaces look alike in a failure message but compare as different. An amount such as 1
// 234,50 $US needs both: the narrow one between 1 and 234, this one before the symbol.
const QString NBSP = QStringLiteral(u"\u00A0");

// Locales are passed explicitly so that the results don't depend on the machine's settings. The
// one currency case without a locale relies on the default being French.
const QLocale kFrench(QLocale::French, QLocale::France);
const QLocale kAmerican(QLocale::English, QLocale::UnitedStates);
// Paris is one hour ahead of UTC in January, the month of the dates tested here.
const QTimeZone kParisZone("Europe/Paris");

// The actual text is computed while the table is being built, so every formatter call of a test
// has run before its first comparison.
struct TextCase {
    const char* name;
    QString actual;
    QString expected;
};

// EXPECT_EQ doesn't stop the loop, so one run reports each failing case, and the trace adds its
// name to the message.
void expectAll(std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(Formatting, CurrencyAmounts)
{
    // Three outcomes depend on the code. A well-formed one, even unknown like XYZ, gets the
    // locale's currency layout. A malformed one like EU is put after the plain number with an
    // ordinary space. An empty one leaves the number alone, still with two decimals.
    expectAll({
        { "dollars in French", Formatting::currency(1234.5, QStringLiteral("USD"), kFrench),
            "1" + NNBSP + "234,50" + NBSP + "$US" },
        { "euros in French", Formatting::currency(1234.5, QStringLiteral("EUR"), kFrench),
            "1" + NNBSP + "234,50" + NBSP + QStringLiteral(u"€") },
        { "euros in American English", Formatting::currency(1234.5, QStringLiteral("EUR"), kAmerican),
            QStringLiteral(u"€1,234.50") },
        { "negative dollars", Formatting::currency(-3, QStringLiteral("USD"), kAmerican), QStringLiteral("-$3.00") },
        { "yen have no decimals", Formatting::currency(1234, QStringLiteral("JPY"), kFrench),
            "1" + NNBSP + "234" + NBSP + QStringLiteral(u"JPY") },
        { "unknown but well-formed code", Formatting::currency(1234.5, QStringLiteral("XYZ"), kFrench),
            "1" + NNBSP + "234,50" + NBSP + "XYZ" },
        { "malformed code falls back", Formatting::currency(1234.5, QStringLiteral("EU"), kFrench),
            "1" + NNBSP + "234,50 EU" },
        { "empty code falls back", Formatting::currency(1234.5, QString(), kFrench), "1" + NNBSP + "234,50" },
        { "default locale is French in the tests", Formatting::currency(10, QStringLiteral("EUR")),
            "10,00" + NBSP + QStringLiteral(u"€") },
    });
}

TEST(Formatting, NumbersAndPercentages)
{
    // The two integers given to number are the fewest and the most decimals: 1234.5 with 0 and 2
    // gives 234,5 after the group, while 2 with 2 and 2 is padded to 2.00. Percentages take a
    // fraction and round to a whole number unless decimals are asked for, so 0.756 gives 76% and
    // 0.125 with one decimal gives 12.5%.
    expectAll({
        { "up to two decimals", Formatting::number(1234.5, 0, 2, kFrench), "1" + NNBSP + "234,5" },
        { "at least two decimals", Formatting::number(2, 2, 2, kAmerican), QStringLiteral("2.00") },
        { "rounded", Formatting::number(2.675, 0, 1, kAmerican), QStringLiteral("2.7") },
        { "integer", Formatting::integer(1234567, kFrench), "1" + NNBSP + "234" + NNBSP + "567" },
        { "percentage in French", Formatting::percent(0.75, kFrench), "75" + NBSP + "%" },
        { "percentage rounds", Formatting::percent(0.756, kAmerican), QStringLiteral("76%") },
        { "percentage with a decimal", Formatting::percent(0.125, kAmerican, 1), QStringLiteral("12.5%") },
        { "compact millions", Formatting::compactNumber(1234567, kFrench), "1,2" + NBSP + "M" },
        { "compact thousands", Formatting::compactNumber(1500, kAmerican), QStringLiteral("1.5K") },
    });
}

TEST(Formatting, ByteCountsInTheFileStyle)
{
    // Units are powers of 1000, so 20,971,520 bytes are 20.97 MB, rounded to 21.0 and written 21
    // once the trailing zero is dropped. Decimals grow with the unit: none for kB, one for MB, two
    // for GB. Rounding may change the unit: 999,999 bytes would round to 1000 kB and are written
    // as 1 MB. In French, whole bytes take the wider no-break space, larger units the narrow one.
    // Zero is written as a word and counted in kB.
    expectAll({
        { "20 MiB in French", Formatting::byteCountFile(20'971'520, kFrench), "21" + NNBSP + "Mo" },
        { "20 MiB in English", Formatting::byteCountFile(20'971'520, kAmerican), QStringLiteral("21 MB") },
        { "zero spelled out", Formatting::byteCountFile(0, kFrench), QStringLiteral(u"Zéro") + NNBSP + "ko" },
        { "zero in English", Formatting::byteCountFile(0, kAmerican), QStringLiteral("Zero kB") },
        { "one byte", Formatting::byteCountFile(1, kFrench), "1" + NBSP + "octet" },
        { "bytes in full", Formatting::byteCountFile(999, kFrench), "999" + NBSP + "octets" },
        { "bytes in English", Formatting::byteCountFile(999, kAmerican), QStringLiteral("999 bytes") },
        { "kilobytes without decimals", Formatting::byteCountFile(1'500, kFrench), "2" + NNBSP + "ko" },
        { "megabytes with one decimal", Formatting::byteCountFile(1'550'000, kFrench), "1,6" + NNBSP + "Mo" },
        { "rounding up to the next unit", Formatting::byteCountFile(999'999, kFrench), "1" + NNBSP + "Mo" },
        { "gigabytes with two decimals", Formatting::byteCountFile(2'346'000'000, kFrench), "2,35" + NNBSP + "Go" },
        { "trailing zeros dropped", Formatting::byteCountFile(2'500'000'000, kFrench), "2,5" + NNBSP + "Go" },
    });
}

TEST(Formatting, DatesInTheLocalesStyles)
{
    // 5 January 2027, 14:05 in Paris
    const QDateTime instant(QDate(2027, 1, 5), QTime(14, 5), kParisZone);
    // The zone argument decides the text, not the zone stored in the instant: 14:05 in Paris is
    // 13:05 UTC and so 08:05 in New York. The day can shift too, as 23:30 UTC on the 5th is 00:30
    // on the 6th in Paris. An invalid instant must give an empty string rather than some default
    // date.
    expectAll({
        { "short", Formatting::shortDate(instant, kParisZone, kFrench), QStringLiteral("05/01/2027") },
        { "numeric", Formatting::numericDate(instant, kParisZone, kFrench), QStringLiteral("05/01/2027") },
        { "numeric in English keeps the whole year", Formatting::numericDate(instant, kParisZone, kAmerican),
            QStringLiteral("1/5/2027") },
        { "medium", Formatting::mediumDate(instant, kParisZone, kFrench), QStringLiteral("5 janv. 2027") },
        { "long", Formatting::longDate(instant, kParisZone, kFrench), QStringLiteral("5 janvier 2027") },
        { "short time", Formatting::shortTime(instant, kParisZone, kFrench), QStringLiteral("14:05") },
        { "medium with time", Formatting::mediumDateTime(instant, kParisZone, kFrench),
            QStringLiteral("5 janv. 2027, 14:05") },
        { "long with time", Formatting::longDateTime(instant, kParisZone, kFrench),
            QStringLiteral(u"5 janvier 2027 à 14:05") },
        { "medium in English", Formatting::mediumDate(instant, kParisZone, kAmerican), QStringLiteral("Jan 5, 2027") },
        { "another zone sees another time", Formatting::shortTime(instant, QTimeZone("America/New_York"), kFrench),
            QStringLiteral("08:05") },
        { "late in the evening in UTC is the next day in Paris",
            Formatting::mediumDate(QDateTime(QDate(2027, 1, 5), QTime(23, 30), QTimeZone::utc()), kParisZone, kFrench),
            QStringLiteral("6 janv. 2027") },
        { "an invalid instant gives no text", Formatting::mediumDate(QDateTime(), kParisZone, kFrench), QString() },
    });
}

TEST(Formatting, CurrencyCodeOfALocale)
{
    // The currency follows the territory and not the language: French in Switzerland gives CHF,
    // French in France EUR. The C locale belongs to no territory and gives an empty code.
    expectAll({
        { "France", Formatting::localeCurrencyCode(kFrench), QStringLiteral("EUR") },
        { "United States", Formatting::localeCurrencyCode(kAmerican), QStringLiteral("USD") },
        { "Switzerland in French", Formatting::localeCurrencyCode(QLocale(QLocale::French, QLocale::Switzerland)),
            QStringLiteral("CHF") },
        { "Japan", Formatting::localeCurrencyCode(QLocale(QLocale::Japanese, QLocale::Japan)), QStringLiteral("JPY") },
        { "C locale", Formatting::localeCurrencyCode(QLocale::c()), QString() },
    });
}

} // namespace
