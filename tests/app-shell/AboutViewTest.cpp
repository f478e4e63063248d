// The About window's texts and addresses.
#include "app/AboutView.h"

#include "design/DSFont.h"

#include <QDate>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{

// Checks the static helpers that turn a locale, a product identifier and version data into the
// About window's texts and web addresses, then the labels of a real view. The path tests come
// first because a page address is joined from their results: base, language path, product path,
// page name. The last two tests each build their own view and reach its labels by object name, so
// renaming a label breaks them.
TEST(AboutViewTest, LanguagePathByLocale)
{
    // An empty path means the address gets no language part: French, Dutch, Portuguese and the C
    // locale share it. Chinese depends on the territory: zh_CN gives "/zh-Hans", while zh_TW and
    // zh_HK both give "/zh-HK".
    const std::vector<std::pair<const char*, QString>> cases {
        { "fr_FR", QString() },
        { "nl_NL", QString() },
        { "pt_BR", QString() },
        { "C", QString() },
        { "en_GB", QStringLiteral("/en") },
        { "de_DE", QStringLiteral("/de") },
        { "it_IT", QStringLiteral("/it") },
        { "es_ES", QStringLiteral("/es") },
        { "ja_JP", QStringLiteral("/ja") },
        { "zh_CN", QStringLiteral("/zh-Hans") },
        { "zh_TW", QStringLiteral("/zh-HK") },
        { "zh_HK", QStringLiteral("/zh-HK") },
    };
    for (const auto& [locale, path] : cases)
        EXPECT_EQ(AboutView::languagePath(QLocale(QString::fromLatin1(locale))), path) << locale;
}

TEST(AboutViewTest, ProductPathAndPageAddresses)
{
    EXPECT_EQ(AboutView::productPath(QStringLiteral("app.example.Vestaloom")), QStringLiteral("vestaloom"));
    // The last dotted part is not always the name: here "com" is passed over and "Vestaloom" is
    // lowercased.
    EXPECT_EQ(AboutView::productPath(QStringLiteral("Vestaloom.com")), QStringLiteral("vestaloom"));
    EXPECT_EQ(AboutView::productPath(QString()), QString());
    EXPECT_EQ(AboutView::pageAddress(QStringLiteral("https://vestaloom.app"), QLocale(QStringLiteral("de_DE")),
                  QStringLiteral("app.vestaloom"), QStringLiteral("support.html")),
        QStringLiteral("https://vestaloom.app/de/vestaloom/support.html"));
    // French adds no language part, and the join must not leave a double slash in its place.
    EXPECT_EQ(AboutView::pageAddress(QStringLiteral("https://vestaloom.app"), QLocale(QStringLiteral("fr_FR")),
                  QStringLiteral("app.vestaloom"), QStringLiteral("privacy.html")),
        QStringLiteral("https://vestaloom.app/vestaloom/privacy.html"));
}

TEST(AboutViewTest, VersionLineAndNameFallBacks)
{
    EXPECT_EQ(AboutView::versionLine(QStringLiteral("1.0.0"), QStringLiteral("abc1234")),
        QStringLiteral("Version 1.0.0 (build abc1234)"));
    // Each missing value gets its own dash, so the sentence keeps its shape.
    EXPECT_EQ(AboutView::versionLine(QString(), QString()), QStringLiteral("Version — (build —)"));
    // An empty first name gives way to the second, and two empty names to the fixed "Vestaloom".
    EXPECT_EQ(AboutView::displayName(QString(), QStringLiteral("Vestaloom Beta")), QStringLiteral("Vestaloom Beta"));
    EXPECT_EQ(AboutView::displayName(QString(), QString()), QStringLiteral("Vestaloom"));
}

TEST(AboutViewTest, TheRightsNoticeCarriesTheRealYear)
{
    AboutView view;
    auto* rights = view.findChild<QLabel*>(QStringLiteral("vestaloom.about.rights"));
    ASSERT_NE(rights, nullptr);
    // The expected year is read from the clock, so the test holds in any year.
    EXPECT_TRUE(rights->text().contains(QString::number(QDate::currentDate().year())));
    EXPECT_EQ(view.width(), 340);
}

// The name in the title-2 style at semibold weight; every other text in the callout style.
TEST(AboutViewTest, TextsUseTheDesignSystemsStyles)
{
    AboutView view;
    auto* name = view.findChild<QLabel*>(QStringLiteral("vestaloom.about.name"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font(), DSFont::style(DSTextStyle::title2, QFont::DemiBold));
    // These are the endings of the object names; the failing one is printed with the message.
    for (const char* text : { "rights", "website", "version", "support", "privacy" }) {
        auto* label = view.findChild<QLabel*>(QStringLiteral("vestaloom.about.") + QLatin1String(text));
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->font(), DSFont::style(DSTextStyle::callout)) << text;
    }
}

} // namespace
