// Where the application shows the booklet: the help command and the sidebar in the main window, the
// settings' section, and the invitation card on the last step of both welcome tours.
#include "LivretIdentifiers.h"
#include "LivretInvitation.h"
#include "LivretView.h"
#include "app/MainWindow.h"
#include "defaults/UserDefaults.h"
#include "design/DSPanelIdentifiers.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/MainRootView.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/SidebarView.h"
#include "models/MainWindowModel.h"
#include "settings/SettingsPanes.h"
#include "settings/SettingsSection.h"
#include "support/app/AppServicesFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace ids = LivretIdentifiers;
using K = SidebarDestination::Kind;

namespace
{
// The booklet view shown on screen inside `host`, if any.
LivretView* shownBooklet(const QWidget& host)
{
    // isVisible() also depends on the ancestors, so a booklet view kept in a hidden page or window
    // is skipped.
    for (LivretView* view : host.findChildren<LivretView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// Walks a welcome tour to its last step and answers the card shown there.
LivretInvitation* invitationOnTheLastStep(QWidget& tour)
{
    // Returns null instead of asserting, since the ASSERT macros only work in functions returning
    // void; the caller makes the assertion.
    auto* next = tour.findChild<QAbstractButton*>(DSPanelIdentifiers::tourNext);
    if (!next)
        return nullptr;
    // Six clicks lead from the first step to the seventh. The button's text, checked below,
    // confirms that this is the last one, so a tour of another length fails there.
    for (int step = 1; step < 7; ++step)
        next->click();
    QApplication::processEvents();
    EXPECT_EQ(next->text(), QStringLiteral("Terminer"));
    return tour.findChild<LivretInvitation*>();
}
} // namespace

// Reaches the booklet by two routes, the help action and then the sidebar row, going to another
// destination in between so that the second route has something to change.
TEST(LivretPlaces, TheHelpCommandAndTheSidebarOpenTheBookletInTheWindow)
{
    AppServicesFixture app;
    MainWindow window(app.services, QStringLiteral("main-1"));
    window.resize(1280, 780);
    window.show();
    auto* content = window.findChild<ContentView*>();
    ASSERT_NE(content, nullptr);
    // A reference to the window's own state: it reads what the commands did and, further down,
    // changes the destination directly.
    MainWindowState& state = content->model().state();

    QAction* help = window.menuBar()->findChild<QAction*>(QStringLiteral("vestaloom.menu.help"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("Aide Vestaloom"));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    // Processes events until the view appears or the wait times out, so the test does not depend
    // on the switch being immediate.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBooklet(*content) != nullptr; }));
    EXPECT_EQ(state.destination(), std::optional(SidebarDestination(K::livret)));
    ASSERT_NE(shownBooklet(*content), nullptr);
    EXPECT_EQ(shownBooklet(*content)->findChild<QAbstractButton*>(ids::close), nullptr);
    EXPECT_NE(shownBooklet(*content)->web(), nullptr) << "the installed French booklet";

    // Away and back through the sidebar's row.
    state.setDestination(K::all);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBooklet(*content) == nullptr; }));
    auto* sidebar = content->findChild<SidebarView*>(MainWindowIds::sidebar);
    ASSERT_NE(sidebar, nullptr);
    // Selects the row in the view itself rather than setting the state, so the link from sidebar
    // to content is exercised too.
    sidebar->setCurrentIndex(sidebar->rowOf(QStringLiteral("vestaloom.sidebar.livret")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBooklet(*content) != nullptr; }));
}

// The settings' pane must show the booklet without a close button, whereas the sheet opened from
// either tour's card must have one.
TEST(LivretPlaces, TheSettingsSectionShowsTheBookletAndBothToursEndOnItsInvitation)
{
    AppServicesFixture app;
    QWidget parent;
    QWidget* pane = SettingsPanes::make(SettingsSection::livret, app.services, &parent);
    auto* booklet = qobject_cast<LivretView*>(pane);
    ASSERT_NE(booklet, nullptr);
    EXPECT_EQ(booklet->findChild<QAbstractButton*>(ids::close), nullptr);

    // Must come before the root view is built, as the first-launch tour is expected inside it.
    app.services.defaults->set(QStringLiteral("tourCompleted"), false);
    struct Place {
        const char* name;
        QWidget* tour;
    };
    MainRootView root(app.services, nullptr);
    // Made without a parent, hence the unique_ptr. Like the root view, it is declared after the
    // fixture and so destroyed before the services it uses.
    const std::unique_ptr<QWidget> replay(SettingsPanes::make(SettingsSection::tour, app.services, nullptr));
    const Place places[] = {
        { "the first launch", &root },
        { "the settings' replay", replay.get() },
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        place.tour->resize(900, 700);
        place.tour->show();
        LivretInvitation* card = invitationOnTheLastStep(*place.tour);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isVisible());
        auto* open = card->findChild<QAbstractButton*>(ids::invitationOpen);
        ASSERT_NE(open, nullptr);
        open->click();
        // No events are processed between the click and this check, so the sheet has to exist as
        // soon as click() returns; a dialog run with exec() would hold the test at the click.
        ASSERT_NE(card->sheet(), nullptr);
        EXPECT_NE(card->sheet()->findChild<QAbstractButton*>(ids::close), nullptr);
        // Dismisses the sheet as the Escape key would, without going through its close button.
        card->sheet()->reject();
        QApplication::processEvents();
        EXPECT_FALSE(card->montreLivret());
        // Hidden before the next place is shown, so the two tours are not on screen together.
        place.tour->hide();
    }
}
