// Kept item facts give exactly the answers of the items' own rules, and follow saved changes.
#include "analytics/ItemFacts.h"
#include "AnalyticsFixture.h"
#include "analytics/DashboardInsights.h"
#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyDashboardService.h"
#include "analytics/WarrantyItemOrdering.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "persistence/ChangeNotice.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <set>

namespace
{

// Most tests here build a household, let an index read it, write to the context, and compare the
// kept facts with the items' own answers or with a second index read from scratch. That second
// index shares the context, so item pointers and ids can be compared directly between the two.
class ItemFactsTest : public AnalyticsFixture
{
protected:
    // Items with every kind of coverage near the probe instants, titles that tie or differ only
    // in case and accents, every lifecycle text, present and missing serials, receipts and prices.
    QList<WarrantyItem*> household(const QList<QDateTime>& instants, quint32 seed, int count = 80)
    {
        // A fixed seed gives the same sequence of draws on each run. Adding, dropping or moving a
        // draw below shifts the ones after it, and so changes the items that each test using that
        // seed gets.
        QRandomGenerator rng(seed);
        // The limit of bounded() is excluded, so the index stays in range, but the list of
        // instants must not be empty.
        const auto anyInstant = [&] { return instants[int(rng.bounded(qsizetype(instants.size())))]; };
        const QStringList titles { "Lave-linge 2", "Lave-linge 10", "lave-linge 2", "Écran", "ecran", "", "Zoé" };
        const QStringList lifecycles { "Actif", "Actif", "Vendu", "Donné", "Jeté", "Perdu" };
        Manufacturer* maker = makeManufacturer(QStringLiteral("Bosch"));
        QList<WarrantyItem*> items;
        for (int i = 0; i < count; ++i) {
            const qint64 months[] = { -3, 0, 1, 11, 12, 24 };
            // The purchase falls 0 to 799 days before a probe instant. One item in four has no
            // lifespan of its own; the others get 12 to 14 months: i = 4 gives none, i = 5 gives
            // 12 + 2 = 14.
            WarrantyItem* item
                = itemWithLifespan(titles[i % titles.size()], anyInstant().addDays(-int(rng.bounded(800))),
                    i % 4 == 0 ? std::optional<qint64>() : std::optional<qint64>(12 + i % 3));
            // Negative and zero durations are drawn as well as real ones, so the facts must treat
            // them as the item's own rules do.
            item->setWarrantyDurationMonths(months[rng.bounded(6)]);
            item->setLifecycleRawValue(lifecycles[int(rng.bounded(qsizetype(lifecycles.size())))]);
            // About a third have no price at all. Item 0 may get a price of 0.0, which is a
            // different input from a missing one.
            item->setPurchasePrice(rng.bounded(3) == 0 ? std::optional<double>() : std::optional<double>(i * 10.5));
            // Four forms of a serial: absent, present but null, a lone blank, and real text.
            const std::optional<QString> serials[]
                = { std::nullopt, QString(), QStringLiteral(" "), QStringLiteral("SN") };
            item->setSerialNumber(serials[rng.bounded(4)]);
            // The receipt is set but holds no bytes, so that a set field and its content can be
            // told apart from a field left alone.
            if (rng.bounded(2))
                item->setReceiptData(QByteArray());
            if (rng.bounded(2))
                item->setManufacturer(maker);
            // The end is drawn independently of the purchase date, so nothing here keeps it after
            // the start.
            if (rng.bounded(2))
                addWarranty(item, WarrantyKind::manufacturer, item->purchaseDate(), anyInstant());
            if (rng.bounded(3) == 0)
                addExtension(item, qint64(rng.bounded(13)), 10.0, rng.bounded(2) == 0, anyInstant().addDays(-2));
            if (rng.bounded(4) == 0)
                addSharedContract({ item }, item->purchaseDate(), anyInstant());
            if (rng.bounded(3) == 0)
                item->setReplacementValue(i * 7.25);
            // By i % 3: 0 leaves the brand untouched, 1 gives "Acme", 2 sets a null string.
            if (i % 3)
                item->setBrand(i % 3 == 1 ? QStringLiteral("Acme") : QString());
            items.append(item);
        }
        // No purchase date and no cover: no expiry at all.
        items.append(makeItem(QStringLiteral("Sans date"), QDateTime(), 0));
        // The list holds count + 1 items, the dateless one last; tests that check sizes must count
        // it.
        return items;
    }

    // The facts answer as the item's own rules do at `now`.
    static void expectItsOwnRules(const ItemFacts& f, ItemStatusRule& rule, const QDateTime& now, const Calendar& cal)
    {
        // The index behind `f` must be set to the same `now` and calendar as `rule`, or the
        // comparison means nothing. A failed ASSERT leaves just this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(f.status, f.item->status(now, cal)) << qPrintable(f.title);
        ASSERT_EQ(rule.status(f), f.status);
        ASSERT_EQ(rule.daysRemaining(f), f.item->daysRemaining(now, cal)) << qPrintable(f.title);
        ASSERT_EQ(f.active, f.item->isActive());
        ASSERT_EQ(f.totalCost, f.item->totalCost());
        ASSERT_EQ(f.categoryName, f.item->categoryName());
        ASSERT_EQ(f.brandName, f.item->brandName());
        ASSERT_EQ(f.insuredValue, f.item->insuredValue());
    }

    // Revisions are left out on purpose: they tell readings apart, so two indexes need not agree
    // on them. The checks are EXPECTs, so one run reports each field that differs rather than
    // stopping at the first.
    static void expectSameFacts(const ItemFacts& kept, const ItemFacts& fresh)
    {
        SCOPED_TRACE(fresh.title.toStdString());
        EXPECT_EQ(kept.item, fresh.item);
        EXPECT_EQ(kept.title, fresh.title);
        EXPECT_EQ(kept.active, fresh.active);
        EXPECT_EQ(kept.status, fresh.status);
        EXPECT_EQ(kept.expiryInstant, fresh.expiryInstant);
        EXPECT_EQ(kept.expiryDay, fresh.expiryDay);
        EXPECT_EQ(kept.renewalDays, fresh.renewalDays);
        EXPECT_EQ(kept.totalCost, fresh.totalCost);
        EXPECT_EQ(kept.purchasePrice, fresh.purchasePrice);
        EXPECT_EQ(kept.hasWarranties, fresh.hasWarranties);
        EXPECT_EQ(kept.hasManufacturer, fresh.hasManufacturer);
        EXPECT_EQ(kept.categoryName, fresh.categoryName);
        EXPECT_EQ(kept.brandName, fresh.brandName);
        EXPECT_EQ(kept.insuredValue, fresh.insuredValue);
        EXPECT_EQ(kept.replacement, fresh.replacement);
    }

    // The facts of the saved household read at the fixture's instant; the notices of later saves
    // are kept in `notices`.
    std::unique_ptr<ItemFactsIndex> savedAndRead()
    {
        // Saving before connecting keeps the household's own save out of `notices`. Call this once
        // per test: a second connection would record each later save twice and break the checks
        // for a single notice.
        context()->save();
        QObject::connect(context(), &ModelContext::didSave, [this](const ChangeNotice& n) { notices.append(n); });
        return readAtNow();
    }
    // Gives a full reading that owes nothing to earlier notices, which makes it the yardstick for
    // an index kept up to date by apply().
    std::unique_ptr<ItemFactsIndex> readAtNow()
    {
        auto index = std::make_unique<ItemFactsIndex>(context(), calendar);
        index->setNow(now);
        index->rebuild();
        return index;
    }

    // Writes, saves, and hands the index the save's one notice.
    ItemFactsIndex::Change saveAndApply(ItemFactsIndex& index, const std::function<void()>& write)
    {
        // Cleared first, so that the notice at position 0 is the one of this save and not of an
        // earlier write.
        notices.clear();
        write();
        context()->save();
        // ASSERT cannot be used in a function that returns a value. If no notice came, value(0)
        // hands over a default one instead of reading past the end, and the failure is still
        // reported.
        EXPECT_EQ(notices.size(), 1);
        return index.apply(notices.value(0));
    }

    // Every kept fact is what a fresh reading gives (`more` compares what a test adds); the
    // fresh reading is returned.
    std::unique_ptr<ItemFactsIndex> expectAsReadAfresh(const ItemFactsIndex& index,
        const std::function<void(const ItemFacts& kept, const ItemFacts& fresh, const ItemFactsIndex& read)>& more = {})
    {
        std::unique_ptr<ItemFactsIndex> fresh = readAtNow();
        // Equal sizes, together with finding each fresh id in the kept index, also rule out
        // leftovers: an item that should have gone would make the kept index larger.
        EXPECT_EQ(index.all().size(), fresh->all().size());
        for (const ItemFacts& f : fresh->all()) {
            const ItemFacts* kept = index.find(f.id);
            // EXPECT does not leave the function, so a missing item is reported and then skipped
            // before its pointer is used.
            EXPECT_NE(kept, nullptr);
            if (!kept)
                continue;
            expectSameFacts(*kept, f);
            // The default argument is an empty function, which tests as false; calling it would
            // throw.
            if (more)
                more(*kept, f, *fresh);
        }
        return fresh;
    }

    // Facts live at different addresses in each index, while the items behind them are shared.
    // Reducing an order to item pointers lets the orders of two indexes be compared.
    static QList<const WarrantyItem*> itemsOf(const QList<const ItemFacts*>& facts)
    {
        QList<const WarrantyItem*> out;
        for (const ItemFacts* f : facts)
            out.append(f->item);
        return out;
    }

    static QList<const WarrantyItem*> sorted(const ItemFactsIndex& index, WarrantyItemOrdering::ItemOrder order)
    {
        // These point into the index's own storage, so the index must not be rebuilt or changed
        // until the sort is done. What is returned holds item pointers and has no such limit.
        QList<const ItemFacts*> facts;
        for (const ItemFacts& f : index.all())
            facts.append(&f);
        WarrantyItemOrdering::sort(facts, order, index);
        return itemsOf(facts);
    }

    // Filled by the connection made in savedAndRead(); a test that does not call it sees no
    // notices.
    QList<ChangeNotice> notices;
};

TEST_F(ItemFactsTest, KeptFactsAnswerAsTheItemsOwnRules)
{
    using WarrantyItemOrdering::ItemOrder;
    for (const char* zoneName : kProbeZones) {
        SCOPED_TRACE(zoneName);
        const QTimeZone zone(zoneName);
        const Calendar cal(zone);
        const QList<QDateTime> instants = probeInstants(zone);
        // Nothing is removed between zones, so households pile up in the context: the first pass
        // reads 81 items, the second 162. Older items are then judged in a zone other than the one
        // their dates were built for.
        household(instants, 5);
        ItemFactsIndex index(context(), cal);
        // Read once per zone, before any instant is set. The loop below just moves the clock with
        // setNow(), so the kept statuses and days must follow it without another rebuild.
        index.rebuild();
        const QList<WarrantyItem*> items = index.items();
        for (const QDateTime& now : instants) {
            SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
            index.setNow(now);
            ItemStatusRule rule(now, cal);
            for (const ItemFacts& f : index.all())
                ASSERT_NO_FATAL_FAILURE(expectItsOwnRules(f, rule, now, cal));
            // Each dashboard figure is worked out twice, from the facts and from the items, and
            // the whole results must be equal.
            EXPECT_EQ(WarrantyDashboardService::snapshotFromFacts(index.all(), now, cal),
                WarrantyDashboardService::snapshot(items, now, cal));
            EXPECT_EQ(
                DashboardInsights::budgetFromFacts(index.all(), now, cal), DashboardInsights::budget(items, now, cal));
            EXPECT_EQ(DashboardInsights::vulnerabilitiesFromFacts(index.all(), now, cal),
                DashboardInsights::vulnerabilities(items, now, cal));
            // A horizon of zero is included as the edge case beside one and three years.
            for (int months : { 0, 12, 36 })
                EXPECT_EQ(LifecycleAdvice::upcomingReplacementsFromFacts(index.all(), months, now, cal),
                    LifecycleAdvice::upcomingReplacements(items, months, now, cal))
                    << months;
            for (int years : { 0, 1, 5 })
                EXPECT_EQ(LifecycleAdvice::replacementBudgetFromFacts(index.all(), years, now, cal),
                    LifecycleAdvice::replacementBudget(items, years, now, cal))
                    << years;
        }
        for (ItemOrder order : { ItemOrder::title, ItemOrder::expiration, ItemOrder::expirationDescending,
                 ItemOrder::purchaseDescending, ItemOrder::valueDescending }) {
            SCOPED_TRACE(int(order));
            // Both sorts work on copies, so each order starts from the index's own sequence and
            // not from the result of the order before.
            QList<WarrantyItem*> byItems = items;
            WarrantyItemOrdering::sort(byItems, order, cal);
            QList<const ItemFacts*> byFacts;
            for (const ItemFacts& f : index.all())
                byFacts.append(&f);
            WarrantyItemOrdering::sort(byFacts, order, index);
            // Titles repeat every seven items, so ties are common. Comparing whole sequences
            // requires both sorts to settle those ties in the same way.
            EXPECT_EQ(itemsOf(byFacts), QList<const WarrantyItem*>(byItems.begin(), byItems.end()));
        }
    }
}

// A park large enough to be read in parts on several threads: each item's facts are still its
// own rules' answers, each reading of an item has a revision of its own, and a reading of the
// same items again keeps the layout while a different park changes it.
TEST_F(ItemFactsTest, ALargeParkReadInPartsGivesEachItemItsOwnFacts)
{
    const QTimeZone zone("Europe/Paris");
    const Calendar cal(zone);
    const QList<QDateTime> instants = probeInstants(zone);
    household(instants, 11, 20'000);
    ItemFactsIndex index(context(), cal);
    const QDateTime now = instants.value(instants.size() / 2);
    index.setNow(now);
    index.rebuild();
    // 20,000 drawn items plus the dateless one that household() appends.
    ASSERT_EQ(index.all().size(), size_t(20'001));
    ItemStatusRule rule(now, cal);
    std::set<quint64> revisions;
    for (const ItemFacts& f : index.all()) {
        // Comparing addresses shows that find() leads to the very element in all(), which a wrong
        // offset between parts would break even if the values looked alike.
        ASSERT_EQ(index.find(f.id), &f);
        ASSERT_NO_FATAL_FAILURE(expectItsOwnRules(f, rule, now, cal));
        revisions.insert(f.revision);
    }
    // The set drops duplicates, so the sizes match just when no two items share a revision.
    EXPECT_EQ(revisions.size(), index.all().size());

    const quint64 layout = index.layout();
    index.rebuild();
    EXPECT_EQ(index.layout(), layout) << "the same items in the same places";
    // The item is taken from far inside the list, so the change of layout must be noticed beyond
    // the first part. The rebuild comes before any kept fact is used again.
    context()->remove(index.all()[15'000].item);
    index.rebuild();
    EXPECT_NE(index.layout(), layout) << "an item gone from a later part";
    EXPECT_EQ(index.all().size(), size_t(20'000));
}

// Each saved change is applied from its notice: an item's own fields, or a warranty of its own,
// refresh that item only, and the facts are those a fresh reading gives.
TEST_F(ItemFactsTest, SavedChangesLeaveTheFactsAFreshReadingGives)
{
    household(probeInstants(QTimeZone("Europe/Paris")), 9);
    const std::unique_ptr<ItemFactsIndex> reading = savedAndRead();
    ItemFactsIndex& index = *reading;
    // A copy taken before the changes: items[3] stays the same item whatever the index adds or
    // removes later.
    const QList<WarrantyItem*> items = index.items();
    // Set by the case that adds an item and used by the one that removes it, so it must outlive
    // both, and those cases must keep their order.
    WarrantyItem* added = nullptr;
    sorted(index, WarrantyItemOrdering::ItemOrder::title); // ranks the titles before the changes

    const struct {
        const char* change;
        std::function<void()> write;
        bool all;
    } cases[] = {
        { "title and lifecycle",
            [&] {
                items[1]->setTitle(QStringLiteral("Aspirateur"));
                items[1]->setLifecycle(LifecycleStatus::sold);
            },
            false },
        { "own months", [&] { items[2]->setWarrantyDurationMonths(60); }, false },
        { "a warranty's end", [&] { addWarranty(items[3], WarrantyKind::seller, now, now.addYears(4)); }, false },
        { "an item added", [&] { added = makeItem(QStringLiteral("Nouveau"), now, 1); }, false },
        { "a title another item bears", [&] { items[4]->setTitle(QStringLiteral("lave-linge 2")); }, false },
        { "that item removed", [&] { context()->remove(added); }, false },
        // Its warranties go with it.
        { "an item with a warranty removed", [&] { context()->remove(items[3]); }, false },
    };
    // The cases build on one another: each starts from the index as the previous one left it, so
    // an error in applying one notice would also show in later comparisons.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const ItemFactsIndex::Change change = saveAndApply(index, c.write);
        EXPECT_EQ(change.all, c.all);
        // Additions and removals must count as item changes too, not just edited fields.
        EXPECT_TRUE(change.itemsChanged());

        const std::unique_ptr<ItemFactsIndex> read = expectAsReadAfresh(index);
        const ItemFactsIndex& fresh = *read;
        // Titles met before keep their places; new ones are put into place.
        for (auto order : { WarrantyItemOrdering::ItemOrder::title, WarrantyItemOrdering::ItemOrder::expiration })
            EXPECT_EQ(sorted(index, order), sorted(fresh, order)) << int(order);
    }
}

// A change of a record that items read refreshes exactly the items that read it, and leaves them
// with the facts, names and search texts a full reading gives; no other item is read again.
TEST_F(ItemFactsTest, ARecordsChangeRefreshesExactlyTheItemsThatReadIt)
{
    const QList<WarrantyItem*> items = household(probeInstants(QTimeZone("Europe/Paris")), 11);
    QList<Brand*> brands;
    QList<Vendor*> vendors;
    QList<ItemTag*> tags;
    for (int i = 0; i < 3; ++i) {
        brands.append(context()->create<Brand>());
        brands.last()->setName(QStringLiteral("Marque %1").arg(i));
        vendors.append(makeVendor(QStringLiteral("Enseigne %1").arg(i)));
        tags.append(context()->create<ItemTag>());
        tags.last()->setName(QStringLiteral("étiquette %1").arg(i));
    }
    auto* kitchen = context()->create<EquipmentCategory>();
    kitchen->setName(QStringLiteral("Cuisine"));
    kitchen->setExpectedLifespanMonths(60);
    // Each item gets this buyer, yet the last case expects a rename to refresh none of them:
    // neither the facts nor the search texts depend on the buyer.
    auto* owner = context()->create<Buyer>();
    owner->setLastName(QStringLiteral("Martin"));
    // The strides differ so that each record has its own set of readers. Brands go by i % 3 and
    // vendors by blocks of three: item 4 has brand 1 and vendor 1, item 5 brand 2 and vendor 1.
    // Tags come in pairs, so item 2 has tags 2 and 0, while items 4, 9 and 14 have none.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i % 4 != 3) // the rest keep their free-text brand
            items[i]->setBrandEntity(brands[i % 3]);
        items[i]->setVendorEntity(vendors[(i / 3) % 3]);
        items[i]->setTags(i % 5 == 4 ? QList<ItemTag*>() : QList<ItemTag*> { tags[i % 3], tags[(i + 1) % 3] });
        if (i % 5 == 0)
            items[i]->setCategoryEntity(kitchen);
        items[i]->setBuyer(owner);
    }
    const std::unique_ptr<ItemFactsIndex> reading = savedAndRead();
    ItemFactsIndex& index = *reading;
    // Works out the expected readers from the items' own links. The sets are computed while the
    // case table is built, before any write; they stay right because the cases change values of
    // records and not links.
    const auto readersOf = [&](const std::function<bool(const WarrantyItem&)>& reads) {
        QSet<QUuid> ids;
        for (const WarrantyItem* item : items)
            if (reads(*item))
                ids.insert(item->id());
        return ids;
    };
    // The inner lambda copies the pointer, since it is called after the outer one has returned and
    // its parameter is gone.
    const auto byTag
        = [](const ItemTag* tag) { return [tag](const WarrantyItem& item) { return item.tags().contains(tag); }; };
    // first() needs a non-empty list, so the seed must yield at least one warranty, extension and
    // shared contract. The household creates its manufacturer regardless of the draws.
    DeviceWarranty* warranty = context()->fetch<DeviceWarranty>().first();
    WarrantyExtension* extension = context()->fetch<WarrantyExtension>().first();
    SharedWarrantyExtension* contract = context()->fetch<SharedWarrantyExtension>().first();
    Manufacturer* maker = context()->fetch<Manufacturer>().first();

    const struct {
        const char* change;
        std::function<void()> write;
        QSet<QUuid> readers;
    } cases[] = {
        { "a warranty's end", [&] { warranty->setEndDate(now.addYears(6)); }, { warranty->item()->id() } },
        { "an extension's cost", [&] { extension->setCost(99.5); }, { extension->item()->id() } },
        { "a contract's end", [&] { contract->setEndDate(now.addYears(7)); },
            readersOf([&](const WarrantyItem& item) { return item.sharedExtensions().contains(contract); }) },
        { "a brand renamed", [&] { brands[1]->setName(QStringLiteral("Zénith")); },
            readersOf([&](const WarrantyItem& item) { return item.brandEntity() == brands[1]; }) },
        { "a category's lifespan and name",
            [&] {
                // Two fields change within one save, which must still arrive as a single notice.
                kitchen->setExpectedLifespanMonths(84);
                kitchen->setName(QStringLiteral("Électroménager"));
            },
            readersOf([&](const WarrantyItem& item) { return item.categoryEntity() == kitchen; }) },
        { "a vendor renamed", [&] { vendors[2]->setCompanyName(QStringLiteral("Comptoir")); },
            readersOf([&](const WarrantyItem& item) { return item.vendorEntity() == vendors[2]; }) },
        { "a maker renamed", [&] { maker->setName(QStringLiteral("Siemens")); },
            readersOf([&](const WarrantyItem& item) { return item.manufacturer() == maker; }) },
        { "a tag renamed", [&] { tags[0]->setName(QStringLiteral("garage")); }, readersOf(byTag(tags[0])) },
        { "a buyer renamed", [&] { owner->setLastName(QStringLiteral("Durand")); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Taken anew for each case, because the cases before it have already moved some revisions.
        QHash<QUuid, quint64> revisions;
        for (const ItemFacts& f : index.all()) {
            index.foldedSearchText(f); // folded before, so that a stale one would show
            revisions.insert(f.id, f.revision);
        }
        const ItemFactsIndex::Change change = saveAndApply(index, c.write);
        EXPECT_FALSE(change.all);
        // Set equality catches both a reader that was missed and an item refreshed for nothing.
        // Renaming brand 1 must touch items 1, 4 and 10 but not 7, which kept its free-text brand
        // because 7 % 4 is 3.
        EXPECT_EQ(change.touched, c.readers);

        const std::unique_ptr<ItemFactsIndex> fresh
            = expectAsReadAfresh(index, [&](const ItemFacts& kept, const ItemFacts& f, const ItemFactsIndex& read) {
                  EXPECT_EQ(index.foldedSearchText(kept), read.foldedSearchText(f));
                  // The revision must move for readers and stay put for the others, which proves
                  // the refresh itself and not just the reported set.
                  EXPECT_EQ(kept.revision != revisions.value(f.id), c.readers.contains(f.id));
              });
        EXPECT_EQ(sorted(index, WarrantyItemOrdering::ItemOrder::expiration),
            sorted(*fresh, WarrantyItemOrdering::ItemOrder::expiration));
    }
}

// Renaming items again and again keeps ranks for a bounded number of titles; titles dropped and
// given again later are put back into place, and the title order stays what a fresh reading gives.
// The years of purchases and replacements are the calendar's at either side of a new year, at
// the first years of the era and before it, and far ahead; no purchase date gives year 0.
TEST_F(ItemFactsTest, PurchaseAndReplacementYearsAreTheCalendarsAtEveryDate)
{
    const QTimeZone zone("America/Santiago");
    const Calendar cal(zone);
    // Santiago is three hours behind UTC in January, so 03:00 UTC on 1 January 2025 is local
    // midnight, the same instant as the entry before it, and one second after the first. QDate has
    // no year 0, so 31 December of year -1 is the day before 1 January of year 1.
    const QList<QDateTime> purchases { QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), zone),
        QDateTime(QDate(2025, 1, 1), QTime(0, 0), zone), QDateTime(QDate(2025, 1, 1), QTime(3, 0), Qt::UTC),
        QDateTime(QDate(1, 1, 1), QTime(12, 0), Qt::UTC), QDateTime(QDate(-1, 12, 31), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(-4713, 1, 2), QTime(12, 0), Qt::UTC), QDateTime(QDate(1600, 2, 29), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(9999, 12, 31), QTime(12, 0), Qt::UTC), QDateTime(QDate(2000000, 6, 1), QTime(12, 0), Qt::UTC),
        QDateTime() };
    // One month carries 31 December 2024 into 2025, eleven keep 1 January 2025 within its year,
    // twelve reach the next, and 1200 span a century.
    for (const QDateTime& purchase : purchases)
        for (const qint64 lifespan : { 1, 11, 12, 1200 })
            itemWithLifespan(
                QStringLiteral("%1 + %2").arg(purchase.toString(Qt::ISODate)).arg(lifespan), purchase, lifespan);
    ItemFactsIndex index(context(), cal);
    index.setNow(now);
    index.rebuild();
    // Ten purchase dates with four lifespans each make 40 items.
    ASSERT_EQ(index.all().size(), size_t(purchases.size()) * 4);
    for (const ItemFacts& f : index.all()) {
        SCOPED_TRACE(f.title.toStdString());
        EXPECT_EQ(f.purchaseYear, cal.date(f.item->purchaseDate()).year());
        const std::optional<QDateTime> replacement = f.item->expectedReplacementDate(cal);
        // Year 0 stands for no replacement date; it cannot be mistaken for a real one, as QDate
        // has no such year.
        EXPECT_EQ(f.replacementYear, replacement ? cal.date(*replacement).year() : 0);
    }
}

TEST_F(ItemFactsTest, TitleRanksOutliveRenamesWithinABound)
{
    household(probeInstants(QTimeZone("Europe/Paris")), 3);
    const std::unique_ptr<ItemFactsIndex> reading = savedAndRead();
    ItemFactsIndex& index = *reading;
    const QList<WarrantyItem*> items = index.items();
    // With 81 items this is 2 * 81 + 64 = 226 titles.
    const size_t bound = 2 * size_t(items.size()) + 64;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        notices.clear();
        // 250 different titles exceed the bound of 226, so an index that kept them all would fail.
        // From round 250 the numbers start again: "Renommé 0", first given to item 0, goes to item
        // 1, since 250 % 3 is 1.
        items[i % 3]->setTitle(QStringLiteral("Renommé %1").arg(i % 250));
        context()->save();
        // Must stop the test here, as first() on an empty list is not allowed.
        ASSERT_EQ(notices.size(), 1);
        index.apply(notices.first());
        // Sorting each round makes the new title take its place among the ranks before the count
        // is checked.
        const QList<const WarrantyItem*> byTitle = sorted(index, WarrantyItemOrdering::ItemOrder::title);
        ASSERT_LE(index.keptTitleCount(), bound);
        // A full reading is compared every fifty rounds, at 49, 99 and so on up to 399, the last
        // round. The temporary index lives until its sort is done, and the result holds items
        // rather than its facts.
        if (i % 50 == 49) {
            ASSERT_EQ(byTitle, sorted(*readAtNow(), WarrantyItemOrdering::ItemOrder::title));
        }
    }
}

} // namespace
