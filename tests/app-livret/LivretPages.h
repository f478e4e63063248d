// A throw-away booklet: the languages asked for, each with a first page and a few links to follow.
#pragma once

#include "LivretRepository.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Writes its pages to Livret/<langue>/ inside a temporary folder, while the repository receives
// the folder above Livret. The files disappear with this object.
class LivretPages
{
public:
    explicit LivretPages(const QStringList& langues)
    {
        for (const QString& langue : langues) {
            // The links cover distinct cases: a page of the same folder, an anchor, a web address,
            // a mail address, another language's folder and a missing file. The image also points
            // outside the folder.
            write(langue + QStringLiteral("/index.html"),
                QStringLiteral("<html><body><h1>%1</h1>"
                               "<p><a href=\"chapitre.html\">chapitre</a> <a href=\"#bas\">bas</a></p>"
                               "<p><a href=\"https://example.org/garantie\">web</a> "
                               "<a href=\"mailto:aide@example.org\">courriel</a></p>"
                               "<p><a href=\"../en/index.html\">dehors</a> <a href=\"absent.html\">absent</a></p>"
                               "<p><img src=\"../secret.png\"/></p><a name=\"bas\"></a></body></html>")
                    .arg(langue));
            write(langue + QStringLiteral("/chapitre.html"),
                QStringLiteral("<html><body><h1>Chapitre</h1></body></html>"));
        }
        // Built once the pages are on disk, because a repository does not notice languages added
        // after it has looked.
        repository = std::make_unique<LivretRepository>(m_dir.path());
    }

    QString folder(const QString& langue) const { return m_dir.filePath(QStringLiteral("Livret/") + langue); }
    // Creates the missing folders and replaces a file already there. Tests may also call it after
    // construction to add a page.
    void write(const QString& relative, const QString& html) const
    {
        const QString path = m_dir.filePath(QStringLiteral("Livret/") + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(html.toUtf8());
    }

    std::unique_ptr<LivretRepository> repository;

private:
    QTemporaryDir m_dir;
};

// The reader's locale for one test, given back afterwards.
class ReaderLocale
{
public:
    explicit ReaderLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ReaderLocale() { QLocale::setDefault(m_saved); }

private:
    // A default-constructed QLocale copies the current default, and members are initialised before
    // the constructor's body runs, so this holds the previous locale by the time setDefault is
    // called.
    QLocale m_saved;
};
