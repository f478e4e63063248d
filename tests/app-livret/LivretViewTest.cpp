// The booklet view: the page found once, links kept inside the booklet, the unavailable notice.
#include "LivretView.h"
#include "LivretIdentifiers.h"
#include "LivretPages.h"
#include "LivretWeb.h"
#include "MoteurDuLivret.h"
#include "design/DSContentUnavailable.h"
#include "support/DesktopUrlRecorder.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ids = LivretIdentifiers;

namespace
{
// Members are built in declaration order: the French reader locale, then the pages for the given
// languages, then the view, which is handed the repository that pages holds. They are destroyed in
// reverse, so the view goes before that repository. Moving view above pages would break both.
struct ShownView {
    ReaderLocale reader { QLocale(QLocale::French, QLocale::France) };
    LivretPages pages;
    LivretView view;

    explicit ShownView(const QStringList& langues, bool montreFermer = false)
        : pages(langues)
        , view(montreFermer, *pages.repository)
    {
        view.resize(720, 600);
        view.show();
        // Pending show and layout events are delivered here, so a test can read visibility and the
        // shown page as soon as the object exists.
        QApplication::processEvents();
    }

    QUrl page(const QString& name) const
    {
        // The folder is fixed to fr, so an expected page is a French one whatever the test does to
        // the locale. The result is a full file URL and compares directly with what the view
        // reports as its source.
        return QUrl::fromLocalFile(pages.folder(QStringLiteral("fr")) + QLatin1Char('/') + name);
    }
};
} // namespace

TEST(LivretView, ShowsTheReadersFirstPageOnceAndKeepsItWhenShownAgain)
{
    ShownView shown({ QStringLiteral("fr"), QStringLiteral("en") });
    // A fatal check, because the lines below dereference the web view.
    ASSERT_NE(shown.view.web(), nullptr);
    EXPECT_EQ(shown.view.web()->source(), shown.page(QStringLiteral("index.html")));
    EXPECT_EQ(shown.view.web()->objectName(), QString(ids::web));
    EXPECT_FALSE(shown.view.moteur().enChargement());
    EXPECT_FALSE(shown.view.findChild<QProgressBar*>(ids::progress)->isVisible());
    EXPECT_EQ(shown.view.findChild<QPushButton*>(ids::close), nullptr) << "no close button outside the sheet";

    // Another locale, the view leaves the screen and comes back: the page stays.
    QLocale::setDefault(QLocale(QLocale::English));
    // Both languages were requested for this view, so a fresh lookup on showing could now choose
    // the English page. Hiding and showing again therefore proves that the first choice is kept.
    shown.view.hide();
    shown.view.show();
    QApplication::processEvents();
    EXPECT_EQ(shown.view.moteur().accueil(), shown.page(QStringLiteral("index.html")));
    EXPECT_EQ(shown.view.web()->source(), shown.page(QStringLiteral("index.html")));
}

TEST(LivretView, LinksStayInsideTheBookletFolderAndOthersOpenOnTheDesktop)
{
    ShownView shown({ QStringLiteral("fr"), QStringLiteral("en") });
    LivretWeb& web = *shown.view.web();
    // One recorder per scheme. The file recorder is there to stay empty: a refused local link must
    // not be passed to the desktop instead.
    DesktopUrlRecorder webLinks(QStringLiteral("https"));
    DesktopUrlRecorder mailLinks(QStringLiteral("mailto"));
    DesktopUrlRecorder fileLinks(QStringLiteral("file"));
    // Attached after the view was built and shown, so the load of the first page is not among the
    // signals counted below.
    QSignalSpy loading(&shown.view.moteur(), &MoteurDuLivret::enChargementChanged);

    struct Case {
        const char* link;
        const char* staysOn; // the page shown afterwards
    };
    // The cases share one view and run in order. The chapter comes last because it changes the
    // shown page, and the rows above it expect index.html to be still there.
    const Case cases[] = {
        { "https://example.org/garantie", "index.html" },
        { "mailto:aide@example.org", "index.html" },
        { "../en/index.html", "index.html" }, // another language's folder
        { "file:///etc/hosts", "index.html" },
        { "absent.html", "index.html" }, // checked before loading
        { "chapitre.html", "chapitre.html" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Relative links are passed as written, so the view has to resolve ../en/index.html itself
        // before it can tell that the target lies outside the French folder.
        web.naviguer(QUrl(QString::fromLatin1(c.link)));
        EXPECT_EQ(web.source(), shown.page(QString::fromLatin1(c.staysOn)));
    }
    EXPECT_EQ(webLinks.opened, QList<QUrl> { QUrl(QStringLiteral("https://example.org/garantie")) });
    EXPECT_EQ(mailLinks.opened, QList<QUrl> { QUrl(QStringLiteral("mailto:aide@example.org")) });
    EXPECT_TRUE(fileLinks.opened.isEmpty());
    // Only the page that opened inside was a load, shown from its start to its end.
    ASSERT_EQ(loading.size(), 2);
    EXPECT_TRUE(loading[0][0].toBool());
    EXPECT_FALSE(loading[1][0].toBool());
    EXPECT_TRUE(web.toPlainText().contains(QStringLiteral("Chapitre")));

    // Resources outside the folder are not read either.
    EXPECT_FALSE(web.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../secret.png"))).isValid());
}

TEST(LivretView, WithoutAnyPageTheUnavailableNoticeShowsAtOnce)
{
    ShownView shown({});
    const auto* notice = shown.view.findChild<DSContentUnavailable*>(ids::unavailable);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->title(), QStringLiteral("Livret indisponible"));
    EXPECT_EQ(
        notice->description(), QStringLiteral("Le livret n’a pas été trouvé dans cette version de l’application."));
    // With no page found there is no web view at all, so code that calls web() has to allow for
    // null.
    EXPECT_EQ(shown.view.web(), nullptr);
    EXPECT_TRUE(shown.view.moteur().introuvable());
    EXPECT_FALSE(shown.view.moteur().enChargement());
    EXPECT_FALSE(shown.view.findChild<QProgressBar*>(ids::progress)->isVisible());
}

TEST(LivretView, InASheetFermerAsksToClose)
{
    ShownView shown({ QStringLiteral("fr") }, true);
    QSignalSpy fermer(&shown.view, &LivretView::fermer);
    auto* close = shown.view.findChild<QPushButton*>(ids::close);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Fermer"));
    close->click();
    // The click is handled before click() returns, so no event loop is needed here. One click
    // gives one request to close.
    EXPECT_EQ(fermer.size(), 1);
}
