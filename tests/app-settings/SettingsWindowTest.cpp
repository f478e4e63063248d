// The settings window: its sidebar by the tip jar's phase, the selection and the panes.
#include "TipStoreDouble.h"

#include "defaults/UserDefaults.h"
#include "design/DSOnboardingTour.h"
#include "design/DSPanelIdentifiers.h"
#include "plans/TipJar.h"
#include "settings/SettingsIdentifiers.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/TourSettingsView.h"
#include "shell/ScreenFactories.h"
#include "support/app/AppServicesFixture.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// The fixture keeps the store beside the jar that reads from it, so a test can decide what the
// next load will answer.
class SettingsWindowTest : public ::testing::Test
{
protected:
    // The services get a pointer to the jar held by the fixture. It is set here, before a test
    // builds its view; a test may point the services at a jar of its own first.
    SettingsWindowTest()
        : store(std::make_shared<TipStoreDouble>())
        , tipJar(store)
    {
        app.services.tipJar = &tipJar;
    }

    // An empty optional makes the load fail, while an empty list is a successful answer without
    // offers. On return the load has ended and the views have reacted to it.
    void loadTips(std::optional<QList<TipOffer>> offers)
    {
        store->offerList = std::move(offers);
        const QFuture<void> loading = tipJar.load();
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }));
        QCoreApplication::processEvents();
        // processEvents() does not deliver the deletions asked for with deleteLater() at this
        // level, so they are sent explicitly. Widgets that were replaced are then really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Object names of the sidebar's headers and rows, top to bottom.
    static QStringList sidebar(const SettingsView& view)
    {
        // Reads the layout, not the list of children, because only the layout gives the order on
        // screen. Spacers have no widget and are skipped; a hidden widget still in the layout
        // would be listed.
        QStringList names;
        QLayout* layout = view.findChild<QWidget*>(SettingsIds::sidebar)->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* widget = layout->itemAt(i)->widget())
                names.append(widget->objectName());
        return names;
    }

    AppServicesFixture app;
    std::shared_ptr<TipStoreDouble> store;
    TipJar tipJar;
};

// Each group header comes directly before its rows, and the comparison includes the order.
const QStringList withSupport { "vestaloom.settings.group.support", "vestaloom.settings.support",
    "vestaloom.settings.group.general", "vestaloom.settings.livret", "vestaloom.settings.tour",
    "vestaloom.settings.general", "vestaloom.settings.group.integrations", "vestaloom.settings.apple",
    "vestaloom.settings.group.maintenance", "vestaloom.settings.database", "vestaloom.settings.backups" };
// Drops the first two names, the support header and its only row: 11 entries become 9. It must
// stay below withSupport, which has to be initialised first.
const QStringList withoutSupport = withSupport.mid(2);
} // namespace

TEST_F(SettingsWindowTest, SidebarListsTheSupportGroupUnlessTheTipsAreUnavailable)
{
    struct Case {
        const char* name;
        std::optional<QList<TipOffer>> offers; // nothing: the load fails
        // False leaves the jar without a load from the test, so the offers above are not used.
        bool load;
        QStringList expected;
    };
    const QList<Case> cases {
        { "while loading", std::nullopt, false, withSupport },
        { "with offers", QList<TipOffer> { { Tip::coffee, "2,99 €" } }, true, withSupport },
        { "after an empty answer", QList<TipOffer> {}, true, withoutSupport },
        { "after a failed load", std::nullopt, true, withoutSupport },
    };
    for (const Case& c : cases) {
        // A new jar for each case, so the phase reached in one does not carry over to the next. It
        // is declared before the view and so outlives it.
        TipJar jar(store);
        app.services.tipJar = &jar;
        // The view is built before the load, so the sidebar must follow the change of phase while
        // it exists.
        SettingsView view(app.services);
        if (c.load) {
            store->offerList = c.offers;
            const QFuture<void> loading = jar.load();
            ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }));
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(sidebar(view), c.expected) << c.name;
    }
}

TEST_F(SettingsWindowTest, OpensOnTheGeneralPaneAndFollowsTheSelection)
{
    SettingsView view(app.services);
    view.show();
    auto* general = view.findChild<QAbstractButton*>(QStringLiteral("vestaloom.settings.general"));
    ASSERT_NE(general, nullptr);
    // No selection has been made yet: general is the starting one, and its row shows it.
    EXPECT_TRUE(general->isChecked());
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::generalPane);
    EXPECT_EQ(view.findChild<QLabel*>(SettingsIds::detailTitle)->text(), QString::fromUtf8("Données de test"));

    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("vestaloom.settings.backups")), Qt::LeftButton);
    EXPECT_EQ(view.model().selection(), SettingsSection::backups);
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::backupsPane);
    EXPECT_EQ(view.findChild<QLabel*>(SettingsIds::detailTitle)->text(), QStringLiteral("Sauvegardes"));

    // An empty selection shows the general pane under its title.
    view.model().setSelection(std::nullopt);
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::generalPane);
    EXPECT_EQ(view.findChild<QLabel*>(SettingsIds::detailTitle)->text(), QString::fromUtf8("Données de test"));
    // The pane is only a fallback here. No selection means that the row of the general pane must
    // not look chosen.
    EXPECT_FALSE(general->isChecked());
}

TEST_F(SettingsWindowTest, TheSupportPaneStaysWhenItsGroupDisappears)
{
    // Holds back the offers so that the support group is still listed when its pane is selected.
    store->holdOffers = true;
    SettingsView view(app.services);
    view.show();
    view.model().setSelection(SettingsSection::support);
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::supportPane);
    store->holdOffers = false;
    // The empty answer takes the group out of the sidebar while its pane is open.
    loadTips(QList<TipOffer> {});
    EXPECT_EQ(sidebar(view), withoutSupport);
    // The selection must not jump elsewhere under the user; the pane goes only when another row is
    // clicked.
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::supportPane);
    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("vestaloom.settings.apple")), Qt::LeftButton);
    EXPECT_EQ(view.pane()->objectName(), SettingsIds::applePane);
}

TEST(SettingsSectionTest, RawValuesMapBackExactly)
{
    // Each section must come back from its own raw value, so two sections sharing one text would
    // fail here.
    for (SettingsSection section : SettingsSections::all())
        EXPECT_EQ(SettingsSections::fromRawValue(SettingsSections::rawValue(section)), section);
    for (SettingsGroup group : SettingsGroups::all())
        EXPECT_EQ(SettingsGroups::fromRawValue(SettingsGroups::rawValue(group)), group);
    // Near misses: a capital letter, an empty text, a trailing space and the name of a group
    // instead of a section. The match is exact, without trimming or ignoring case.
    for (const char* text : { "Support", "", "general ", "maintenance" })
        EXPECT_EQ(SettingsSections::fromRawValue(QString::fromUtf8(text)), std::nullopt) << text;
    EXPECT_EQ(SettingsGroups::fromRawValue(QStringLiteral("Général")), std::nullopt);
}

TEST_F(SettingsWindowTest, FinishingTheReplayedTourLeavesItCompleted)
{
    // Set to false first, so the true read at the end can only come from the tour being skipped.
    app.services.defaults->set(QStringLiteral("tourCompleted"), false);
    TourSettingsView tour(*app.services.defaults);
    tour.show();
    auto* skip = tour.findChild<QAbstractButton*>(DSPanelIdentifiers::tourSkip);
    ASSERT_NE(skip, nullptr);
    QTest::mouseClick(skip, Qt::LeftButton);
    EXPECT_EQ(app.services.defaults->boolValue(QStringLiteral("tourCompleted")), true);
}

TEST_F(SettingsWindowTest, TheReplayedTourEndsOnTheBookletInvitationLikeTheFirstLaunch)
{
    // A simple label replaces the invitation, with a name the test can look for. It is installed
    // before the view is built and belongs to the parent it receives.
    app.services.screens->livretInvitation = [](AppServices&, QWidget* parent) -> QWidget* {
        auto* card = new QLabel(QStringLiteral("Livret"), parent);
        card->setObjectName(QStringLiteral("test.livret-invitation"));
        return card;
    };
    app.services.defaults->set(QStringLiteral("tourCompleted"), false);
    SettingsView view(app.services);
    view.show();
    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("vestaloom.settings.tour")), Qt::LeftButton);
    ASSERT_EQ(view.pane()->objectName(), SettingsIds::tourPane);
    // The same button is used for the whole tour, so it must stay in place from one step to the
    // next.
    auto* next = view.pane()->findChild<QAbstractButton*>(DSPanelIdentifiers::tourNext);
    ASSERT_NE(next, nullptr);
    // The number of steps comes from the tour itself, so adding a step does not break the test.
    const int steps = int(DSOnboardingTour::steps().size());
    // Clicks one time fewer than there are steps, which ends on the last one: with four steps,
    // three clicks. Before each click the invitation must still be absent.
    for (int step = 1; step < steps; ++step) {
        EXPECT_EQ(view.pane()->findChild<QWidget*>(QStringLiteral("test.livret-invitation")), nullptr) << step;
        QTest::mouseClick(next, Qt::LeftButton);
    }
    EXPECT_NE(view.pane()->findChild<QWidget*>(QStringLiteral("test.livret-invitation")), nullptr);
    // Reaching the last step does not complete the tour; the click that leaves it does.
    EXPECT_EQ(app.services.defaults->boolValue(QStringLiteral("tourCompleted")), false);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(app.services.defaults->boolValue(QStringLiteral("tourCompleted")), true);
}
