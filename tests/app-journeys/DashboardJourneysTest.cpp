// Journeys to "Accueil" over the demonstration household: the home dashboard read and built ahead
// once the launch is done, and its page shown again on a return, with the items as they are.
#include "JourneyFixture.h"

#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardInspectorModel.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardTile.h"
#include "dashboards/HomeDashboardView.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/SidebarView.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"

#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTimeZone>

namespace
{
// The window can hold a HomeDashboardView that is out of sight, before the first visit as well as
// after one. These helpers therefore move through the sidebar like a user and look at the visible
// page, while the tests keep their own pointer to follow a page while it is hidden.
class DashboardJourneys : public JourneyFixture
{
protected:
    // Clicks the sidebar row, then waits until the model's destination has the same identifier:
    // "all" gives "vestaloom.sidebar.all". A failed assertion here ends this helper but not the
    // test that called it, which is why the tests check again for the page they expect.
    void go(const QString& destination)
    {
        auto* sidebar = mainWindow()->findChild<SidebarView*>(MainWindowIds::sidebar);
        ASSERT_NE(sidebar, nullptr);
        const QString identifier = QStringLiteral("vestaloom.sidebar.") + destination;
        click(sidebar, sidebar->rowOf(identifier));
        ASSERT_TRUE(waitFor([&] {
            const auto& d = page()->model().state().destination();
            return d && SidebarModel::identifierOf(*d) == identifier;
        }));
        // The column left behind goes as the window's events run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null while another destination is shown, even when a dashboard page exists: isVisible() is
    // false for a widget whose parent is hidden.
    HomeDashboardView* shownHome() const
    {
        for (auto* view : mainWindow()->findChildren<HomeDashboardView*>())
            if (view->isVisible())
                return view;
        return nullptr;
    }
    // Call it only once shownHome() is not null, since the result is used unchecked. A missing
    // tile gives an empty text, which toInt() turns into 0.
    QString tileValue(const char* key) const
    {
        auto* tile = shownHome()->findChild<DashboardTile*>(DashboardIds::tilePrefix + key);
        return tile ? tile->value() : QString();
    }
};

TEST_F(DashboardJourneys, TheLaunchPassLeavesTheHomePageBuiltOnItsFiguresBeforeTheFirstVisit)
{
    launch({ QStringLiteral("-demo-data") });
    ASSERT_NE(page(), nullptr);
    ModelContext* context = shell().services().context;
    ASSERT_TRUE(waitFor([&] { return context->findChild<DashboardPark*>() != nullptr; }))
        << "the park is read once the launch pass is done, without a visit";
    DashboardPark* park = context->findChild<DashboardPark*>();
    EXPECT_TRUE(waitFor([&] { return park->figures().ordered; }));
    // Taken once the figures are ordered and before the visit, so that a second reading caused by
    // the visit would show as a different number below.
    const quint64 generation = park->generation();
    // A QPointer turns null if the page is destroyed. Were the visit to replace the page built
    // ahead, the comparison below would fail instead of matching a stale address.
    QPointer<HomeDashboardView> ahead;
    ASSERT_TRUE(waitFor([&] { return (ahead = mainWindow()->findChild<HomeDashboardView*>()) != nullptr; }))
        << "the page is built out of sight";
    EXPECT_FALSE(ahead->isVisible());

    go(QStringLiteral("dashboard"));
    ASSERT_TRUE(waitFor([&] { return shownHome() != nullptr; }));
    EXPECT_EQ(shownHome(), ahead.data());
    EXPECT_EQ(park->generation(), generation) << "the first visit reads what was read ahead";
    auto* inspector = mainWindow()->findChild<DashboardInspectorView*>();
    ASSERT_NE(inspector, nullptr);
    // Checked without waiting: the inspector must have its items as soon as the page shows.
    EXPECT_FALSE(inspector->model().pending());
    EXPECT_FALSE(inspector->model().items().isEmpty()) << "the demonstration has points of attention";
}

TEST_F(DashboardJourneys, AReturnToAccueilShowsItsPageAgainWithTheItemsAddedMeanwhile)
{
    launch({ QStringLiteral("-demo-data") });
    ASSERT_NE(page(), nullptr);
    go(QStringLiteral("dashboard"));
    ASSERT_TRUE(waitFor([&] { return shownHome() != nullptr; }));
    const QPointer<HomeDashboardView> first = shownHome();
    const int count = tileValue("equipements").toInt();
    // Rules out the 0 that a missing tile would give, which would make the later count + 1
    // meaningless.
    ASSERT_GT(count, 0);
    // Scrolled to the end before leaving, so that the 0 expected on return shows the position was
    // reset rather than never changed.
    first->verticalScrollBar()->setValue(first->verticalScrollBar()->maximum());

    go(QStringLiteral("all"));
    EXPECT_EQ(shownHome(), nullptr);
    // Bought today: the latest purchase, first of the recent items.
    ModelContext& context = *shell().services().context;
    // Chosen here so that the first recent row can be recognised by its identifier rather than by
    // its title.
    const QUuid added = QUuid::createUuid();
    context.create<WarrantyItem>(added, QStringLiteral("Robot pâtissier acheté ce jour"), ItemCategory::other,
        QString(), nullptr, std::nullopt, std::nullopt, shell().services().now(), qint64(24), std::optional<double>(),
        QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {},
        false);
    context.save();
    // Behind the list, the page leaves its figures for the return.
    auto* tile = first->findChild<DashboardTile*>(DashboardIds::tilePrefix + "equipements");
    ASSERT_NE(tile, nullptr);
    // The tile is reached through the kept pointer, as tileValue() needs a visible page. The old
    // count is still expected here although the new item is already saved.
    EXPECT_EQ(tile->value(), QString::number(count));

    go(QStringLiteral("dashboard"));
    ASSERT_TRUE(waitFor([&] { return shownHome() != nullptr; }));
    EXPECT_EQ(shownHome(), first.data()) << "the page is shown again, not made anew";
    // Hidden pages count too, so a second page built beside the first would be caught.
    EXPECT_EQ(mainWindow()->findChildren<HomeDashboardView*>().size(), 1);
    EXPECT_EQ(tileValue("equipements"), QString::number(count + 1));
    EXPECT_EQ(first->verticalScrollBar()->value(), 0) << "at its top, as a page made afresh";
    auto* recent = first->findChild<QListView*>(DashboardIds::recentList);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->model()->index(0, 0).data(ItemListModel::IdRole).toUuid(), added);

    // Left for the list again: the window closes with the page put aside.
    go(QStringLiteral("all"));
    // go() has already run the deferred deletions, so a pointer that still holds means the page
    // was put aside and not scheduled for deletion. The fixture's destructor then closes the
    // window in that state.
    EXPECT_TRUE(first);
}

} // namespace
