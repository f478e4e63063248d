// The application's locale: the user's own, French where the system names none.
#include "shell/ApplicationLocale.h"

#include <QDate>
#include <gtest/gtest.h>

// Pins how ApplicationLocale::forSystem treats the system's locale: the C locale, under each of
// its spellings, becomes fr_FR, while a named one such as fr_BE or en_US comes back as it is. The
// second test checks the replacement through the texts it formats.
TEST(ApplicationLocaleTest, OnlyAnUnnamedSystemLocaleBecomesFrench)
{
    struct Case {
        const char* system;
        const char* expected;
    };
    const Case cases[] = {
        { "C", "fr_FR" },
        { "POSIX", "fr_FR" },
        { "C.UTF-8", "fr_FR" },
        { "fr_FR", "fr_FR" },
        { "fr_BE", "fr_BE" },
        { "fr_CA", "fr_CA" },
        { "en_US", "en_US" }, // a user who chose English keeps English dates
        { "de_DE", "de_DE" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationLocale::forSystem(QLocale(QString::fromLatin1(c.system))).name(),
            QString::fromLatin1(c.expected))
            << c.system;
}

TEST(ApplicationLocaleTest, DatesAndAmountsOfAnUnnamedSystemAreFrench)
{
    const QLocale locale = ApplicationLocale::forSystem(QLocale::c());
    EXPECT_EQ(locale.toString(QDate(2026, 3, 15), QLocale::LongFormat), QStringLiteral("dimanche 15 mars 2026"));
    // The group separator is U+202F and U+00A0 precedes the sign, so an ordinary space in either
    // place fails the comparison.
    EXPECT_EQ(locale.toCurrencyString(1234.5, QStringLiteral("€")), QStringLiteral("1\u202f234,50\u00a0€"));
}
