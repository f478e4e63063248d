// Dashboard snapshot: counts by days remaining, renewals, and the park's values.
#include "analytics/WarrantyDashboardService.h"
#include "AnalyticsFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks the figures a dashboard snapshot draws from a list of items, an instant and a calendar.
// The tests place items around the fixture's now, pass them to the snapshot call and compare
// single fields or the whole result. Each case hands over its own list, so items made for an
// earlier case do not add to the counts.
class WarrantyDashboardServiceTest : public AnalyticsFixture
{
};

TEST_F(WarrantyDashboardServiceTest, NoItemsGiveAnEmptySnapshot)
{
    EXPECT_EQ(WarrantyDashboardService::snapshot({}, now, calendar), WarrantyDashboardSnapshot {});
}

TEST_F(WarrantyDashboardServiceTest, ExpiryWindowsAreCumulativeAndCountCalendarDays)
{
    struct Case {
        qint64 days;
        qint64 within7;
        qint64 within30;
        qint64 within90;
    };
    // Each limit is tried on its last day and the day after: 7 days counts in all three windows, 8
    // only in those of 30 and 90, and 91 in none, though the item is still active.
    const Case cases[] = { { 0, 1, 1, 1 }, { 7, 1, 1, 1 }, { 8, 0, 1, 1 }, { 30, 0, 1, 1 }, { 31, 0, 0, 1 },
        { 90, 0, 0, 1 }, { 91, 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // Early in the morning of the expiry day: hours do not matter, days do.
        WarrantyItem* item = itemExpiringAt(QStringLiteral("Article"), paris(2025, 6, 15, 1, 0).addDays(c.days));
        const WarrantyDashboardSnapshot snapshot = WarrantyDashboardService::snapshot({ item }, now, calendar);
        EXPECT_EQ(snapshot.activeItems, 1);
        EXPECT_EQ(snapshot.expiringWithin7Days, c.within7);
        EXPECT_EQ(snapshot.expiringWithin30Days, c.within30);
        EXPECT_EQ(snapshot.expiringWithin90Days, c.within90);
    }
}

TEST_F(WarrantyDashboardServiceTest, ValuesRenewalsAndLifecycleBlindCounts)
{
    WarrantyItem* covered = itemExpiringAt(QStringLiteral("Couvert"), paris(2025, 6, 20));
    covered->setPurchasePrice(500.0);
    addExtension(covered, 0, 49.9, true, paris(2025, 7, 1)); // renewal due: also counted there
    WarrantyItem* expired = itemExpiringAt(QStringLiteral("Expiré"), paris(2025, 6, 14, 23, 59));
    expired->setPurchasePrice(200.0);
    // Sold but still covered: the snapshot ignores the lifecycle.
    WarrantyItem* sold = itemExpiringAt(QStringLiteral("Vendu"), paris(2027, 1, 1));
    sold->setLifecycle(LifecycleStatus::sold);

    const WarrantyDashboardSnapshot snapshot
        = WarrantyDashboardService::snapshot({ covered, expired, sold }, now, calendar);
    // The 749.9 is 500 + 49.9 + 200, and 549.9 leaves out the expired 200. The sold item adds
    // nothing to either amount but is one of the 3 items and of the 2 active ones.
    EXPECT_EQ(snapshot, (WarrantyDashboardSnapshot { 3, 2, 1, 1, 1, 1, 1, 749.9, 549.9 }));
    EXPECT_EQ(snapshot.activeItems + snapshot.expiredItems, snapshot.totalItems);
}

} // namespace
