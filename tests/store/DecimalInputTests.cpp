// Tests of DecimalInput: the shapes of amounts accepted and refused, and the formatter's round trip.
#include "store/DecimalInput.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Checks that DecimalInput::parse turns typed amounts into doubles or refuses them, and that
// DecimalInput::format writes amounts that parse reads back unchanged. Tables of text, locale and
// expected result drive the parsing tests, with an empty optional standing for a refusal. The
// locale matters mainly for a lone comma or point, which may group thousands or start the
// fraction. One test changes the process-wide C locale and restores it, and the last sends a large
// range of cents through format and then parse.
const QLocale french(QLocale::French, QLocale::France);
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
// Groups thousands with an apostrophe, so neither comma nor point is its grouping sign and "1,234"
// reads as 1.234.
const QLocale swissGerman(QLocale::German, QLocale::Switzerland);

struct ParseCase {
    const char* name;
    QString text;
    QLocale locale;
    std::optional<double> expected;
};

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(DecimalInput, ParseAcceptsTheUsualShapesOfAnAmount)
{
    // A lone separator groups thousands only when it is the locale's grouping sign and exactly
    // three digits follow: "1,234" is 1234 in English but 1.234 in French, and "1,2345" is 1.2345
    // in both. When both signs occur, the later one is the decimal sign, so "1.234,5" gives
    // 1234.5. A repeated sign groups thousands whatever the locale.
    const std::vector<ParseCase> cases = {
        { "space as thousands separator", u("1 234,56"), french, 1234.56 },
        { "narrow no-break space as thousands separator", u("1\u202F234,56"), french, 1234.56 },
        { "no-break space as thousands separator", u("1\u00A0234,56"), french, 1234.56 },
        { "tab and line break are white space", u("\t1 234,56\n"), french, 1234.56 },
        { "euro sign after", u("12,50 €"), french, 12.5 },
        { "euro sign before", u("€ 12"), french, 12 },
        { "dollar sign glued", u("$12.5"), english, 12.5 },
        { "lone comma before three digits, French", u("1,234"), french, 1.234 },
        { "lone comma before three digits, English", u("1,234"), english, 1234 },
        { "lone comma before four digits, French", u("1,2345"), french, 1.2345 },
        { "lone comma before four digits, English", u("1,2345"), english, 1.2345 },
        { "lone comma before two digits, English", u("1,23"), english, 1.23 },
        { "lone point before three digits, French", u("1.234"), french, 1.234 },
        { "lone point before three digits, German", u("1.234"), german, 1234 },
        { "lone point before three digits, English", u("1.234"), english, 1.234 },
        { "lone comma in a locale grouping with apostrophes", u("1,234"), swissGerman, 1.234 },
        { "point then comma", u("1.234,5"), french, 1234.5 },
        { "comma then point", u("1,234.5"), french, 1234.5 },
        { "repeated points, French", u("1.000.000"), french, 1'000'000 },
        { "repeated points, English", u("1.000.000"), english, 1'000'000 },
        { "repeated commas, French", u("1,000,000"), french, 1'000'000 },
        { "repeated commas, German", u("1,000,000"), german, 1'000'000 },
        { "apostrophe as thousands separator", u("1'234.50"), french, 1234.5 },
        { "right quotation mark as thousands separator", u("1’234.50"), french, 1234.5 },
        { "leading minus", u("-3,5"), french, -3.5 },
        { "minus before a currency sign", u("-€3"), french, -3 },
        { "leading comma", u(",5"), french, 0.5 },
        { "trailing comma", u("5,"), french, 5 },
        { "whole number", u("42"), english, 42 },
        { "other currency sign", u("₿ 0,5"), french, 0.5 },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is exact, with no tolerance, so parse must yield the same double as the
        // compiler does for the literal.
        EXPECT_EQ(DecimalInput::parse(c.text, c.locale), c.expected) << c.text.toStdString();
    }
}

TEST(DecimalInput, ParseRefusesWhatIsNoAmount)
{
    // Digits must be ASCII, so other Unicode digits and fractions are refused, as are signs other
    // than one leading minus. The 400 nines exceed the largest double, about 1.8e308, and must
    // give nothing rather than infinity.
    const std::vector<ParseCase> cases = {
        { "minus inside", u("3-5"), french, std::nullopt },
        { "double minus", u("--3"), french, std::nullopt },
        { "plus sign", u("+5"), french, std::nullopt },
        { "currency code in letters", u("12 EUR"), french, std::nullopt },
        { "letters", u("abc"), french, std::nullopt },
        { "exponent", u("1e5"), english, std::nullopt },
        { "empty text", u(""), french, std::nullopt },
        { "white space only", u("  "), french, std::nullopt },
        { "lone comma", u(","), french, std::nullopt },
        { "lone minus", u("-"), french, std::nullopt },
        { "currency sign only", u("€"), french, std::nullopt },
        { "two points left after normalising", u("1,2.3,4"), french, std::nullopt },
        { "slash", u("1/2"), french, std::nullopt },
        { "vulgar fraction", u("½"), french, std::nullopt },
        { "Arabic-Indic digits", u("١٢"), french, std::nullopt },
        { "fullwidth digits", u("１２"), french, std::nullopt },
        { "digit with a combining accent", u("1\u0301"), french, std::nullopt },
        { "currency sign with a combining accent", u("12 €\u0301"), french, std::nullopt },
        { "zero-width space", u("1\u200B234"), french, std::nullopt },
        { "too large for a double", QString(400, QLatin1Char('9')), english, std::nullopt },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecimalInput::parse(c.text, c.locale), c.expected) << c.text.toStdString();
    }
}

TEST(DecimalInput, ParseIgnoresTheProcessNumericLocale)
{
    // The C conversion must not follow a French LC_NUMERIC, which would stop at the point.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // A failed call leaves the locale as it was, so skipping here needs no restoring.
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "the French C locale is not installed";
    const std::optional<double> parsed = DecimalInput::parse(u("1 234,56"), french);
    // Restored before the check, so the outcome cannot leave the French locale set for later
    // tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(parsed, 1234.56);
}

TEST(DecimalInput, FormatWritesAtMostTwoFractionDigitsWithoutGrouping)
{
    struct Case {
        const char* name;
        std::optional<double> amount;
        QLocale locale;
        QString expected;
    };
    // Two fraction digits are a maximum, not a fixed width: 3.14159 becomes "3,14", while 12 stays
    // "12" and 0.1 is not padded to "0.10". An absent amount gives empty text.
    const std::vector<Case> cases = {
        { "French decimal comma", 1234.5, french, u("1234,5") },
        { "English decimal point", 1234.5, english, u("1234.5") },
        { "whole amount has no fraction", 12, french, u("12") },
        { "rounded to two digits", 3.14159, french, u("3,14") },
        { "trailing zero dropped", 0.1, english, u("0.1") },
        { "millions without grouping", 1234567.891, french, u("1234567,89") },
        { "negative amount", -3.5, french, u("-3,5") },
        { "absent amount", std::nullopt, french, u("") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecimalInput::format(c.amount, c.locale), c.expected);
    }
}

// The round trip is unambiguous because format writes no grouping and at most two fraction digits,
// so a lone separator never has three digits after it.
TEST(DecimalInput, FormattedAmountsReadBackToTheSameAmount)
{
    std::vector<qint64> cents;
    // Covers every cent from 0 to 2000.00.
    for (qint64 c = 0; c <= 200'000; ++c)
        cents.push_back(c);
    // Beyond that, steps grow by half, up to a billion units: 200000, 300007, 450017 and so on.
    // Adding 7 varies the final digits, and the product stays far below the qint64 limit.
    for (qint64 c = 200'000; c <= 100'000'000'000; c = c * 3 / 2 + 7)
        cents.push_back(c);
    for (const QLocale& locale : { french, english }) {
        SCOPED_TRACE(locale.name().toStdString());
        int failures = 0;
        for (const qint64 c : cents) {
            // The cents are exact in a double, so this division gives the double nearest to the
            // decimal amount, which is also what a correct parse of its text returns. That is why
            // the check below can demand equality.
            const double amount = double(c) / 100.0;
            const QString text = DecimalInput::format(amount, locale);
            const std::optional<double> back = DecimalInput::parse(text, locale);
            // An empty optional differs from any amount, so a refused text counts as a failure
            // too. The counter rises only on a mismatch, and only the first five are reported in
            // detail, to keep the log short.
            if (back != amount && ++failures <= 5)
                ADD_FAILURE() << "amount " << amount << " written " << text.toStdString() << " read back "
                              << (back ? std::to_string(*back) : std::string("nothing"));
        }
        EXPECT_EQ(failures, 0);
    }
}
