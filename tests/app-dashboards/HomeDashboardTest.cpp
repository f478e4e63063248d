// The home dashboard and its inspector offscreen: tiles, chart clicks, reset, store changes.
#include "app-dashboards/DashboardsFixture.h"
#include "dashboards/DashboardCharts.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardInspection.h"
#include "dashboards/DashboardInspectorModel.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardTile.h"
#include "dashboards/HomeDashboardModel.h"
#include "dashboards/HomeDashboardView.h"
#include "design/DSColor.h"
#include "design/DSSmallPanels.h"
#include "model/Brand.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QPieSeries>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace
{
using S = DashboardSelection;

// Drives the home dashboard and its inspector through clicks, selections and store changes, and
// checks the park reading they draw their figures from. Views and inspectors in a test share
// app.services and state, so a choice made in one reaches the other through the state, and
// selection() reads it back from there. Item changes are made on the context and followed by
// save() before their effect is checked. The later tests work mostly without widgets: they compare
// the reading that DashboardPark keeps up to date with one made from scratch on the same facts.
class HomeDashboardTest : public DashboardsFixture
{
protected:
    OptionalSelection selection() const { return DashboardSelections::fromVariant(state.dashboardSelection()); }
    DashboardTile* tile(HomeDashboardView& view, const char* key)
    {
        // The tile is found by object name, the prefix followed by the key. An unknown key gives
        // null, and the callers use the result directly, so a key here has to match a tile the
        // view makes.
        return view.findChild<DashboardTile*>(DashboardIds::tilePrefix + key);
    }
    // Forty items on seven titles and many equal dates, saved.
    QList<WarrantyItem*> fortyItems()
    {
        QList<WarrantyItem*> items;
        // Item 8, for example, is "Objet 1", bought on 9 September 2021 for 80 with a duration of
        // 12 months. Durations run through 12, 24, 36 and 48, and days stop at 27, so the date
        // exists in whatever month it falls.
        for (int i = 0; i < 40; ++i)
            items.append(item(QStringLiteral("Objet %1").arg(i % 7), paris(2020 + i % 7, 1 + i % 12, 1 + i % 27),
                12 + i % 4 * 12, QString(), 10.0 * i));
        save();
        return items;
    }
};

TEST_F(HomeDashboardTest, EmptyParkShowsZerosAndNoRecentItem)
{
    HomeDashboardView view(app.services, state);
    for (const HomeDashboardModel::Tile& t : view.model().tiles()) {
        // This tile shows an amount with its currency rather than a bare "0", so it is left out
        // here and checked by its beginning below.
        if (t.key != QLatin1String("valeur-couverte")) {
            EXPECT_EQ(t.value, "0") << t.label.toStdString();
        }
    }
    EXPECT_TRUE(view.model().tiles()[1].value.startsWith(u'0')) << "a zero amount in the park currency";
    // The view is not shown in this test, so isVisible() would be false for any child. isHidden()
    // tells only whether the widget itself was hidden.
    EXPECT_FALSE(view.findChild<QWidget*>(DashboardIds::recentEmpty)->isHidden());
    EXPECT_EQ(view.chart(1)->height(), 40 + 28) << "one row high without bars";
}

TEST_F(HomeDashboardTest, TheStatusRingHasItsLegendInTheRingsColours)
{
    HomeDashboardView view(app.services, state);
    auto* legend = view.findChild<DSChartLegend*>(DashboardIds::statusLegend);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->columns(), 2);
    // The expected colours come from the legend's own palette, so the test holds under a light or
    // a dark system theme.
    const QList<QColor> colours = DSChartPalette::status(legend->palette());
    const QList<DSChartLegendEntry> expected { { "Valide", colours[0] }, { "Expire bientôt", colours[1] },
        { "Expirée", colours[2] }, { "Renouvellement requis", colours[3] } };
    // The park is empty, yet the four statuses are listed: the legend doesn't depend on which
    // sectors the ring has.
    EXPECT_EQ(legend->entries(), expected);
    // Below the ring, in the same card.
    EXPECT_EQ(legend->parentWidget(), view.chart(0)->parentWidget());

    // A switch to dark gives the legend the dark colours.
    QPalette dark = legend->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    // The palette is set on the card and not on the legend, which receives it by inheritance from
    // its parent and has to work out its entries again.
    legend->parentWidget()->setPalette(dark);
    EXPECT_EQ(legend->entries().first().color, DSChartPalette::status(dark).first());
}

// Narrowing gives the tiles the width of the columns that remain, and the page never scrolls
// sideways: the chart titles wrap instead of being cut.
TEST_F(HomeDashboardTest, NarrowingKeepsNoEmptyTileColumnAndNoSidewaysScroll)
{
    item("Four", paris(2026, 1, 1), 24, QStringLiteral("Marque au nom plutôt long"), 300);
    save();
    HomeDashboardView view(app.services, state);
    // The page is first laid out wide, so that narrowing it has columns to give up. Each resize is
    // followed by processEvents() because the layout runs on posted events, and widths read before
    // that would be the old ones.
    view.resize(1000, 900);
    view.show();
    QCoreApplication::processEvents();
    view.resize(420, 900);
    QCoreApplication::processEvents();
    // Tiles are measured against the widget that holds them, with 4 pixels of slack. If an empty
    // second column kept its share, a tile would get about half of this width.
    const int gridWidth = view.tiles().first()->parentWidget()->width();
    for (DashboardTile* t : view.tiles())
        EXPECT_GE(t->width(), gridWidth - 4) << "one column at this width";
    // A maximum of 0 means that the content is no wider than the viewport.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    view.resize(360, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

TEST_F(HomeDashboardTest, RecentItemsAndPointsOfAttentionAreRuledRowByRow)
{
    // Two expired items give two rows in both lists: they are the recent items, and they are
    // points of attention as well.
    item("Expirée 1", paris(2020, 1, 1));
    item("Expirée 2", paris(2020, 2, 1));
    save();
    HomeDashboardView home(app.services, state);
    home.resize(760, 1400);
    home.show();
    DashboardInspectorView inspector(app.services, state);
    inspector.resize(360, 700);
    inspector.show();
    QCoreApplication::processEvents();
    for (auto* list : { home.findChild<QListView*>(DashboardIds::recentList),
             inspector.findChild<QListView*>(DashboardIds::inspectorList) }) {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), 2);
        // The picture is taken of the viewport because visualRect() gives its rectangles in
        // viewport coordinates; a grab of the whole list would be shifted by its frame.
        const QImage shot = list->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            const int x = cell.left() + 6;
            // A divider along the bottom of the row, the background just above it.
            EXPECT_NE(shot.pixel(x, cell.bottom()), shot.pixel(x, cell.bottom() - 3))
                << list->objectName().toStdString() << " row " << row;
        }
    }
}

TEST_F(HomeDashboardTest, TilesSetTheirSelectionAndNeverClearIt)
{
    item("Bientôt", paris(2024, 3, 25));
    save();
    HomeDashboardView view(app.services, state);
    view.resize(760, 1000);

    QTest::mouseClick(tile(view, "sous-30-jours"), Qt::LeftButton);
    EXPECT_EQ(selection(), S::expirationWindow(30));
    EXPECT_TRUE(tile(view, "sous-30-jours")->isSelected());
    // A tile sets its selection, whereas a ring sector or a chart bar toggles it, so the second
    // click has to leave the state untouched.
    QTest::mouseClick(tile(view, "sous-30-jours"), Qt::LeftButton);
    EXPECT_EQ(selection(), S::expirationWindow(30)) << "clicking the selected tile keeps it";

    QTest::mouseClick(tile(view, "valeur-couverte"), Qt::LeftButton);
    EXPECT_EQ(selection(), S::all());
    // Two tiles stand for the same selection. The highlight follows the selection and not the tile
    // that was clicked, so the one that wasn't clicked lights up too.
    EXPECT_TRUE(tile(view, "equipements")->isSelected()) << "both tiles of all are drawn selected";
    EXPECT_FALSE(tile(view, "sous-30-jours")->isSelected());
    QTest::mouseClick(tile(view, "a-renouveler"), Qt::LeftButton);
    EXPECT_EQ(selection(), S::ofStatus(WarrantyStatus::renewalRequired));
    QTest::mouseClick(tile(view, "a-remplacer"), Qt::LeftButton);
    EXPECT_EQ(selection(), S::replacementWindow(12));
}

TEST_F(HomeDashboardTest, RingClickTogglesTheStatusAndTheInspectorFollows)
{
    // Two of the three items are valid, so their sector covers 240 of the 360 degrees, clockwise
    // from the top of the ring.
    item("Valide A");
    item("Valide B");
    item("Expiré", paris(2020, 1, 1));
    save();
    HomeDashboardView view(app.services, state);
    view.resize(760, 1000);
    view.show();
    DashboardInspectorView inspector(app.services, state);
    auto* title = inspector.findChild<QLabel*>(DashboardIds::inspectorTitle);
    auto* reset = inspector.findChild<QPushButton*>(DashboardIds::inspectorReset);
    // Without a selection the inspector falls back to the points of attention, and has nothing to
    // reset.
    EXPECT_EQ(title->text(), "Points d’attention");
    EXPECT_TRUE(reset->isHidden());

    // Just right of straight up from the centre of the ring: the valid sector comes first.
    ChartClickLayer* layer = view.chart(0)->clickLayer();
    // The half is rounded up so that the point doesn't fall left of the centre, where the last
    // sector ends: a width of 201 has its centre at 100.5 and gives x = 101.
    const QPoint up((layer->width() + 1) / 2, 5);
    QTest::mouseClick(layer, Qt::LeftButton, {}, up);
    EXPECT_EQ(selection(), S::ofStatus(WarrantyStatus::valid));
    EXPECT_EQ(title->text(), "Valide");
    EXPECT_EQ(inspector.model().items().size(), 2);
    EXPECT_FALSE(reset->isHidden());

    QTest::mouseClick(layer, Qt::LeftButton, {}, up);
    EXPECT_EQ(selection(), std::nullopt) << "the same sector again clears";

    // The click layer is a rectangle around the ring, so its corner lies on the layer but on no
    // sector. Nothing is selected at this point, and a click wrongly matched to a sector would
    // show as a new selection.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(layer->width() - 1, layer->height() - 1));
    EXPECT_EQ(selection(), std::nullopt) << "outside the circle";

    // This selection comes from the model and not from a click on a chart; the reset has to clear
    // it in the same way.
    view.model().select(S::category("Autre"));
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(selection(), std::nullopt);
    EXPECT_EQ(title->text(), "Points d’attention");
}

TEST_F(HomeDashboardTest, BarClickAndAccessibilityFiltersToggleTheirName)
{
    item("Télé", paris(2026, 1, 1), 24, QStringLiteral("Acme"), 500);
    item("Radio", paris(2026, 1, 1), 24, QString(), 100);
    save();
    HomeDashboardView view(app.services, state);
    view.resize(760, 1000);
    view.show();
    DashboardChart* brands = view.chart(2);
    // Rows go from the largest value to the smallest, 500 then 100, and the item without a brand
    // gets a row of its own under "Sans marque".
    ASSERT_EQ(brands->rowNames(), QStringList({ "Acme", "Sans marque" }));
    // Two rows share the height of the plot, so the second spans 0.5 to 1 and its middle is at
    // 0.75. The row is found from the height of the click, which lets a short bar be chosen along
    // its whole row.
    const QRectF plot = brands->plotArea();
    // Second row, at the far right of the plot where no bar reaches.
    QTest::mouseClick(brands->clickLayer(), Qt::LeftButton, {},
        QPoint(int(plot.right()) - 2, int(plot.top() + plot.height() * 0.75)));
    EXPECT_EQ(selection(), S::brand("Sans marque"));

    // There is one filter per status, in the order of the legend, even for a status without items.
    // Both items run until 2028, so nothing is expired here and the filter on "Expirée" still sets
    // its selection.
    const QList<QAction*> filters = view.chart(0)->actions();
    ASSERT_EQ(filters.size(), 4);
    filters[2]->trigger(); // "Filtrer sur Expirée"
    EXPECT_EQ(selection(), S::ofStatus(WarrantyStatus::expired));
    // A no-break space stands before the euro sign; with a plain space the comparison would fail
    // though the two texts look alike.
    EXPECT_EQ(brands->accessibleDescription(), QStringLiteral("Acme : 500,00\u00A0€, Sans marque : 100,00\u00A0€"));
}

// The marks under the category bars, as the chart draws them, are distinct whole numbers from 0
// up to at least the largest count.
TEST_F(HomeDashboardTest, TheCategoryCountsAreMarkedInWholeNumbers)
{
    const ItemCategory kinds[] = { ItemCategory::appliance, ItemCategory::computing, ItemCategory::vehicle };
    // Counts per category, the largest first, as counts.first() is used below as the maximum. { 7,
    // 2, 1 } makes seven appliances, two computing devices and one vehicle. Small counts are the
    // hard ones: an axis from 0 to 1 cut into four steps would be marked 0.25, 0.5 and so on.
    const QList<int> cases[] = { { 1 }, { 2 }, { 3, 1 }, { 7, 2, 1 } };
    for (const QList<int>& counts : cases) {
        // Items of the previous case are removed first, or its counts would add to this one. The
        // removals and the new items are saved together before the view is made.
        for (WarrantyItem* old : context().fetch<WarrantyItem>())
            context().remove(old);
        for (int c = 0; c < counts.size(); ++c)
            for (int i = 0; i < counts[c]; ++i)
                item(QStringLiteral("Appareil %1-%2").arg(c).arg(i), paris(2026, 1, 1), 24, QString(), std::nullopt,
                    kinds[c]);
        save();
        HomeDashboardView view(app.services, state);
        view.resize(760, 1000);
        view.show();
        QChart* chart = view.chart(1)->chartView()->chart();
        // The chart gets its plot area only once it is laid out. Read too early it is empty, and
        // the search for labels below it would have no meaning.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->plotArea().isEmpty(); }));
        // The plot area is in the chart's coordinates and the text items are measured in the
        // scene's, so it is mapped before the two are compared.
        const QRectF plot = chart->mapRectToScene(chart->plotArea());
        QMap<qreal, QString> marks; // left to right
        for (QGraphicsItem* shown : chart->scene()->items()) {
            const auto* text = dynamic_cast<QGraphicsTextItem*>(shown);
            // A text counts as a mark when it starts at or below the foot of the plot, with one
            // pixel of slack. That leaves out the category names beside the bars. The map is keyed
            // by horizontal position, so it sorts the marks whatever order the scene lists them
            // in.
            if (text && text->isVisible() && text->sceneBoundingRect().top() >= plot.bottom() - 1)
                marks.insert(text->sceneBoundingRect().center().x(), text->toPlainText());
        }
        const QString what
            = QStringLiteral("counts %1: marks %2").arg(QString::number(counts.first()), marks.values().join(u' '));
        // Stops the case before marks.first() is called on an empty map, which is not allowed.
        ASSERT_GE(marks.size(), 2) << what.toStdString();
        int previous = -1;
        for (const QString& mark : marks) {
            bool whole = false;
            const int value = mark.toInt(&whole);
            EXPECT_TRUE(whole) << what.toStdString();
            // Starting from -1 lets 0 through as the first mark. The strict comparison then
            // catches repeats: marks at 0, 0.5 and 1 rounded to whole numbers would show the same
            // figure twice.
            EXPECT_GT(value, previous) << what.toStdString();
            previous = value;
        }
        EXPECT_EQ(marks.first(), QStringLiteral("0")) << what.toStdString();
        // After the loop, previous holds the rightmost mark, so this checks that the axis reaches
        // the longest bar.
        EXPECT_GE(previous, counts.first()) << what.toStdString();
    }
}

TEST_F(HomeDashboardTest, StoreChangesRecomputeTheFigures)
{
    // Both are made before the items exist and nobody asks them to refresh, so the figures below
    // can only come from their own reaction to the save.
    HomeDashboardView view(app.services, state);
    DashboardInspectorModel inspector(app.services, state);
    state.setDashboardSelection(DashboardSelections::toVariant(S::all()));
    EXPECT_EQ(tile(view, "equipements")->value(), "0");

    // Given an item saved elsewhere in the main context
    item("Nouveau");
    sold("Vendu");
    save();

    EXPECT_EQ(tile(view, "equipements")->value(), "1") << "the sold item does not count";
    EXPECT_EQ(view.model().recentItems().size(), 2) << "but it is among the recent items";
    EXPECT_EQ(inspector.items().size(), 2) << "and all lists it";
}

// A store change draws again only the charts whose rows it changed; the others keep the chart
// they show.
TEST_F(HomeDashboardTest, AStoreChangeRedrawsOnlyTheChartsWhoseRowsChanged)
{
    WarrantyItem* tv = item("Télé", paris(2026, 1, 1), 24, QStringLiteral("Acme"), 500);
    save();
    HomeDashboardView view(app.services, state);
    // The cases build on each other: each starts from the store the one before left, which is why
    // the figures after the loop include both the price of 700 and the radio.
    const struct {
        const char* name;
        std::function<void()> change;
        bool status, category, brand; // drawn again
    } cases[] = {
        { "a new title changes no row", [&] { tv->setTitle(QStringLiteral("Téléviseur")); }, false, false, false },
        { "a new price changes the brand's value", [&] { tv->setPurchasePrice(700.0); }, false, false, true },
        { "an expired item without brand changes all three",
            [&] { item("Radio", paris(2020, 1, 1), 24, QString(), 100, ItemCategory::audioVideo); }, true, true, true },
    };
    for (const auto& c : cases) {
        // A redraw replaces the chart object, so a guarded pointer to the old one turns null when
        // it is deleted. A chart left alone keeps its object, and its pointer stays set.
        QList<QPointer<QChart>> shown;
        for (int i = 0; i < 3; ++i)
            shown.append(view.chart(i)->chartView()->chart());
        c.change();
        save();
        // The replaced charts are deleted later, by an event that would normally wait for the
        // event loop. Without this line they would still be alive here and a redraw would look
        // like none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool expected[] = { c.status, c.category, c.brand };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[i].isNull(), expected[i]) << c.name << ", chart " << i;
            EXPECT_NE(view.chart(i)->chartView()->chart(), nullptr);
        }
    }
    // What the redrawn charts show is the new rows.
    EXPECT_EQ(
        view.chart(2)->accessibleDescription(), QStringLiteral("Acme : 700,00\u00A0€, Sans marque : 100,00\u00A0€"));
    EXPECT_EQ(view.chart(1)->rowNames().size(), 2);
    // value(0) gives null when the chart has no series, which the next check catches. The cast
    // itself isn't checked: it relies on the pie being the first series.
    const auto* ring = static_cast<QPieSeries*>(view.chart(0)->chartView()->chart()->series().value(0));
    ASSERT_NE(ring, nullptr);
    // Only statuses that have items get a sector, though the legend names four.
    EXPECT_EQ(ring->count(), 2) << "a valid and an expired sector";
}

TEST_F(HomeDashboardTest, SelectionsRecolourTheBarsAndKeepOneFilterPerRow)
{
    item("Télé", paris(2026, 1, 1), 24, QStringLiteral("Acme"), 500);
    item("Radio", paris(2026, 1, 1), 24, QStringLiteral("Bolt"), 100);
    save();
    HomeDashboardView view(app.services, state);
    DashboardChart* brands = view.chart(2);
    // The comparisons below are between pointers: equality means that the very same action objects
    // were kept, not merely actions with the same text.
    const QList<QAction*> before = brands->actions();
    ASSERT_EQ(before.size(), 2);
    // In tenths: whole (10) or dimmed (3), per bar from the top.
    const auto opacities = [&] {
        QList<long> out;
        // Each bar has a bar set of its own, so one row can be dimmed without the others. The
        // series is fetched anew on each call because the chart may have been replaced since the
        // last one.
        const auto* bars = static_cast<QHorizontalStackedBarSeries*>(brands->chartView()->chart()->series().value(0));
        for (QBarSet* set : bars->barSets())
            out.append(std::lround(set->color().alphaF() * 10));
        return out;
    };

    view.model().toggle(S::brand("Bolt"));
    EXPECT_EQ(opacities(), QList<long>({ 3, 10 })) << "Acme dimmed, Bolt whole";
    // The state holds one selection, so the category takes the place of the brand and the bars
    // return to full colour.
    view.model().toggle(S::category("Autre"));
    EXPECT_EQ(opacities(), QList<long>({ 10, 10 })) << "another kind of selection dims no bar";
    EXPECT_EQ(brands->actions(), before) << "a selection keeps the filters as they are";

    // A store change that keeps the names keeps the filters; a new name replaces them.
    item("Lampe", paris(2026, 1, 1), 24, QStringLiteral("Acme"), 50);
    // Acme goes from 500 to 550 and Bolt stays at 100, so the values change while the names and
    // their order do not.
    save();
    EXPECT_EQ(brands->actions(), before);
    item("Four", paris(2026, 1, 1), 24, QStringLiteral("Cuit"), 70);
    save();
    // From here on the pointers in before may refer to deleted actions, so only the current ones
    // are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(brands->actions().size(), 3);
    // actions() lists just what is attached to the chart. Counting the child objects also finds
    // actions that were detached but not deleted.
    EXPECT_EQ(brands->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly).size(), 3)
        << "the replaced filters are gone, not piled up";
}

TEST_F(HomeDashboardTest, TheParkIsReadAgainAfterAStoreChangeOrOnANewDayOnly)
{
    item("Premier");
    save();
    DashboardPark& park = DashboardPark::of(app.services, nullptr);
    QSignalSpy changed(&park, &DashboardPark::changed);
    // The first reading fixes the moment the cases are counted from; its own time shows later
    // whether it was kept or made again.
    const QDateTime first = park.reading().now;
    // The fixture's clock stands at noon, so three hours later is still the same day and the
    // reading keeps its noon time. One day later the date differs and the time moves on with it.
    const struct {
        const char* name;
        QDateTime now;
        QDateTime readAt;
    } cases[] = {
        { "later the same day: the reading is kept", first.addSecs(3 * 3600), first },
        { "the next day: read again", first.addDays(1), first.addDays(1) },
    };
    for (const auto& c : cases) {
        // The clock refers to the case and stays set after the loop. That works because cases
        // lives until the end of the test, and it makes the reading after the save fall on the
        // second day.
        app.services.now = [&] { return c.now; };
        EXPECT_EQ(park.reading().now, c.readAt) << c.name;
    }
    // A new reading made because somebody asked for it sends no signal, as the caller already gets
    // the result. Only the store change below does.
    EXPECT_EQ(changed.count(), 0);

    item("Second");
    save();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(park.reading().byExpiration.size(), 2);
    EXPECT_EQ(&DashboardPark::of(app.services, nullptr), &park) << "one park per main context";
}

// After changes of single items the reading moves only their entries, and is what a reading of
// every item gives: the same order, day counts, replacements and figures.
TEST_F(HomeDashboardTest, AReadingAfterItemChangesIsWhatAFullReadingGives)
{
    const QList<WarrantyItem*> items = fortyItems();
    DashboardPark& park = DashboardPark::of(app.services, nullptr);
    // The result is dropped, but the call is needed: without a reading to start from, the first
    // change would be met by a full reading and no entry would be moved.
    park.reading();
    // The changes add up, so their order matters. Item 30 is removed along the way and must not be
    // touched afterwards; the last change takes items 1, 4, 7 up to 37 and so steps over it.
    const std::function<void()> changes[] = {
        [&] { items[3]->setPurchaseDate(paris(2025, 12, 30)); },
        [&] { items[7]->setTitle(QStringLiteral("Objet 0")); },
        [&] {
            items[11]->setWarrantyDurationMonths(120);
            items[12]->setLifecycle(LifecycleStatus::sold);
        },
        [&] { items[20]->setPurchaseDate(QDateTime()); },
        [&] { context().remove(items[30]); },
        [&] { item(QStringLiteral("Nouveau"), paris(2025, 6, 1)); },
        [&] { items[5]->setPurchasePrice(999.0); },
        [&] {
            // Many at once, as a brand's change: some move, some stay, some land on equal dates.
            for (int i = 1; i < 40; i += 3)
                items[i]->setPurchaseDate(paris(2020 + i % 3, 1 + i % 2, 1 + i % 27));
        },
    };
    for (size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(c);
        changes[c]();
        save();
        const DashboardParkReading& kept = park.reading();
        // The fresh reading uses the time of the kept one, because the days remaining depend on
        // it. It also uses the same facts, so equal facts at one index mean the same item at the
        // same place in the order.
        const DashboardParkReading fresh = DashboardParkReading::read(park.facts(), kept.now);
        // The loop below indexes both lists with one counter, so a difference in size has to end
        // the test here.
        ASSERT_EQ(kept.byExpiration.size(), fresh.byExpiration.size());
        for (size_t i = 0; i < fresh.byExpiration.size(); ++i) {
            EXPECT_EQ(kept.byExpiration[i].facts, fresh.byExpiration[i].facts) << i;
            EXPECT_EQ(kept.byExpiration[i].daysRemaining, fresh.byExpiration[i].daysRemaining) << i;
            EXPECT_EQ(kept.byExpiration[i].replacementDue, fresh.byExpiration[i].replacementDue) << i;
        }
        EXPECT_EQ(kept.replacementsDue, fresh.replacementsDue);
        EXPECT_EQ(kept.snapshot, fresh.snapshot);
    }
}

// An inspector made again (a return to the dashboard) lists what is kept from the last one only
// while the items and the selection are those it was worked out for: after each change, or with
// another selection, it lists what a full reading gives.
TEST_F(HomeDashboardTest, AnInspectorMadeAgainListsWhatAFullReadingGives)
{
    const QList<WarrantyItem*> items = fortyItems();
    struct Step {
        const char* name;
        OptionalSelection selection;
        std::function<void()> change;
    };
    // The first two steps are the same, which gives the second inspector a chance to reuse what
    // the first one worked out. Later steps change the items, the selection or both. Changes add
    // up, so item 35 isn't used again once it is removed.
    const Step steps[] = {
        { "points d’attention", std::nullopt, {} },
        { "the same again", std::nullopt, {} },
        { "an item expires", std::nullopt, [&] { items[2]->setWarrantyDurationMonths(1); } },
        { "another selection", S::ofStatus(WarrantyStatus::valid), {} },
        { "an item is removed", S::ofStatus(WarrantyStatus::valid), [&] { context().remove(items[35]); } },
        { "a brand", S::brand(QStringLiteral("Sans marque")), {} },
        { "a new item", S::all(), [&] { item(QStringLiteral("Nouveau"), paris(2025, 6, 1)); } },
        { "back to none", std::nullopt, [&] { items[9]->setTitle(QStringLiteral("Objet 0")); } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // An empty function stands for a step without any change, and then there is no save
        // either: a save could make the kept list be worked out again and hide what the step is
        // about.
        if (step.change) {
            step.change();
            save();
        }
        // The selection is set before the inspector is made, so what it lists is its first result
        // and not an update. It is destroyed at the end of the step, and the next step starts with
        // a new one.
        state.setDashboardSelection(DashboardSelections::toVariant(step.selection));
        const DashboardInspectorModel inspector(app.services, state);
        const auto index = facts();
        EXPECT_EQ(inspector.items(),
            DashboardInspection::listedItems(
                DashboardParkReading::read(*index, app.services.now()), *index, step.selection));
    }
}

// A park read whole gives its figures at once and its order from a worker; what changed while the
// worker ordered is put in afterwards: the reading is then what a full reading gives, and the
// inspector, which listed nothing meanwhile without saying the park is empty, lists its items.
TEST_F(HomeDashboardTest, AnOrderWorkedOutApartIsWhatAFullReadingGives)
{
    // With the limit at 0, even a park of forty items is ordered by the worker. The setting is
    // static and outlives the test, so it is put back in a destructor, which also runs when a
    // failed ASSERT leaves the test early.
    struct Apart {
        Apart() { DashboardPark::setOrderedApartFrom(0); }
        ~Apart() { DashboardPark::setOrderedApartFrom(5000); }
    } apart;
    const QList<WarrantyItem*> items = fortyItems();
    DashboardPark& park = DashboardPark::of(app.services, nullptr);
    DashboardInspectorModel inspector(app.services, state);
    QSignalSpy ordered(&park, &DashboardPark::ordered);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "nothing changes", [] {} },
        { "an item moves", [&] { items[3]->setPurchaseDate(paris(2025, 12, 30)); } },
        { "a title changes on an equal date", [&] { items[7]->setTitle(QStringLiteral("Objet 0")); } },
        { "an item is added", [&] { item(QStringLiteral("Nouveau"), paris(2025, 6, 1)); } },
        { "an item is removed", [&] { context().remove(items[30]); } },
        { "many move at once",
            [&] {
                // Stopping at 28 keeps clear of item 30, which the case before removed.
                for (int i = 1; i < 30; i += 3)
                    items[i]->setPurchaseDate(paris(2020 + i % 3, 1 + i % 2, 1 + i % 27));
            } },
    };
    QDateTime day = app.services.now();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new day reads the park whole again, ordered apart.
        day = day.addDays(1);
        app.services.now = [day] { return day; };
        // This call meets the new day and starts the full reading; its figures are there at once,
        // but the order is not. It has to come before the change, which is meant to fall while the
        // worker is ordering.
        EXPECT_FALSE(park.figures().ordered);
        inspector.refresh();
        EXPECT_TRUE(inspector.pending());
        EXPECT_TRUE(inspector.items().isEmpty());
        c.change();
        save();
        // wait() accepts only a signal sent during the call, for up to five seconds. The worker's
        // result must therefore arrive through the event loop, after the change was saved and not
        // before.
        EXPECT_TRUE(ordered.wait(5000));
        const DashboardParkReading& kept = park.figures();
        ASSERT_TRUE(kept.ordered);
        const DashboardParkReading fresh = DashboardParkReading::read(park.facts(), kept.now);
        ASSERT_EQ(kept.byExpiration.size(), fresh.byExpiration.size());
        for (size_t i = 0; i < fresh.byExpiration.size(); ++i) {
            EXPECT_EQ(kept.byExpiration[i].facts, fresh.byExpiration[i].facts) << i;
            EXPECT_EQ(kept.byExpiration[i].daysRemaining, fresh.byExpiration[i].daysRemaining) << i;
        }
        EXPECT_EQ(kept.replacementsDue, fresh.replacementsDue);
        EXPECT_EQ(kept.snapshot, fresh.snapshot);
        // refresh() isn't called again: the inspector fills its list by itself once the order has
        // arrived.
        EXPECT_FALSE(inspector.pending());
        EXPECT_EQ(inspector.items(), DashboardInspection::listedItems(fresh, park.facts(), std::nullopt));
    }
}

// The item list and the dashboards read one index of the context's items: a brand's new name is
// read once for both, and the new day the dashboards read reaches the list too.
TEST_F(HomeDashboardTest, TheItemListAndTheDashboardsShareTheContextsItemFacts)
{
    auto* brand = context().create<Brand>(QUuid::createUuid(), QStringLiteral("Acme"), std::nullopt, paris(2026, 1, 1));
    item("Premier")->setBrandEntity(brand);
    save();
    MainWindowModel window(&context(), app.services.calendar);
    DashboardPark& park = DashboardPark::of(app.services, nullptr);
    // The addresses are compared: it has to be one object, not two with equal contents. The rest
    // of the test relies on it.
    ASSERT_EQ(&park.facts(), &window.live().index());
    QSignalSpy parkChanged(&park, &DashboardPark::changed);
    QSignalSpy listChanged(&window.live(), &LiveItemIndex::itemsChanged);

    // The brand is renamed and the item itself isn't touched, so the facts have to find which
    // items use the brand. One save gives one signal to the list and one to the dashboards.
    brand->setName(QStringLiteral("Acme France"));
    save();
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(parkChanged.count(), 1);
    ASSERT_EQ(park.reading().byExpiration.size(), 1);
    EXPECT_EQ(park.reading().byExpiration.front().facts->brandName, QStringLiteral("Acme France"));

    const QDateTime nextDay = AppServicesFixture::pinnedNow().addDays(1);
    app.services.now = [&] { return nextDay; };
    // Only the dashboards ask for a reading here. It moves the shared index to the new day, and
    // the list hears of that through its own signal: its count goes from 1 to 2 while that of the
    // park stays at 1.
    EXPECT_EQ(park.reading().now, nextDay);
    EXPECT_EQ(listChanged.count(), 2) << "the list shows the statuses of the new day";
    EXPECT_EQ(window.live().index().now(), nextDay);
    EXPECT_EQ(parkChanged.count(), 1) << "a reading asked for is not announced";
}

} // namespace
