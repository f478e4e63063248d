// Tests of the display currency: locale currency, dominant currency and the remembered park currency.
#include "defaults/UserDefaults.h"
#include "store/VestaloomDisplayFormatting.h"
#include "support/ModelPrinting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Checks how a display currency is chosen from a list of codes, from a locale, or from a value
// remembered in the defaults. Explicit locales are passed throughout, so the results do not depend
// on the machine's settings. France and Switzerland share a language but differ in currency, which
// shows whether a result came from the locale or from the data.
const QLocale kFrance(QLocale::French, QLocale::France);
const QLocale kSwitzerland(QLocale::French, QLocale::Switzerland);

TEST(VestaloomDisplayFormattingTests, CurrencyCodeIsTheLocalesOrEuroWithoutOne)
{
    EXPECT_EQ(VestaloomDisplayFormatting::currencyCode(kFrance), QStringLiteral("EUR"));
    EXPECT_EQ(VestaloomDisplayFormatting::currencyCode(QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("USD"));
    EXPECT_EQ(VestaloomDisplayFormatting::currencyCode(kSwitzerland), QStringLiteral("CHF"));
    // The C locale has no currency symbol or code, which leads to the euro fallback.
    EXPECT_EQ(VestaloomDisplayFormatting::currencyCode(QLocale::c()), QStringLiteral("EUR"));
}

TEST(VestaloomDisplayFormattingTests, DominantCurrencyCountsCodesAndBreaksTiesByCharacterOrder)
{
    struct Case {
        const char* name;
        QStringList codes;
        QLocale locale;
        QString expected;
    };
    // In the first tie EUR and USD have one vote each and EUR wins because E precedes U; the
    // locale's CHF takes no part while any usable code exists. In the row with empty codes, two
    // blanks would outvote the single USD if they were counted.
    const Case cases[] = {
        { "the most frequent code wins", { "EUR", "USD", "EUR", "CHF" }, kSwitzerland, "EUR" },
        { "a one-to-one tie goes to the smaller code", { "USD", "EUR" }, kSwitzerland, "EUR" },
        { "a two-to-two tie goes to the smaller code", { "USD", "CHF", "USD", "CHF" }, kFrance, "CHF" },
        { "the order of the list does not matter", { "CHF", "USD", "CHF", "USD" }, kFrance, "CHF" },
        { "codes are compared exactly, case included", { "eur", "eur", "EUR" }, kFrance, "eur" },
        { "empty codes are skipped", { "", "", "USD" }, kFrance, "USD" },
        { "only empty codes give the locale's currency", { "", "" }, kSwitzerland, "CHF" },
        { "no code gives the locale's currency", {}, kSwitzerland, "CHF" },
        { "no code and a locale without currency give EUR", {}, QLocale::c(), "EUR" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VestaloomDisplayFormatting::dominantCurrency(c.codes, c.locale), c.expected);
    }
}

TEST(VestaloomDisplayFormattingTests, ParkCurrencyIsRememberedWhateverTheLocale)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The settings live in a file of the temporary folder, which is declared first and so outlives
    // them.
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.conf")));

    // Nothing remembered yet: the locale's currency, and nothing is written.
    EXPECT_EQ(VestaloomDisplayFormatting::rememberedParkCurrency(defaults, kSwitzerland), QStringLiteral("CHF"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("parkCurrencyCode")));

    // USD leads by two to one and is stored, so the Swiss locale below no longer changes the
    // answer.
    VestaloomDisplayFormatting::rememberParkCurrency({ "USD", "USD", "EUR" }, defaults, kFrance);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("parkCurrencyCode")), std::optional<QString>(QStringLiteral("USD")));
    EXPECT_EQ(VestaloomDisplayFormatting::rememberedParkCurrency(defaults, kFrance), QStringLiteral("USD"));
    EXPECT_EQ(VestaloomDisplayFormatting::rememberedParkCurrency(defaults, kSwitzerland), QStringLiteral("USD"));

    // A later refresh replaces it; without items it falls back to the locale's currency.
    VestaloomDisplayFormatting::rememberParkCurrency({}, defaults, kSwitzerland);
    // Reading with the French locale would give EUR if nothing were stored. CHF shows that the
    // fallback itself was written, with the locale given when remembering.
    EXPECT_EQ(VestaloomDisplayFormatting::rememberedParkCurrency(defaults, kFrance), QStringLiteral("CHF"));
}

} // namespace
