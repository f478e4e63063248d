// Dashboard insights: vulnerability groups, timeline events and months, coverage budget by year.
#include "analytics/DashboardInsights.h"
#include "AnalyticsFixture.h"
#include "text/TextKit.h"

#include <gtest/gtest.h>

namespace
{

// Builds warranties, extensions and shared contracts in the in-memory store and checks what the
// dashboard analyses derive from them: groups of badly covered items, dated deadlines, deadlines
// laid out by month, and prices by purchase year. The analyses are static and see just the lists
// and the reference instant they are given, so a test registers its records in `items` and
// `contracts` before the call. The order of registration matters, since item lists and equal dates
// are expected back in that order. Instants are Paris wall times, and several cases sit exactly on
// a boundary in that zone.
class DashboardInsightsTest : public AnalyticsFixture
{
protected:
    QList<WarrantyItem*> items;
    QList<SharedWarrantyExtension*> contracts;

    // Returns the pointer it was given, so a record can be created, registered and kept for later
    // edits in one expression. Edits made after registration still count, because the list holds
    // the pointer and the analysis runs later.
    WarrantyItem* add(WarrantyItem* item)
    {
        items.append(item);
        return item;
    }
};

// Reduces events to their identifiers, so that one list comparison checks membership and order
// together.
QStringList eventIds(const QList<TimelineEvent>& events)
{
    QStringList out;
    for (const TimelineEvent& event : events)
        out.append(event.id);
    return out;
}

TEST_F(DashboardInsightsTest, WithoutItemsEveryAnalysisIsEmptyButPresent)
{
    const QList<VulnerabilityGroup> groups = DashboardInsights::vulnerabilities({}, now, calendar);
    // The size is asserted, not just expected, because the loop below indexes `expectedIds` by
    // group position and would run past its end if there were more than five groups.
    ASSERT_EQ(groups.size(), 5);
    const QStringList expectedIds { "no-warranty", "expired", "no-receipt", "no-serial", "no-maker" };
    for (qsizetype i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].id(), expectedIds[i]);
        EXPECT_TRUE(groups[i].isEmpty());
    }
    EXPECT_EQ(groups[0].slice().title, QStringLiteral("Sans aucune garantie enregistrée"));
    EXPECT_EQ(severity(VulnerabilityKind::noManufacturer), InsightSeverity::informational);

    // With no purchases the total is zero; the share must come back as 0.0 and not as the
    // undefined result of 0 / 0.
    const BudgetSummary budget = DashboardInsights::budget({}, now, calendar);
    EXPECT_TRUE(budget.years.isEmpty());
    EXPECT_EQ(budget.coveredShare, 0.0);

    // The number of months depends on the count asked for and not on the events: 12 requested
    // gives 12 entries, each of them empty here.
    const QList<TimelineMonth> months = DashboardInsights::timeline({}, {}, 12, now, calendar);
    ASSERT_EQ(months.size(), 12);
    for (const TimelineMonth& month : months)
        EXPECT_TRUE(month.isEmpty());

    // Contracts alone still give events, without items behind them.
    contracts.append(addSharedContract({}, paris(2025, 1, 1), paris(2025, 8, 1)));
    const QList<TimelineEvent> events = DashboardInsights::events({}, contracts, now);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].id, "contract-" + TextKit::uuidText(contracts[0]->id()));
    EXPECT_EQ(events[0].detail, QStringLiteral("Contrat de garantie"));
    EXPECT_TRUE(events[0].slice().itemIDs.isEmpty());
}

// Each record fails a different mix of the five tests, and the expected lists at the end show
// which. Comparing whole lists also checks that a group follows the order of `items` and holds no
// item twice.
TEST_F(DashboardInsightsTest, EachGroupHoldsTheActiveItemsThatMeetItsTestInItemOrder)
{
    // Covered until 2026, with receipt bytes (empty ones count), a serial and a maker: in no group.
    WarrantyItem* complete = add(makeItem("Complet", paris(2024, 6, 1), 24));
    addWarranty(complete, WarrantyKind::manufacturer, paris(2024, 6, 1), paris(2026, 6, 1));
    complete->setReceiptData(QByteArray());
    complete->setSerialNumber(QStringLiteral("SN-1"));
    complete->setManufacturer(makeManufacturer("Bosch"));

    // An extension is not a device warranty.
    WarrantyItem* extensionOnly = add(makeItem("Extension seule", paris(2024, 6, 1), 24));
    addExtension(extensionOnly, 12);
    extensionOnly->setSerialNumber(QStringLiteral("   ")); // spaces are a serial number

    WarrantyItem* expired = add(makeItem("Expiré", paris(2020, 1, 1), 12));
    addWarranty(expired, WarrantyKind::manufacturer, paris(2020, 1, 1), paris(2021, 1, 1));
    expired->setSerialNumber(QString()); // empty counts as missing

    // Ended long ago but a renewal falls due: renewal required, not expired.
    WarrantyItem* renewing = add(makeItem("Renouvellement", paris(2020, 1, 1), 12));
    addWarranty(renewing, WarrantyKind::manufacturer, paris(2020, 1, 1), paris(2021, 1, 1));
    addExtension(renewing, 0, 30.0, true, paris(2025, 6, 25));

    // With no warranty, receipt, serial or maker, this item would enter several groups if the
    // lifecycle were not checked first. Its absence from every list below shows that sold items
    // are left out.
    WarrantyItem* sold = add(makeItem("Vendu", paris(2020, 1, 1), 0));
    sold->setLifecycle(LifecycleStatus::sold);
    // A raw lifecycle value that matches no known status leaves the item active. It therefore
    // appears in all five groups, even among the expired ones although it has no device warranty.
    WarrantyItem* unknownLifecycle = add(makeItem("Prêté", paris(2020, 1, 1), 0));
    unknownLifecycle->setLifecycleRawValue(QStringLiteral("Prêté"));

    const QList<VulnerabilityGroup> groups = DashboardInsights::vulnerabilities(items, now, calendar);
    ASSERT_EQ(groups.size(), 5);
    // `renewing` is absent from the first two groups: it has a device warranty, and its renewal on
    // 25 June 2025, ten days after `now`, keeps it from counting as expired.
    EXPECT_EQ(groups[0].itemIDs, (QList<QUuid> { extensionOnly->id(), unknownLifecycle->id() }));
    EXPECT_EQ(groups[1].itemIDs, (QList<QUuid> { expired->id(), unknownLifecycle->id() }));
    EXPECT_EQ(groups[2].itemIDs,
        (QList<QUuid> { extensionOnly->id(), expired->id(), renewing->id(), unknownLifecycle->id() }));
    EXPECT_EQ(groups[3].itemIDs, (QList<QUuid> { expired->id(), renewing->id(), unknownLifecycle->id() }));
    EXPECT_EQ(groups[4].itemIDs,
        (QList<QUuid> { extensionOnly->id(), expired->id(), renewing->id(), unknownLifecycle->id() }));
    EXPECT_EQ(groups[1].count(), 2);
}

// Four deadlines share 1 September 2025, so the date alone can't order them. The expected order is
// item by item, with an item's warranty end before its renewal, and contracts after the items. The
// sort by date must be stable to keep this.
TEST_F(DashboardInsightsTest, EventsKeepTheirBuildOrderOnEqualDates)
{
    const QDateTime day = paris(2025, 9, 1);
    WarrantyItem* first = add(makeItem("Premier", paris(2024, 9, 1), 0));
    DeviceWarranty* firstEnd = addWarranty(first, WarrantyKind::legal, paris(2024, 9, 1), day);
    // Not marked renewable: the renewal still shows on the timeline.
    WarrantyExtension* firstRenewal = addExtension(first, 12, 49.9, false, day);
    WarrantyItem* second = add(makeItem("Second", paris(2024, 9, 1), 0));
    DeviceWarranty* secondEnd = addWarranty(second, WarrantyKind::manufacturer, paris(2024, 9, 1), day);
    SharedWarrantyExtension* contract = addSharedContract({}, paris(2024, 1, 1), day);
    contract->setCost(120.0);
    contracts.append(contract);
    // An earlier event built last still comes first.
    SharedWarrantyExtension* early = addSharedContract({}, paris(2024, 1, 1), paris(2025, 7, 1));
    contracts.append(early);

    const QList<TimelineEvent> events = DashboardInsights::events(items, contracts, now);
    EXPECT_EQ(eventIds(events),
        (QStringList { "contract-" + TextKit::uuidText(early->id()), "warranty-" + TextKit::uuidText(firstEnd->id()),
            "renewal-" + TextKit::uuidText(firstRenewal->id()), "warranty-" + TextKit::uuidText(secondEnd->id()),
            "contract-" + TextKit::uuidText(contract->id()) }));
    ASSERT_EQ(events.size(), 5);
    EXPECT_EQ(events[1].label, QStringLiteral("Premier"));
    EXPECT_EQ(events[1].detail, localizedName(WarrantyKind::legal));
    // The cost is unset, not zero, for a warranty end. A renewal carries the extension's price and
    // a contract event the contract's own.
    EXPECT_EQ(events[1].cost, std::nullopt);
    EXPECT_EQ(events[1].itemID, first->id());
    EXPECT_EQ(events[1].kind, TimelineEventKind::warrantyEnd);
    EXPECT_EQ(events[2].detail, QStringLiteral("Renouvellement"));
    EXPECT_EQ(events[2].cost, 49.9);
    EXPECT_EQ(events[4].cost, 120.0);
    // A shared contract belongs to no single item, so its event has no item identifier, whereas
    // the renewal's slice leads back to the one item behind it.
    EXPECT_EQ(events[4].itemID, std::nullopt);
    EXPECT_EQ(events[2].slice().itemIDs, QList<QUuid> { first->id() });
    EXPECT_EQ(severity(events[1].kind), InsightSeverity::warning);
    EXPECT_EQ(severity(events[2].kind), InsightSeverity::informational);
}

// Checks the lower bound from both sides: a deadline equal to `now` is kept, while one a
// millisecond earlier, or a second earlier for a contract, is dropped. There is no upper bound to
// test here, since `events` takes only a start.
TEST_F(DashboardInsightsTest, OnlyDeadlinesAtOrAfterTheStartOfActiveItemsAreEvents)
{
    WarrantyItem* atFrom = add(itemExpiringAt("À l’instant", now));
    add(itemExpiringAt("Un instant avant", now.addMSecs(-1)));
    WarrantyItem* given = add(itemExpiringAt("Donné", now.addDays(10)));
    // The deadline is ten days ahead, so the lifecycle alone keeps this item off the timeline.
    given->setLifecycle(LifecycleStatus::given);
    WarrantyItem* withoutDate = add(makeItem("Sans date", paris(2025, 1, 1), 0));
    // The extension is marked renewable but has no renewal date, and without a date there is
    // nothing to place on the timeline.
    addExtension(withoutDate, 12, 10.0, true, std::nullopt);
    contracts.append(addSharedContract({}, paris(2024, 1, 1), now));
    contracts.append(addSharedContract({}, paris(2024, 1, 1), now.addSecs(-1)));

    const QList<TimelineEvent> events = DashboardInsights::events(items, contracts, now);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].itemID, atFrom->id());
    EXPECT_EQ(events[1].id, "contract-" + TextKit::uuidText(contracts[0]->id()));
}

// Paris changes to summer time on 30 March 2025 and back on 26 October 2025: months start at
// local midnight, one hour apart from UTC midnight, and are not all the same length.
TEST_F(DashboardInsightsTest, TimelineMonthsFollowLocalMidnightAcrossDaylightSaving)
{
    struct Event {
        const char* title;
        QDateTime end;
    };
    // The instants come in pairs around a month boundary. Paris is two hours ahead of UTC in
    // April, so 1 April at 00:30 is 31 March at 22:30 UTC; sorting by UTC month would put it in
    // March.
    const Event ends[] = {
        { "dernier instant de mars", paris(2025, 3, 31, 23, 59).addSecs(59) },
        { "premier instant d’avril", paris(2025, 4, 1, 0, 0) },
        { "minuit et demi en avril", paris(2025, 4, 1, 0, 30) },
        { "dernier instant d’octobre", paris(2025, 10, 31, 23, 59) },
        { "premier instant de novembre", paris(2025, 11, 1, 0, 0) },
        { "après le dernier mois", paris(2026, 3, 1, 0, 0) },
    };
    for (const Event& event : ends)
        add(itemExpiringAt(QString::fromUtf8(event.title), event.end));

    // Starting in the middle of a month still gives that whole month as the first entry, so
    // `months[0]` begins on 1 March, before `from`.
    const QDateTime from = paris(2025, 3, 15, 9, 0);
    const QList<TimelineMonth> months = DashboardInsights::timeline(items, {}, 12, from, calendar);
    ASSERT_EQ(months.size(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Counts months from March with a zero-based index. For i = 9, 11 / 12 adds no year and 11
        // % 12 + 1 is December 2025; for i = 10, 12 / 12 adds one year and 12 % 12 + 1 is January
        // 2026.
        EXPECT_EQ(months[i].start, paris(2025 + (2 + i) / 12, (2 + i) % 12 + 1, 1, 0, 0));
        EXPECT_EQ(months[i].id(), months[i].start);
    }
    const auto labels = [](const TimelineMonth& month) {
        QStringList out;
        for (const TimelineEvent& event : month.events)
            out.append(event.label);
        return out;
    };
    EXPECT_EQ(labels(months[0]), QStringList { "dernier instant de mars" });
    EXPECT_EQ(labels(months[1]), (QStringList { "premier instant d’avril", "minuit et demi en avril" }));
    EXPECT_EQ(labels(months[7]), QStringList { "dernier instant d’octobre" });
    EXPECT_EQ(labels(months[8]), QStringList { "premier instant de novembre" });
    EXPECT_TRUE(months[11].isEmpty()); // February 2026; March 2026 is beyond the last month
}

TEST_F(DashboardInsightsTest, AMonthCountBelowOneGivesNoMonths)
{
    // A deadline three days ahead would fill a month, so the empty result comes from the count and
    // not from a lack of events.
    add(itemExpiringAt("Bientôt", now.addDays(3)));
    for (int count : { 0, -1 }) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(DashboardInsights::timeline(items, {}, count, now, calendar).isEmpty());
    }
}

TEST_F(DashboardInsightsTest, BudgetSplitsPurchasePricesByLocalYearAndCoverage)
{
    // 1 January 2024 at 00:30 in Paris is still 2023 in UTC: the calendar's year counts.
    WarrantyItem* newYear = add(itemExpiringAt("Nouvel an", paris(2026, 1, 1)));
    // `itemExpiringAt` buys its items in 2015. Each purchase date is replaced here, or all the
    // prices would fall into that single year.
    newYear->setPurchaseDate(paris(2024, 1, 1, 0, 30));
    newYear->setPurchasePrice(300.0);
    WarrantyItem* expired2024 = add(itemExpiringAt("Expiré", paris(2025, 1, 1)));
    expired2024->setPurchaseDate(paris(2024, 5, 1));
    expired2024->setPurchasePrice(100.0);
    // Expiring soon still counts as covered; an absent price counts 0 but the item is listed.
    WarrantyItem* soon2022 = add(itemExpiringAt("Bientôt", now.addDays(5)));
    soon2022->setPurchaseDate(paris(2022, 3, 1));
    WarrantyItem* discarded = add(itemExpiringAt("Jeté", paris(2026, 1, 1)));
    discarded->setPurchaseDate(paris(2022, 3, 1));
    discarded->setPurchasePrice(1000.0);
    discarded->setLifecycle(LifecycleStatus::discarded);

    const BudgetSummary budget = DashboardInsights::budget(items, now, calendar);
    // Years come in ascending order although the 2024 items were added first, and years without
    // purchases between them, such as 2023, get no entry.
    ASSERT_EQ(budget.years.size(), 2);
    EXPECT_EQ(budget.years[0].id, 2022);
    EXPECT_EQ(budget.years[0].covered, 0.0);
    EXPECT_EQ(budget.years[0].uncovered, 0.0);
    EXPECT_EQ(budget.years[0].itemIDs, QList<QUuid> { soon2022->id() });
    EXPECT_EQ(budget.years[1].id, 2024);
    EXPECT_EQ(budget.years[1].covered, 300.0);
    // Coverage ended on 1 January 2025, before `now`, so this price is uncovered although the item
    // was covered when bought.
    EXPECT_EQ(budget.years[1].uncovered, 100.0);
    EXPECT_EQ(budget.years[1].total(), 400.0);
    EXPECT_EQ(budget.years[1].itemIDs, (QList<QUuid> { newYear->id(), expired2024->id() }));
    EXPECT_EQ(budget.years[1].slice().id, QStringLiteral("year-2024"));
    EXPECT_EQ(budget.years[1].slice().title, QStringLiteral("2024"));
    // 300 covered out of 300 + 100. The discarded item's 1000 is left out of both sums; counting
    // it as covered would give 1300 / 1400 instead.
    EXPECT_DOUBLE_EQ(budget.coveredShare, 0.75);
}

TEST_F(DashboardInsightsTest, SlicesAreEqualByIdentifierAlone)
{
    // The two slices differ in title and items but share an identifier. Their hashes must agree as
    // well, because Qt's hash containers look up equal keys by equal hashes. The last check
    // reverses the case: same title and items, another identifier, not equal.
    const DashboardSlice a { QStringLiteral("year-2024"), QStringLiteral("2024"), { QUuid::createUuid() } };
    const DashboardSlice b { QStringLiteral("year-2024"), QStringLiteral("autre"), {} };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, (DashboardSlice { QStringLiteral("year-2025"), QStringLiteral("2024"), a.itemIDs }));
}

} // namespace
