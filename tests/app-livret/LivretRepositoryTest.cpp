// Which booklet the reader gets, over temporary folders of pages.
#include "LivretPages.h"

#include <gtest/gtest.h>

namespace
{
// One reader and the booklet expected for them. The flag is separate from the language because
// "fr" may be either the reader's own booklet or the fallback: a pt_BR reader gets "fr" with
// false, a French one "fr" with true.
struct Case {
    const char* reader;
    QLocale locale;
    const char* langue;
    bool inReadersLanguage;
};

// The trace names the reader in both failures, since the line numbers are the same for every case.
void check(const LivretRepository& repository, const Case& c)
{
    SCOPED_TRACE(c.reader);
    EXPECT_EQ(repository.langue(c.locale), QString::fromLatin1(c.langue));
    EXPECT_EQ(repository.estDansLaLangueDuLecteur(c.locale), c.inReadersLanguage);
}
} // namespace

// With all languages present, a reader falls back to French only when no booklet exists in their
// language.
TEST(LivretRepository, EveryLanguagePresentServesTheReadersOwn)
{
    LivretPages pages(LivretRepository::langues());
    EXPECT_EQ(pages.repository->languesDisponibles(), LivretRepository::langues());
    // Territories do not matter for German, where de_CH gets "de", but they choose the script for
    // Chinese. The C locale counts as served in its own language by the French booklet, unlike
    // pt_BR, which gets the same pages as a fallback.
    const Case cases[] = {
        { "English", QLocale(QLocale::English, QLocale::UnitedStates), "en", true },
        { "German", QLocale(QStringLiteral("de_CH")), "de", true },
        { "Japanese", QLocale(QStringLiteral("ja_JP")), "ja", true },
        { "Simplified Chinese", QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China), "zh-Hans",
            true },
        { "Traditional Chinese", QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan), "zh-Hant",
            true },
        // Linux locales name no script: the territory's likely one decides.
        { "zh_CN", QLocale(QStringLiteral("zh_CN")), "zh-Hans", true },
        { "zh_SG", QLocale(QStringLiteral("zh_SG")), "zh-Hans", true },
        { "zh_TW", QLocale(QStringLiteral("zh_TW")), "zh-Hant", true },
        { "zh_HK", QLocale(QStringLiteral("zh_HK")), "zh-Hant", true },
        { "Portuguese", QLocale(QStringLiteral("pt_BR")), "fr", false },
        { "the C locale", QLocale::c(), "fr", true },
    };
    for (const Case& c : cases)
        check(*pages.repository, c);
}

// A Chinese reader gets the other script before French is considered: zh_CN is served zh-Hant, yet
// flagged as not in the reader's language. An English reader goes straight to French.
TEST(LivretRepository, OnlyFrenchAndTraditionalChineseServeEveryChineseReaderTheTraditionalOne)
{
    LivretPages pages({ QStringLiteral("fr"), QStringLiteral("zh-Hant") });
    EXPECT_EQ(
        pages.repository->languesDisponibles(), (QStringList { QStringLiteral("fr"), QStringLiteral("zh-Hant") }));
    const Case cases[] = {
        { "zh_CN", QLocale(QStringLiteral("zh_CN")), "zh-Hant", false },
        { "zh_TW", QLocale(QStringLiteral("zh_TW")), "zh-Hant", true },
        { "English", QLocale(QLocale::English), "fr", false },
        { "French", QLocale(QLocale::French, QLocale::Canada), "fr", true },
    };
    for (const Case& c : cases)
        check(*pages.repository, c);
}

// langue() answers "fr" even when nothing exists, so it cannot tell whether there is a booklet;
// the empty optionals from accueil() and racine() do.
TEST(LivretRepository, WithoutAnyPageTheLanguageIsStillFrenchButThereIsNothingToShow)
{
    // With no language to write, not even the Livret folder is created.
    LivretPages pages({});
    const QLocale english(QLocale::English);
    EXPECT_TRUE(pages.repository->languesDisponibles().isEmpty());
    EXPECT_EQ(pages.repository->langue(english), QStringLiteral("fr"));
    EXPECT_EQ(pages.repository->accueil(english), std::nullopt);
    EXPECT_EQ(pages.repository->racine(english), std::nullopt);

    // A repository built on a null path has no first page either, even for a French reader.
    const LivretRepository noBundle { QString() };
    EXPECT_EQ(noBundle.accueil(QLocale(QLocale::French)), std::nullopt);
}

// Checks the exact addresses given for an English reader, then that a language folder created
// later is ignored.
TEST(LivretRepository, TheRootIsTheLanguageFolderAndTheLanguagesAreReadOnce)
{
    LivretPages pages({ QStringLiteral("fr"), QStringLiteral("en") });
    const QLocale english(QLocale::English);
    EXPECT_EQ(
        pages.repository->accueil(english), QUrl::fromLocalFile(pages.folder(QStringLiteral("en")) + "/index.html"));
    // The final slash matters when a relative link is resolved: against ".../en/" the name
    // chapitre.html stays in the folder, while against ".../en" it would replace "en".
    EXPECT_EQ(pages.repository->racine(english), QUrl::fromLocalFile(pages.folder(QStringLiteral("en")) + "/"));
    EXPECT_EQ(pages.repository->page(QStringLiteral("chapitre"), QStringLiteral("en")),
        QUrl::fromLocalFile(pages.folder(QStringLiteral("en")) + "/chapitre.html"));
    // A page missing from the language asked for gives no address at all, rather than one to a
    // file that does not exist.
    EXPECT_EQ(pages.repository->page(QStringLiteral("absent"), QStringLiteral("en")), std::nullopt);

    // A language added after the first look stays unknown to this repository.
    pages.write(QStringLiteral("de/index.html"), QStringLiteral("<p>Hallo</p>"));
    // The German page is on disk by now, yet the reader still gets the French fallback.
    EXPECT_EQ(pages.repository->langue(QLocale(QLocale::German)), QStringLiteral("fr"));
}
