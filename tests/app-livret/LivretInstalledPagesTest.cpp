// The booklet installed beside the programs: every language has the French pages, with the same
// structure, links that stay inside its folder and text the view can show.
#include "LivretRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace
{
// Takes the folder from the path of the language's index page. A language without one gives an
// empty string, which QDir treats as the working directory, so the comparison of page lists is
// what reveals it.
QString folderOf(const QString& langue)
{
    const std::optional<QUrl> index = LivretRepository::standard().page(QStringLiteral("index"), langue);
    return index ? QFileInfo(index->toLocalFile()).absolutePath() : QString();
}

// A file that cannot be opened reads as an empty string, which the test's check for an empty page
// then catches.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts the literal text, so a tag carrying attributes, such as <p align="center">, is not
// counted as "<p>".
int count(const QString& html, const QString& tag)
{
    return int(html.count(tag));
}

// Targets come in page order with repeats kept, so comparing two lists also compares the order and
// number of links. Only double-quoted href values are found.
QStringList links(const QString& html)
{
    QStringList found;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (auto it = href.globalMatch(html); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}
} // namespace

TEST(LivretInstalledPages, EveryLanguageHasTheFrenchChaptersWithTheSameStructure)
{
    EXPECT_EQ(LivretRepository::standard().languesDisponibles(), LivretRepository::langues());
    const QDir french(folderOf(QStringLiteral("fr")));
    const QStringList pages = french.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
    // Has to stop the test here: with an empty list the loops below would have no page to check
    // and would pass.
    ASSERT_EQ(pages.size(), 19) << "the contents and eighteen chapters";

    for (const QString& langue : LivretRepository::langues()) {
        const QDir folder(folderOf(langue));
        EXPECT_EQ(folder.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name), pages)
            << langue.toStdString();
        for (const QString& name : pages) {
            SCOPED_TRACE((langue + u'/' + name).toStdString());
            const QString reference = read(french.filePath(name));
            const QString html = read(folder.filePath(name));
            // A failed ASSERT leaves the whole test, so the pages and languages after this one go
            // unchecked in that run.
            ASSERT_FALSE(html.isEmpty());
            EXPECT_TRUE(html.trimmed().endsWith(QStringLiteral("</html>"))) << "a whole page";
            EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"%1\">").arg(langue)));
            for (const char* tag : { "<h1>", "<h2>", "<p>", "<li>", "<b>" })
                EXPECT_EQ(count(html, QLatin1String(tag)), count(reference, QLatin1String(tag))) << tag;
            // Link targets are file names and stay untranslated, which is why they must equal the
            // French ones exactly.
            EXPECT_EQ(links(html), links(reference));
            for (const QString& link : links(html)) {
                // Without a slash or a colon a link can name neither another folder nor a scheme
                // such as https: or mailto:. The next check takes the whole link as a file name,
                // so "#bas" or "page.html#bas" would fail there.
                EXPECT_FALSE(link.contains(u'/') || link.contains(u':')) << link.toStdString();
                EXPECT_TRUE(QFileInfo(folder.filePath(link)).isFile()) << link.toStdString();
            }
            // Only what the rich-text engine understands: no style sheet, script or frame.
            for (const char* foreign : { "<script", "<style", "<iframe", "<link", "<div" })
                EXPECT_FALSE(html.contains(QLatin1String(foreign))) << foreign;
            QTextDocument document;
            document.setHtml(html);
            EXPECT_GT(document.toPlainText().size(), 100);
            EXPECT_FALSE(document.metaInformation(QTextDocument::DocumentTitle).isEmpty());
        }
    }
}
