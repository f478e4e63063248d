// Making the widget snapshot from the items' kept facts: counts, the next deadlines and their order.
#include "plans/WidgetSnapshot.h"

#include "analytics/ItemFacts.h"
#include "base/StandardTextOrder.h"
#include "model/EquipmentCategory.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "plans/PlansTestSupport.h"
#include "plans/WidgetSnapshotStore.h"
#include "support/StoreFixture.h"

#include <QObject>
#include <functional>
#include <optional>

namespace
{

// Builds small households of warranty items and checks the widget snapshot made from them: its
// counts, its soonest deadlines, their order and its encoded bytes. The item helper puts an item
// in the fixture's context. The snapshot helper then reads every fact into a new index and hands
// that index to WidgetSnapshot::make. Fixed identifiers keep the JSON and the order of ties the
// same from run to run. One test instead keeps a single index and a tally alive across saves, and
// compares the tally's result with a full pass after each change.
QUuid fixedId(int n)
{
    // The number is padded to twelve decimal digits, so 7 ends in 000000000007. Equal widths make
    // the identifiers sort in the order of their numbers, which the tie test relies on.
    return QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

class WidgetSnapshotTest : public StoreFixture
{
protected:
    // An item with a fixed identifier whose 24 months end at `expiry`.
    WarrantyItem* item(int n, const QString& title, const QDateTime& expiry, const QString& brand = QString())
    {
        WarrantyItem* made = makeItem(title, expiry, 0);
        made->setId(fixedId(n));
        made->setBrand(brand);
        return made;
    }

    // The snapshot of the context's items, from their facts read afresh (with their titles' ranks
    // when `ranked`, as a window that has sorted its list holds them).
    WidgetSnapshot snapshot(int limit, bool ranked = false)
    {
        // The index is built anew at each call, so one test can ask for several limits without a
        // result depending on the call before.
        ItemFactsIndex index(context(), calendar);
        index.setNow(now);
        index.rebuild();
        // Ranks may only change how titles are compared, never the resulting order; the test with
        // the same-day cut runs both ways to hold this.
        if (ranked)
            index.prepareTitleRanks(StandardTextOrder());
        return WidgetSnapshot::make(index, now, limit);
    }
};

TEST_F(WidgetSnapshotTest, TheSnapshotOfAFixedHouseholdHasTheseExactBytes)
{
    // now: Sunday 15 June 2025, noon in Paris; the horizon is 15 July at noon.
    WarrantyItem* washer = item(1, QStringLiteral("Lave-linge"), paris(2025, 6, 20, 9), QStringLiteral("Bosch"));
    // Overdue items are listed first, being the soonest, but are not part of expiringWithin30Days.
    // Without a brand, the entry's detail is the category's label.
    WarrantyItem* tv = item(2, QString::fromUtf8("Téléviseur"), paris(2024, 6, 1, 10)); // expired a year ago
    tv->setCategory(ItemCategory::audioVideo);
    // The horizon is inclusive: this one makes the third expiring item, after the washer and the
    // coffee maker, while the next, one second later, is left out.
    item(3, QStringLiteral("Aspirateur"), paris(2025, 7, 15, 12), QStringLiteral("Dyson")); // on the horizon
    WarrantyItem* oven = item(4, QStringLiteral("Four"), paris(2025, 7, 15, 12).addSecs(1)); // one second past it
    Q_UNUSED(oven);
    WarrantyItem* radio = item(5, QStringLiteral("Radio"), paris(2025, 6, 18), QStringLiteral("Sony"));
    // A sold item drops out of everything: six of the seven items are active, and its expiry on 18
    // June is neither counted nor listed.
    radio->setLifecycleRawValue(QStringLiteral("Vendu"));
    item(6, QStringLiteral("Perceuse"), paris(2027, 1, 1), QStringLiteral("Makita"));
    item(
        7, QString::fromUtf8("Cafetière"), paris(2025, 6, 20, 9), QStringLiteral("Moulinex")); // same day as the washer
    // Two years of life from its purchase two years ago: a replacement due within 12 months.
    auto* laundry = context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Linge"),
        QStringLiteral("washer"), QStringLiteral("#336699"), paris(2020, 1, 1), std::optional<qint64>(24));
    // Bought on 20 June 2023 with 24 months of warranty, the washer still expires on 20 June 2025.
    // The category's 24-month lifespan ends that same day, which gives the one replacement.
    washer->setPurchaseDate(paris(2023, 6, 20, 9));
    washer->setWarrantyDurationMonths(24);
    washer->setCategoryEntity(laundry);
    radio->setCategoryEntity(laundry); // sold: no replacement counted

    const WidgetSnapshot made = snapshot(3);
    // The comparison is on bytes, so key order, the escaped slash and the absence of spaces all
    // count. Instants are written in UTC: noon in Paris in June becomes 10:00Z.
    const char* expected
        = "{\"generatedAt\":\"2025-06-15T10:00:00Z\",\"activeCount\":6,\"expiringWithin30Days\":3,"
          "\"replacementsWithin12Months\":1,\"upcoming\":["
          "{\"id\":\"00000000-0000-0000-0000-000000000002\",\"title\":\"Téléviseur\",\"detail\":\"Audio\\/Vidéo\","
          "\"date\":\"2024-06-01T08:00:00Z\",\"isOverdue\":true},"
          "{\"id\":\"00000000-0000-0000-0000-000000000007\",\"title\":\"Cafetière\",\"detail\":\"Moulinex\","
          "\"date\":\"2025-06-20T07:00:00Z\",\"isOverdue\":false},"
          "{\"id\":\"00000000-0000-0000-0000-000000000001\",\"title\":\"Lave-linge\",\"detail\":\"Bosch\","
          "\"date\":\"2025-06-20T07:00:00Z\",\"isOverdue\":false}],"
          "\"localeIdentifier\":\"fr_FR\"}";
    EXPECT_EQ(QString::fromUtf8(WidgetSnapshotStore::encode(made).value_or("<none>")), QString::fromUtf8(expected));
}

TEST_F(WidgetSnapshotTest, NoItemsGiveZeroCountsAndNoEntries)
{
    const WidgetSnapshot made = snapshot(5);
    EXPECT_EQ(made.activeCount, 0);
    EXPECT_EQ(made.expiringWithin30Days, 0);
    EXPECT_EQ(made.replacementsWithin12Months, 0);
    EXPECT_TRUE(made.upcoming.isEmpty());
    EXPECT_EQ(made.generatedAt, now);
}

TEST_F(WidgetSnapshotTest, TheLimitCutsTheListNotTheCount)
{
    // Item n is due n days from now, so all eight lie within the 30 days and the fifth entry must
    // be "Appareil 5".
    for (int n = 1; n <= 8; ++n)
        item(n, QStringLiteral("Appareil %1").arg(n), now.addDays(n));
    const WidgetSnapshot made = snapshot(5);
    EXPECT_EQ(made.expiringWithin30Days, 8);
    // The size is asserted, not just expected, because last() needs a list that is not empty.
    ASSERT_EQ(made.upcoming.size(), 5);
    EXPECT_EQ(made.upcoming.last().title, QStringLiteral("Appareil 5"));
}

TEST_F(WidgetSnapshotTest, AnItemExpiringExactlyNowIsCountedAndNotOverdue)
{
    // The lower bound is inclusive too: only an expiry strictly before now is overdue.
    item(1, QStringLiteral("Four"), now);
    const WidgetSnapshot made = snapshot(5);
    EXPECT_EQ(made.expiringWithin30Days, 1);
    ASSERT_EQ(made.upcoming.size(), 1);
    EXPECT_FALSE(made.upcoming[0].isOverdue);
    EXPECT_EQ(made.upcoming[0].detail, QStringLiteral("Autre"));
}

TEST_F(WidgetSnapshotTest, EqualDatesAndTitlesFollowTheIdentifiers)
{
    // The higher identifier is created first, so the order of creation cannot produce the expected
    // result by accident.
    item(9, QStringLiteral("Lampe"), now.addDays(2));
    item(3, QStringLiteral("Lampe"), now.addDays(2));
    const WidgetSnapshot made = snapshot(5);
    ASSERT_EQ(made.upcoming.size(), 2);
    EXPECT_EQ(made.upcoming[0].id, fixedId(3));
    EXPECT_EQ(made.upcoming[1].id, fixedId(9));
}

// Only the deadlines up to the limit-th soonest day are put in order: a cut that falls among items
// due the same day still lists the titles that come first, accents and case set aside.
TEST_F(WidgetSnapshotTest, ACutAmongItemsDueTheSameDayKeepsTheFirstTitles)
{
    // The expected order: three titles due on day 1, four on day 2, two on day 3. Comparing raw
    // characters would put Zèbre before Éolienne and écran, so day 2 also checks the text order.
    const QStringList order { QStringLiteral("Four"), QStringLiteral("Lampe"), QStringLiteral("Radio"),
        QStringLiteral("Aspirateur"), QString::fromUtf8("écran"), QString::fromUtf8("Éolienne"),
        QString::fromUtf8("Zèbre"), QStringLiteral("Balance"), QString::fromUtf8("Cafetière") };
    // Creation is shuffled, and identifiers follow creation. On day 2 they would give Zèbre,
    // écran, Aspirateur, Éolienne, so falling back on them instead of the titles would fail.
    const QList<std::pair<QString, int>> made { { order[8], 3 }, { order[2], 1 }, { order[6], 2 }, { order[0], 1 },
        { order[4], 2 }, { order[7], 3 }, { order[3], 2 }, { order[1], 1 }, { order[5], 2 } };
    int n = 0;
    for (const auto& [title, day] : made)
        item(++n, title, now.addDays(day));
    for (const bool ranked : { false, true }) {
        // The limits fall inside a day (1, 4, 5), on the end of a day (3, 7, 9), at nothing and
        // past the end. A limit of 5 stops at écran and must leave out Éolienne and Zèbre, due the
        // same day.
        for (const int limit : { 0, 1, 3, 4, 5, 7, 9, 20 }) {
            // The local variable hides the helper of the same name, hence the explicit this.
            const WidgetSnapshot snapshot = this->snapshot(limit, ranked);
            QStringList titles;
            for (const WidgetSnapshot::Entry& entry : snapshot.upcoming)
                titles.append(entry.title);
            EXPECT_EQ(titles, order.mid(0, limit)) << limit << (ranked ? " ranked" : "");
            EXPECT_EQ(snapshot.expiringWithin30Days, 9) << limit;
        }
    }
}

// A tally kept over the facts through a run of changes, each handed to it as the index applies
// it, gathers what a pass over every fact gathers, at instants on both sides of its thresholds,
// with ranked titles and without.
TEST_F(WidgetSnapshotTest, AKeptTallyGathersWhatAPassOverEveryFactGathers)
{
    auto* laundry = context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Linge"),
        QStringLiteral("washer"), QStringLiteral("#336699"), paris(2020, 1, 1), std::optional<qint64>(24));
    WarrantyItem* washer = item(1, QStringLiteral("Lave-linge"), paris(2025, 6, 20, 9), QStringLiteral("Bosch"));
    washer->setCategoryEntity(laundry);
    WarrantyItem* tv = item(2, QString::fromUtf8("Téléviseur"), paris(2024, 6, 1, 10));
    item(3, QStringLiteral("Aspirateur"), paris(2025, 7, 15, 12), QStringLiteral("Dyson"));
    WarrantyItem* lamp = item(4, QStringLiteral("Lampe"), paris(2025, 6, 20, 9));
    WarrantyItem* radio = item(5, QStringLiteral("Radio"), paris(2025, 6, 18), QStringLiteral("Sony"));
    radio->setCategoryEntity(laundry);
    item(6, QStringLiteral("Perceuse"), paris(2027, 1, 1));
    // Saved before the connection below is made, so the first notice the tally receives comes from
    // a step and not from this setup.
    context()->save();
    ItemFactsIndex index(context(), calendar);
    index.setNow(now);
    index.rebuild();
    // Held in an optional so that it can be built again in place when a change cannot be followed
    // fact by fact.
    std::optional<WidgetSnapshot::Tally> tally(std::in_place, index);
    QObject::connect(context(), &ModelContext::didSave, [&](const ChangeNotice& notice) {
        // The index must apply the notice first: the change it returns tells whether the tally
        // swaps the previous facts for the touched ones or has to be counted again from the whole
        // index.
        const ItemFactsIndex::Change change = index.apply(notice);
        if (change.all)
            tally.emplace(index);
        else
            tally->replace(index, change.previous, change.touched);
    });
    const auto expectTheSameGathering = [&] {
        for (const bool ranked : { false, true }) {
            if (ranked)
                index.prepareTitleRanks(StandardTextOrder());
            // Five days on is 20 June at noon, just after the expiries at 9:00. 400 days back is
            // 11 May 2024, when the television's expiry was still ahead. One second before noon
            // moves the horizon to 11:59:59 on 15 July, which leaves out the vacuum cleaner due at
            // noon.
            for (const QDateTime& at : { now, now.addDays(5), now.addDays(-400), paris(2025, 6, 15, 12).addSecs(-1),
                     paris(2023, 6, 1), paris(2026, 1, 1) }) {
                for (const int limit : { 0, 1, 2, 5 })
                    EXPECT_EQ(
                        WidgetSnapshot::finish(tally->gather(index, at, limit)), WidgetSnapshot::make(index, at, limit))
                        << qPrintable(at.toString(Qt::ISODate)) << " limit " << limit << (ranked ? " ranked" : "");
            }
        }
    };
    expectTheSameGathering();
    WarrantyItem* added = nullptr;
    // The steps build on each other and must keep their order: the washer is retired before it
    // comes back, and the category is deleted last because earlier steps still use it.
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        { "a title", [&] { lamp->setTitle(QStringLiteral("Applique")); } },
        { "an expiry moved within the horizon", [&] { tv->setPurchaseDate(paris(2025, 6, 25)); } },
        { "an expiry on the same instant as another", [&] { tv->setPurchaseDate(paris(2025, 6, 20, 9)); } },
        { "an item retired", [&] { washer->setLifecycle(LifecycleStatus::sold); } },
        { "an item back in use", [&] { washer->setLifecycle(LifecycleStatus::active); } },
        { "a replacement moved", [&] { radio->setPurchaseDate(paris(2024, 1, 1)); } },
        { "an item added",
            [&] {
                added = item(7, QString::fromUtf8("Cafetière"), paris(2025, 6, 16), QStringLiteral("Moulinex"));
                // The category is set before the loop saves, so the new item and its link reach
                // the tally in the same save.
                added->setCategoryEntity(laundry);
            } },
        { "a category's lifespan", [&] { laundry->setExpectedLifespanMonths(60); } },
        { "an item deleted", [&] { context()->remove(tv); } },
        { "a category deleted", [&] { context()->remove(laundry); } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        // The notice has to be delivered by the time save returns, since the comparison that
        // follows reads the tally at once.
        context()->save();
        expectTheSameGathering();
    }
}

TEST(WidgetSnapshotExample, HasItsBuiltInContentAroundNow)
{
    const QDateTime now = PlansTest::utc(2025, 3, 1, 9, 30);
    const WidgetSnapshot example = WidgetSnapshot::example(now);
    EXPECT_EQ(example.activeCount, 12);
    EXPECT_EQ(example.expiringWithin30Days, 2);
    EXPECT_EQ(example.replacementsWithin12Months, 1);
    ASSERT_EQ(example.upcoming.size(), 2);
    EXPECT_EQ(example.upcoming[0].title, QStringLiteral("Lave-linge"));
    EXPECT_EQ(example.upcoming[0].detail, QStringLiteral("Bosch"));
    // 518400 seconds are 6 days and the 1814400 below are 21, so the entries fall on 7 and 22
    // March, both inside the 30 days that the count of 2 speaks of.
    EXPECT_EQ(example.upcoming[0].date, now.addSecs(518400));
    EXPECT_EQ(example.upcoming[1].title, QString::fromUtf8("Téléviseur"));
    EXPECT_EQ(example.upcoming[1].date, now.addSecs(1814400));
    EXPECT_NE(example.upcoming[0].id, WidgetSnapshot::example(now).upcoming[0].id); // new at each use
}

} // namespace
