// The invitation card: its line in the reader's language, its sheet, and its absence without pages.
#include "LivretInvitation.h"
#include "LivretIdentifiers.h"
#include "LivretPages.h"
#include "LivretView.h"
#include "LivretWeb.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"
#include "support/app/AppServicesFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ids = LivretIdentifiers;

// Each case builds a card under its own default locale and its own set of languages. The zh_CN
// reader with only zh-Hant pages is expected to get the same sentence as the Portuguese one,
// because another script does not count as the reader's language.
TEST(LivretInvitation, TheLineSaysWhetherTheBookletSpeaksTheReadersLanguage)
{
    const QString own = QStringLiteral("Déjà dans l’application, lisible hors connexion.");
    const QString french = QStringLiteral("Disponible en français pour l’instant.");
    struct Case {
        const char* name;
        QStringList langues;
        QLocale reader;
        QString line; // empty: no card at all
    };
    const Case cases[] = {
        { "a reader with a booklet of their own", { "fr", "en" }, QLocale(QLocale::English), own },
        { "a reader served the French booklet", { "fr", "en" }, QLocale(QStringLiteral("pt_PT")), french },
        { "a Chinese reader served the other script", { "fr", "zh-Hant" }, QLocale(QStringLiteral("zh_CN")), french },
        { "no booklet at all", {}, QLocale(QLocale::French), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the card is built, and restored at the end of each turn so that no case sees
        // the locale of the one before.
        const ReaderLocale reader(c.reader);
        LivretPages pages(c.langues);
        // Declared after the pages, so the host and the card it owns are destroyed before the
        // repository the card was given.
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* card = new LivretInvitation(*pages.repository, &host);
        layout->addWidget(card);
        // The host must be on screen for the visibility check to mean something: a child of a
        // window never shown reports itself invisible whatever its own state.
        host.show();
        QApplication::processEvents();
        const auto* line = card->findChild<QLabel*>(ids::invitationLine);
        const auto* open = card->findChild<QPushButton*>(ids::invitationOpen);
        if (c.line.isEmpty()) {
            EXPECT_FALSE(card->isVisible());
            // Without pages the card must lack the button and the label altogether, rather than
            // merely hide them.
            EXPECT_EQ(open, nullptr);
            EXPECT_EQ(line, nullptr);
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->text(), c.line);
            EXPECT_EQ(open->text(), QStringLiteral("Ouvrir le livret"));
        }
    }
}

// Runs the same open, browse and close sequence twice on one card. The second round is the real
// check: the first one left the view on another page, and the sheet must still start again from
// index.html.
TEST(LivretInvitation, TheSheetOpensOnTheFirstPageEachTimeAndFermerClosesIt)
{
    const ReaderLocale reader(QLocale(QLocale::French, QLocale::France));
    LivretPages pages({ QStringLiteral("fr") });
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* card = new LivretInvitation(*pages.repository, &host);
    layout->addWidget(card);
    host.show();
    auto* open = card->findChild<QPushButton*>(ids::invitationOpen);
    const QUrl first = QUrl::fromLocalFile(pages.folder(QStringLiteral("fr")) + QStringLiteral("/index.html"));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open->click();
        QApplication::processEvents();
        EXPECT_TRUE(card->montreLivret());
        // Asked of the card again in each round, so the test does not rely on the same dialog
        // being reused.
        QDialog* sheet = card->sheet();
        ASSERT_NE(sheet, nullptr);
        auto* view = sheet->findChild<LivretView*>(ids::view);
        ASSERT_NE(view->web(), nullptr);
        EXPECT_EQ(view->web()->source(), first);
        // Moves away from the first page; otherwise the source check of the next round could not
        // tell a fresh start from a view left where it was.
        view->web()->naviguer(QUrl(QStringLiteral("chapitre.html")));
        sheet->findChild<QPushButton*>(ids::close)->click();
        // Lets pending events run before the card is asked whether it still shows the booklet.
        QApplication::processEvents();
        EXPECT_FALSE(card->montreLivret());
    }
}

TEST(LivretScreens, TheMainWindowAndTheSettingsShowTheBookletWithoutCloseButton)
{
    AppServicesFixture app;
    QWidget parent;
    const ScreenFactories& screens = *app.services.screens;
    // Both factories get the same parent, which deletes what they make. The cast gives null if
    // either returns something other than a LivretView, and the missing close button is what sets
    // these views apart from the one in the invitation's sheet.
    for (QWidget* made : { screens.makeBooklet(app.services, &parent),
             screens.makeContentColumn(
                 QStringLiteral("livret"), QStringLiteral("Livret"), app.services, &parent, nullptr) }) {
        auto* view = qobject_cast<LivretView*>(made);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->findChild<QPushButton*>(ids::close), nullptr);
    }
}
