// The receipt parser, case by case, with ICU's regular expressions.
#include "integrations/ReceiptSuggestions.h"

#include "calendar/Calendar.h"
#include "support/ModelPrinting.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{
const Calendar paris { QTimeZone("Europe/Paris") };

QDateTime day(int y, int m, int d)
{
    // Dereferenced without a check: callers must pass numbers for which makeDate() gives a date.
    return *paris.makeDate(y, m, d);
}

// `text` is UTF-8, and an empty `expected` means that parsing must find no amount.
struct AmountCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
};

class ReceiptAmounts : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(ReceiptAmounts, AfterATotalLabel)
{
    const AmountCase& c = GetParam();
    EXPECT_EQ(ReceiptSuggestions::parse(QString::fromUtf8(c.text), paris).amount, c.expected);
}

// What follows a separator decides its meaning. In "1.234" three digits follow the only full stop,
// so it groups and gives 1234; in "1,234.5" one digit follows the last separator, so that one is
// decimal and the comma groups. The first labelled amount wins, even a subtotal, and a number too
// far from its label is ignored. The lambda names each test after its row, so names must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Receipt, ReceiptAmounts,
    ::testing::Values(AmountCase { "spaceGroupingCommaDecimals", "TOTAL TTC 1 234,56 EUR", 1234.56 },
        AmountCase { "fullStopBeforeThreeDigitsGroups", "Total : 1.234", 1234.0 },
        AmountCase { "commaThousandsFullStopOneDecimal", "Montant 1,234.5", 1234.5 },
        AmountCase { "twoFullStopsGroup", "total 1.234.567", 1234567.0 },
        AmountCase { "singleDigit", "Total: 7 articles", 7.0 },
        AmountCase { "subtotalOnAnEarlierLineWins", "Sous-total 10,00\nTotal 12,00", 10.0 },
        AmountCase { "noLabel", "Merci de votre visite 12,00", std::nullopt },
        AmountCase { "labelTooFarFromTheNumber", "Total de vos achats du jour : 5", std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiptAmountText, SeparatorRules)
{
    // U+202F is the narrow no-break space, which French typography puts between thousands.
    EXPECT_EQ(ReceiptSuggestions::amountFrom(QString::fromUtf8("1\u202F234,5")), 1234.5);
    // A separator with nothing after it is dropped, and blank text gives no value instead of 0.
    EXPECT_EQ(ReceiptSuggestions::amountFrom(QStringLiteral("12,")), 12.0);
    EXPECT_EQ(ReceiptSuggestions::amountFrom(QStringLiteral(" ")), std::nullopt);
    // Four digits are too many for decimals, so the comma is dropped and the digits run together.
    EXPECT_EQ(ReceiptSuggestions::amountFrom(QStringLiteral("12,3456")), 123456.0);
}

// An empty field means that parsing must leave it unset, so a row for a date also checks that no
// length or serial number is read from the same text.
struct FieldCase {
    const char* name;
    const char* text;
    std::optional<int> months;
    std::optional<QDateTime> date;
    std::optional<QString> serial;
};

class ReceiptFields : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(ReceiptFields, LengthsDatesAndSerials)
{
    const FieldCase& c = GetParam();
    const ReceiptSuggestions s = ReceiptSuggestions::parse(QString::fromUtf8(c.text), paris);
    EXPECT_EQ(s.extensionMonths, c.months);
    EXPECT_EQ(s.purchaseDate, c.date);
    EXPECT_EQ(s.serialNumber, c.serial);
}

// Lengths come out in months, so 2 years give 24, and must stand on the line of their keyword.
// Dates are read day first, and out-of-range parts roll over: month 13 of 2024 is January 2025,
// and day 0 of March 2024 is 29 February, the year being a leap year. A serial number mixes
// capitals with digits, which is why the word "SN" is passed over for AB12CD34, and it must start
// near its label.
INSTANTIATE_TEST_SUITE_P(Receipt, ReceiptFields,
    ::testing::Values(FieldCase { "garantieTwoYears", "Garantie 2 ans", 24, {}, {} },
        FieldCase { "extensionThreeYears", "Extension 3 years included", 36, {}, {} },
        FieldCase { "warrantySixMonths", "Warranty: 6 months", 6, {}, {} },
        FieldCase { "lengthOnTheNextLine", "Garantie\n2 ans", {}, {}, {} },
        FieldCase { "twoDigitYear", "Le 05/03/24", {}, day(2024, 3, 5), {} },
        FieldCase { "fullStopsFourDigitYear", "31.12.2025", {}, day(2025, 12, 31), {} },
        FieldCase { "yearNotTwentySomething", "12/05/1999", {}, {}, {} },
        FieldCase { "mixedSeparators", "le 7/03.2025 à 10h", {}, day(2025, 3, 7), {} },
        FieldCase { "monthThirteenRollsOver", "31/13/2024", {}, day(2025, 1, 31), {} },
        FieldCase { "dayZeroIsTheDayBefore", "00/03/2024", {}, day(2024, 2, 29), {} },
        FieldCase { "afterNumeroDeSerie", "N° de série : XK12345B", {}, {}, QStringLiteral("XK12345B") },
        FieldCase { "lowerCaseRefused", "S/N: ab12345cd", {}, {}, {} },
        FieldCase { "digitsOnlyRefused", "Serial 12345678", {}, {}, {} },
        FieldCase { "hyphenatedTakenWhole", "Numéro de série: AB-1234-CD", {}, {}, QStringLiteral("AB-1234-CD") },
        FieldCase { "secondTokenWhenFirstIsWord", "Serial number: SN AB12CD34", {}, {}, QStringLiteral("AB12CD34") },
        FieldCase { "beyondEightyCharacters",
            "S/N                                                                                    ZZ99887766", {}, {},
            {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiptParse, VendorIsTheFirstNameLikeLine)
{
    // The blank line and the two-letter "AB" are passed over, so the third line is the first that
    // qualifies.
    const ReceiptSuggestions s
        = ReceiptSuggestions::parse(QStringLiteral("   \nAB\nBoulanger Paris Nord\nTotal 3"), paris);
    EXPECT_EQ(s.vendor, QStringLiteral("Boulanger Paris Nord"));
    // Counted as user-perceived characters: "é" decomposed is one.
    const ReceiptSuggestions accented = ReceiptSuggestions::parse(QString::fromUtf8("e\u0301e\u0301\n123\n"), paris);
    // The first line holds four code points but two characters, so it is as short as "AB" above;
    // "123" has no letter. Counting code points would wrongly take the accented line.
    EXPECT_EQ(accented.vendor, std::nullopt);
}

TEST(ReceiptParse, EmptyTextGivesNothing)
{
    const ReceiptSuggestions s = ReceiptSuggestions::parse(QString(), paris);
    // Each operand tests whether an optional is set, not its value, so an amount of 0 would fail
    // here too.
    EXPECT_FALSE(s.purchaseDate || s.amount || s.serialNumber || s.vendor || s.extensionMonths || s.categorySymbol);
    EXPECT_FALSE(s.mentionsWarranty);
    EXPECT_TRUE(ReceiptSuggestions::parse(QStringLiteral("EXTENSION de GARANTIE"), paris).mentionsWarranty);
}

TEST(ReceiptParse, CategoriesByKeywordScoreWithoutTies)
{
    EXPECT_EQ(ReceiptSuggestions::categorySymbolIn(QStringLiteral("Ordinateur portable 15 pouces")),
        QStringLiteral("desktopcomputer"));
    // Two categories score the same here, and a tie gives no category instead of an arbitrary one.
    EXPECT_EQ(ReceiptSuggestions::categorySymbolIn(QStringLiteral("OLED four")), std::nullopt);
    // Composed and decomposed accents are the same keyword.
    EXPECT_EQ(ReceiptSuggestions::categorySymbolIn(QString::fromUtf8("te\u0301le\u0301viseur")), QStringLiteral("tv"));
    EXPECT_EQ(ReceiptSuggestions::categorySymbolIn(QStringLiteral("Facture")), std::nullopt);
}

TEST(ReceiptParse, KnownNamesAsWholeWords)
{
    // Both names occur as whole words, and the longer wins although it comes second in the list.
    // Case is ignored.
    EXPECT_EQ(ReceiptSuggestions::matchingName(QStringLiteral("Vendu par SAMSUNG ELECTRONICS France"),
                  { QStringLiteral("Samsung"), QStringLiteral("Samsung Electronics") }),
        QStringLiteral("Samsung Electronics"));
    // "Bosch" is followed by a further letter, so it is only part of a word.
    EXPECT_EQ(
        ReceiptSuggestions::matchingName(QStringLiteral("Boschmann GmbH"), { QStringLiteral("Bosch") }), std::nullopt);
    // Only the first occurrence is examined.
    EXPECT_EQ(ReceiptSuggestions::matchingName(QStringLiteral("Applewood, Apple"), { QStringLiteral("Apple") }),
        std::nullopt);
    // An empty name is skipped, not matched everywhere. "SONY" beats "lg" by length and is
    // returned as the list spells it, not as the text does.
    EXPECT_EQ(ReceiptSuggestions::matchingName(
                  QStringLiteral("LG et Sony"), { QString(), QStringLiteral("lg"), QStringLiteral("SONY") }),
        QStringLiteral("SONY"));
    EXPECT_EQ(
        ReceiptSuggestions::matchingName(QStringLiteral("AB et CD"), { QStringLiteral("ab"), QStringLiteral("CD") }),
        QStringLiteral("ab")); // equal lengths: the first of the list
}

TEST(ReceiptParse, GroupsOfTheFirstMatch)
{
    // Index 0 is the whole match. Group 1 took no part and gives an empty string, so the groups
    // after it keep their index.
    EXPECT_EQ(ReceiptSuggestions::firstMatchGroups(QStringLiteral("(a)|(b)"), QStringLiteral("xb")),
        (QStringList { "b", "", "b" }));
    // A pattern that does not compile gives no value and raises nothing.
    EXPECT_EQ(
        ReceiptSuggestions::firstMatchGroups(QStringLiteral("(unclosed"), QStringLiteral("unclosed")), std::nullopt);
    // Hyphens, apostrophes and spaces all end a word, while accented letters and digits belong to
    // it.
    EXPECT_EQ(ReceiptSuggestions::words(QStringLiteral("micro-ondes l'été 2024")),
        (QStringList { "micro", "ondes", "l", "été", "2024" }));
}
} // namespace
