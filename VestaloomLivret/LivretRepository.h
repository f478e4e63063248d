// Where the booklet's pages lie and which language the reader gets.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The pages are ordinary files installed beside the program, in the folder bundleName(): one
// folder "Livret/<code>" per language, each with its first page "index.html" and the pages,
// style sheets and images that page links to. standard() is the installed booklet; tests make
// their own over a temporary folder.
//
// The reader's language comes from the locale; the booklet shown is that language when its first
// page exists, for Chinese the first existing script of the table, and French otherwise.
// Chinese locales on Linux name a territory but seldom a script: the script is then the likely
// one for the territory (zh_CN and zh_SG Simplified, zh_TW and zh_HK Traditional), which is
// what QLocale answers.
class LivretRepository
{
public:
    explicit LivretRepository(const QString& bundleFolder);
    // The booklet beside the program (or in ../share/vestaloom), looked up once per process.
    static const LivretRepository& standard();

    static QString bundleName() { return QStringLiteral("VestaloomCore_VestaloomLivret.bundle"); }
    // "fr", "en", "de", "es", "it", "ja", "zh-Hant", "zh-Hans": the order decides the Chinese fallback.
    static QStringList langues();
    static QString repli() { return QStringLiteral("fr"); }

    // The codes of the table whose first page exists, in table order; read once, at first use.
    const QStringList& languesDisponibles() const;

    // The page "<name>.html" of a language; nothing when the file is not there.
    std::optional<QUrl> page(const QString& name, const QString& langue) const;

    // The reader's language code ("fr" for a locale without a language).
    static QString langueDuLecteur(const QLocale& locale);
    // The language of the booklet shown to the reader; never empty.
    QString langue(const QLocale& locale) const;
    // The first page shown to the reader, and the folder that holds it.
    std::optional<QUrl> accueil(const QLocale& locale) const;
    std::optional<QUrl> racine(const QLocale& locale) const;
    // True when the booklet speaks the reader's own language, not a fallback.
    bool estDansLaLangueDuLecteur(const QLocale& locale) const;

private:
    QString m_folder;
    mutable std::optional<QStringList> m_disponibles;
};
