// Where the booklet's pages lie and which language the reader gets.
#include "LivretRepository.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Maps a locale to a page on disk in three steps: langueDuLecteur() turns the locale into a code,
// langue() swaps that code for a fallback when its first page is absent, and page() checks the
// file and makes the URL. The other look-ups are built on these steps. The list of languages
// present is kept after its first reading, so langue() does not notice a folder added later, while
// page() looks at the disk when called.
LivretRepository::LivretRepository(const QString& bundleFolder)
    : m_folder(bundleFolder)
{
}

const LivretRepository& LivretRepository::standard()
{
    static const LivretRepository installed([] {
        const QDir programDir(QCoreApplication::applicationDirPath());
        for (const QString& candidate : { programDir.filePath(bundleName()),
                 programDir.filePath(QStringLiteral("../share/vestaloom/") + bundleName()) }) {
            if (QFileInfo(candidate).isDir())
                return QDir::cleanPath(candidate);
        }
        // No bundle: every language reads as missing, the view says so and the invitation hides.
        return QString();
    }());
    return installed;
}

QStringList LivretRepository::langues()
{
    return { QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
        QStringLiteral("it"), QStringLiteral("ja"), QStringLiteral("zh-Hant"), QStringLiteral("zh-Hans") };
}

const QStringList& LivretRepository::languesDisponibles() const
{
    if (!m_disponibles) {
        QStringList found;
        for (const QString& code : langues()) {
            if (page(QStringLiteral("index"), code))
                found.append(code);
        }
        m_disponibles = found;
    }
    return *m_disponibles;
}

std::optional<QUrl> LivretRepository::page(const QString& name, const QString& langue) const
{
    // An empty folder must stop here, since QDir would take it as the current directory. Names
    // with a slash are turned down because they could reach another folder.
    if (m_folder.isEmpty() || name.contains(QLatin1Char('/')) || langue.contains(QLatin1Char('/')))
        return std::nullopt;
    const QFileInfo file(QDir(m_folder).filePath(QStringLiteral("Livret/%1/%2.html").arg(langue, name)));
    if (!file.isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

QString LivretRepository::langueDuLecteur(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return repli();
    // Chinese is settled by script before the general case, whose plain "zh" is not a code of the
    // table.
    if (language == QLocale::Chinese)
        return locale.script() == QLocale::SimplifiedHanScript ? QStringLiteral("zh-Hans") : QStringLiteral("zh-Hant");
    const QString code = QLocale::languageToCode(language);
    return code.isEmpty() ? repli() : code;
}

QString LivretRepository::langue(const QLocale& locale) const
{
    const QString demandee = langueDuLecteur(locale);
    const QStringList& disponibles = languesDisponibles();
    if (disponibles.contains(demandee))
        return demandee;
    if (demandee.startsWith(QLatin1String("zh"))) {
        // The wanted script is missing here, so a zh-Hant reader gets zh-Hans if it exists, and
        // the reverse.
        for (const QString& code : disponibles) {
            if (code.startsWith(QLatin1String("zh")))
                return code;
        }
    }
    // Returned without checking that French exists; accueil() then finds no page and gives
    // nothing.
    return repli();
}

std::optional<QUrl> LivretRepository::accueil(const QLocale& locale) const
{
    return page(QStringLiteral("index"), langue(locale));
}

std::optional<QUrl> LivretRepository::racine(const QLocale& locale) const
{
    const std::optional<QUrl> first = accueil(locale);
    if (!first)
        return std::nullopt;
    // Only the file name goes: ".../Livret/fr/index.html" becomes ".../Livret/fr/".
    return first->adjusted(QUrl::RemoveFilename);
}

bool LivretRepository::estDansLaLangueDuLecteur(const QLocale& locale) const
{
    return langue(locale) == langueDuLecteur(locale);
}
