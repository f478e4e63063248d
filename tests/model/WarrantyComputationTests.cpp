// The warranty computations: effective expiry, status boundaries, totals, names, warnings.
#include "base/VestaloomClock.h"
#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks the dates, statuses, amounts and names that a WarrantyItem works out, against expected
// values written as literals. A test builds its rows with the StoreFixture helpers, links them,
// then asks the item for a result, usually passing the fixture's `calendar` and, where the present
// matters, its fixed `now`. One test calls the forms without arguments instead and therefore
// allows for a moving clock. A recurring device is an item with 0 months: its expiry is then its
// purchase date, so a test can put the expiry at any instant by passing that instant as the
// purchase.
class WarrantyComputationTest : public StoreFixture
{
};

TEST_F(WarrantyComputationTest, MonthsFromThePurchaseKeepTheTimeAndClampToTheMonthEnd)
{
    // 31 January exists in 2025 too, so 24 months change only the year and 14:10 is kept.
    WarrantyItem* twoYears = makeItem("A", paris(2023, 1, 31, 14, 10), 24);
    EXPECT_EQ(twoYears->effectiveExpirationDate(calendar), paris(2025, 1, 31, 14, 10));

    // One month on would be 31 February; the day is cut back to the last one of that month, the
    // 29th because 2024 is a leap year. The time of day is not touched by the cut.
    WarrantyItem* leap = makeItem("B", paris(2024, 1, 31, 14, 10), 1);
    EXPECT_EQ(leap->effectiveExpirationDate(calendar), paris(2024, 2, 29, 14, 10));
    // Without an extension, the initial expiry and the effective one rest on the same months, so
    // they agree.
    EXPECT_EQ(leap->initialExpirationDate(calendar), paris(2024, 2, 29, 14, 10));
}

TEST_F(WarrantyComputationTest, ExtensionsAddTheirMonthsAndNegativeOwnMonthsCount)
{
    // The negative duration enters the sum as it is: -3 + 12 = 9 months, and 10 March 2024 plus 9
    // months is 10 December 2024. Treating it as zero would give 12 months and a date in March
    // 2025.
    WarrantyItem* item = makeItem("A", paris(2024, 3, 10), -3);
    addExtension(item, 12);
    EXPECT_EQ(item->totalWarrantyMonths(), 9);
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2024, 12, 10));
    // The initial expiry leaves the extension out and applies -3 alone, so it may lie before the
    // purchase.
    EXPECT_EQ(item->initialExpirationDate(calendar), paris(2023, 12, 10));
}

TEST_F(WarrantyComputationTest, WithoutAnyCoverageTheExpiryIsThePurchaseDate)
{
    WarrantyItem* none = makeItem("A", paris(2024, 3, 10, 9, 30), 0);
    EXPECT_EQ(none->effectiveExpirationDate(calendar), paris(2024, 3, 10, 9, 30));
    // A negative total does not move the effective expiry back to September 2023; the purchase
    // date is its floor here. This differs from the initial expiry, which does follow negative
    // months backwards.
    WarrantyItem* negative = makeItem("B", paris(2024, 3, 10, 9, 30), -6);
    EXPECT_EQ(negative->effectiveExpirationDate(calendar), paris(2024, 3, 10, 9, 30));
}

TEST_F(WarrantyComputationTest, TheLatestCoverageWinsWithItsOwnTimeOfDay)
{
    // The same item gains one cover after another in this test, so each expectation depends on the
    // covers added above it.
    WarrantyItem* item = makeItem("A", paris(2024, 1, 10, 10, 0), 24); // months give 10/01/2026 10:00
    // This cover ends a year before the months-based date. A shorter cover must not pull the
    // expiry forward.
    addWarranty(item, WarrantyKind::manufacturer, paris(2024, 1, 10), paris(2025, 1, 10));
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2026, 1, 10, 10, 0));

    // It ends on the same day as the months-based date but at 18:00 instead of 10:00. Covers are
    // therefore compared as full instants; comparing days alone would leave a tie and could keep
    // the wrong time.
    addWarranty(item, WarrantyKind::legal, paris(2024, 1, 10), paris(2026, 1, 10, 18, 0));
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2026, 1, 10, 18, 0));

    // Shared contracts compete with the item's own covers on equal terms, and the winner brings
    // its own 08:00.
    addSharedContract({ item }, paris(2020, 1, 1), paris(2027, 5, 1, 8, 0));
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2027, 5, 1, 8, 0));

    // A second item is needed because the first is already covered until 2027. Here the contract
    // ends in 2025, so the months-based date of 2026 stays the latest.
    WarrantyItem* other = makeItem("B", paris(2024, 1, 10, 10, 0), 24);
    addSharedContract({ other }, paris(2020, 1, 1), paris(2025, 1, 1));
    EXPECT_EQ(other->effectiveExpirationDate(calendar), paris(2026, 1, 10, 10, 0));
}

// `now` is 15 June 2025 at noon in Paris.
TEST_F(WarrantyComputationTest, StatusAndDaysRemainingAroundTheBoundaries)
{
    // `days` is signed: negative once the expiry day has passed, zero for the whole of the expiry
    // day.
    struct Case {
        const char* why;
        QDateTime expiry;
        WarrantyStatus status;
        qint64 days;
    };
    // The status follows the difference in calendar days: below 0 is expired, 0 to 29 is expiring
    // soon, 30 or more is valid. The hour plays no part: 23:59 yesterday is barely twelve hours
    // before `now` yet counts as -1, while 08:00 today is already past and still counts as 0.
    // Midnight on 15 July counts as 30 although only 29 and a half days separate it from noon on
    // 15 June.
    const Case cases[] = {
        { "expired five days ago", paris(2025, 6, 10, 12, 0), WarrantyStatus::expired, -5 },
        { "expired at 23:59 yesterday", paris(2025, 6, 14, 23, 59), WarrantyStatus::expired, -1 },
        { "expires at midnight today", paris(2025, 6, 15, 0, 0), WarrantyStatus::expiringSoon, 0 },
        { "expired earlier today", paris(2025, 6, 15, 8, 0), WarrantyStatus::expiringSoon, 0 },
        { "expires tonight", paris(2025, 6, 15, 23, 59), WarrantyStatus::expiringSoon, 0 },
        { "29 days left", paris(2025, 7, 14, 23, 0), WarrantyStatus::expiringSoon, 29 },
        { "30 days left", paris(2025, 7, 15, 0, 0), WarrantyStatus::valid, 30 },
        { "40 days ahead", paris(2025, 7, 25, 12, 0), WarrantyStatus::valid, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // With 0 months and no other cover the expiry equals the purchase date, so `c.expiry` is
        // placed directly. The description doubles as the title.
        WarrantyItem* item = makeItem(c.why, c.expiry, 0);
        EXPECT_EQ(item->status(now, calendar), c.status);
        EXPECT_EQ(item->daysRemaining(now, calendar), c.days);
    }
}

TEST_F(WarrantyComputationTest, AMonthEndPurchaseExpiresOnTheLastDayOfTheShorterMonth)
{
    // Six months from 31 December would be 31 June, so the expiry falls on 30 June at 17:00. From
    // 15 June that is 15 days, inside the window below 30 that means expiring soon.
    WarrantyItem* item = makeItem("Aspirateur", paris(2024, 12, 31, 17, 0), 6);
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2025, 6, 30, 17, 0));
    EXPECT_EQ(item->daysRemaining(now, calendar), 15);
    EXPECT_EQ(item->status(now, calendar), WarrantyStatus::expiringSoon);
}

TEST_F(WarrantyComputationTest, DaysAreCountedInCalendarDaysAcrossADaylightSavingChange)
{
    // 30 March 2025 has 23 hours in Paris.
    WarrantyItem* item = makeItem("A", paris(2025, 3, 31, 9, 0), 0);
    // From 22:00 on the 29th to 09:00 on the 31st only 34 hours pass: 2, then 23, then 9. Dividing
    // by 24 would give 1 day, whereas counting dates gives 2.
    EXPECT_EQ(item->daysRemaining(paris(2025, 3, 29, 22, 0), calendar), 2);
}

TEST_F(WarrantyComputationTest, ARenewalFallingDueWithinThirtyDaysOutranksTheExpiry)
{
    // Both fields matter: a next date without the renewable flag, or the flag without a date,
    // leaves the status to the expiry.
    struct Case {
        const char* why;
        bool isRenewable;
        std::optional<QDateTime> nextRenewal;
        WarrantyStatus status;
    };
    // The renewal window runs from 0 to 30 calendar days, both ends included. 15 July at 22:00 is
    // still day 30, while two hours later, at midnight on the 16th, it is day 31 and outside. The
    // upper end differs from the expiry rule, where 30 days left already counts as valid. A
    // renewal date that has passed no longer raises the status.
    const Case cases[] = {
        { "renewal later today", true, paris(2025, 6, 15, 23, 30), WarrantyStatus::renewalRequired },
        { "renewal in 10 days", true, paris(2025, 6, 25, 9, 0), WarrantyStatus::renewalRequired },
        { "renewal exactly 30 days ahead", true, paris(2025, 7, 15, 22, 0), WarrantyStatus::renewalRequired },
        { "renewal 31 days ahead", true, paris(2025, 7, 16, 0, 0), WarrantyStatus::expired },
        { "renewal yesterday", true, paris(2025, 6, 14, 23, 59), WarrantyStatus::expired },
        { "not renewable, due in 10 days", false, paris(2025, 6, 25, 9, 0), WarrantyStatus::expired },
        { "renewable without a next date", true, std::nullopt, WarrantyStatus::expired },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cover ended long ago: 12 own months from 2020 plus the extension's 6.
        WarrantyItem* item = makeItem(c.why, paris(2020, 1, 1), 12);
        // The cover ends in July 2021, so a case outside the renewal window can only show as
        // expired, never as valid.
        addExtension(item, 6, std::nullopt, c.isRenewable, c.nextRenewal);
        EXPECT_EQ(item->status(now, calendar), c.status);
    }

    // Own cover runs to 1 January 2027, so the expiry alone would make this item valid. The
    // extension adds 0 months, yet its renewal on 1 July is 16 days away and still takes over: the
    // renewal outranks a valid status as well as an expired one.
    WarrantyItem* covered = makeItem("valid", paris(2025, 1, 1), 24);
    addExtension(covered, 0, std::nullopt, true, paris(2025, 7, 1));
    EXPECT_EQ(covered->status(now, calendar), WarrantyStatus::renewalRequired);
}

TEST_F(WarrantyComputationTest, TheLifecycleDoesNotChangeTheStatus)
{
    // Covered until 1 January 2027. Discarding the item leaves that date and the status alone, so
    // code that must pass over discarded items has to ask isActive() as well.
    WarrantyItem* item = makeItem("A", paris(2025, 1, 1), 24);
    item->setLifecycle(LifecycleStatus::discarded);
    EXPECT_EQ(item->status(now, calendar), WarrantyStatus::valid);
    EXPECT_FALSE(item->isActive());
}

TEST_F(WarrantyComputationTest, ConvenienceFormsUseTheClockAndTheCurrentCalendar)
{
    // Ten days ahead of the real date: still expiring soon if midnight passes between two reads.
    WarrantyItem* item = makeItem("A", VestaloomClock::now().addDays(10), 0);
    // The count is 10 normally and 9 if the date changes after the item was made, so a range is
    // checked; both values lie well inside the expiring-soon window.
    EXPECT_GE(item->daysRemaining(), 9);
    EXPECT_LE(item->daysRemaining(), 10);
    EXPECT_EQ(item->status(), WarrantyStatus::expiringSoon);
    // The form without arguments also falls back to the purchase date when there are no months.
    EXPECT_EQ(item->effectiveExpirationDate(), item->purchaseDate());
}

TEST_F(WarrantyComputationTest, CostsAndValues)
{
    WarrantyItem* item = makeItem("A", now, 24);
    addExtension(item, 12, 49.9);
    // An extension without a cost adds nothing to the total and does not make it unknown.
    addExtension(item, 12, std::nullopt);
    addSharedContract({ item }, now, now)->setCost(1000.0); // contracts do not count
    // No purchase price is set yet, so the total is the one known extension cost. Setting the
    // price to 100.0 below brings it to 149.9.
    EXPECT_DOUBLE_EQ(item->totalCost(), 49.9);
    item->setPurchasePrice(100.0);
    EXPECT_DOUBLE_EQ(item->totalCost(), 149.9);

    struct Case {
        std::optional<double> replacement;
        std::optional<double> price;
        double insured;
    };
    // A replacement value of 0.0 is a real value and wins over the price of 300. Only an absent
    // one falls back to the price, and with both absent the result is 0.
    const Case cases[] = { { 0.0, 300.0, 0.0 }, { 450.0, 300.0, 450.0 }, { std::nullopt, 300.0, 300.0 },
        { std::nullopt, std::nullopt, 0.0 } };
    for (const Case& c : cases) {
        // Both values are written on each pass, so nothing carries over from the case before. The
        // item keeps its 49.9 extension throughout, and the insured value leaves it out.
        item->setReplacementValue(c.replacement);
        item->setPurchasePrice(c.price);
        EXPECT_DOUBLE_EQ(item->insuredValue(), c.insured);
    }
}

TEST_F(WarrantyComputationTest, AManufacturersCoveredValueAddsItsItemsTotalCosts)
{
    auto* maker = context()->create<Manufacturer>();
    // A manufacturer without items has a sum of zero.
    EXPECT_DOUBLE_EQ(maker->coveredValue(), 0.0);
    WarrantyItem* priced = makeItem("A", now);
    priced->setPurchasePrice(100.0);
    WarrantyItem* extended = makeItem("B", now);
    addExtension(extended, 12, 49.9);
    // Setting the link on the item is enough for the manufacturer to count it. The sum is 100.0
    // from the price of one item plus 49.9 from the extension of the other, which has no price.
    priced->setManufacturer(maker);
    extended->setManufacturer(maker);
    EXPECT_DOUBLE_EQ(maker->coveredValue(), 149.9);
}

TEST_F(WarrantyComputationTest, ExpectedReplacementNeedsACategoryRowWithAPositiveLifespan)
{
    WarrantyItem* item = makeItem("A", paris(2021, 6, 15), 24);
    // The duration of the warranty gives no expected replacement; without a linked category row
    // there is no date at all.
    EXPECT_EQ(item->expectedReplacementDate(calendar), std::nullopt);

    auto* category = context()->create<EquipmentCategory>();
    item->setCategoryEntity(category);
    // A lifespan of 0 is treated as no lifespan. Both results stay absent, which also keeps a zero
    // length out of the progress ratio.
    category->setExpectedLifespanMonths(0);
    EXPECT_EQ(item->expectedReplacementDate(calendar), std::nullopt);
    EXPECT_EQ(item->lifespanProgress(now, calendar), std::nullopt);

    // 96 months are eight years, from 15 June 2021 to 15 June 2029. `now` is four years in, hence
    // 0.5; the tolerance absorbs the extra half day, since `now` is at noon.
    category->setExpectedLifespanMonths(96);
    EXPECT_EQ(item->expectedReplacementDate(calendar), paris(2029, 6, 15));
    EXPECT_NEAR(*item->lifespanProgress(now, calendar), 0.5, 0.001);

    // With 48 months the lifespan ends in June 2025. June 2027 is six years after the purchase, so
    // 6 / 4 = 1.5. The progress is not held between 0 and 1: it exceeds 1 after the lifespan and
    // is negative before the purchase.
    category->setExpectedLifespanMonths(48);
    EXPECT_NEAR(*item->lifespanProgress(paris(2027, 6, 15), calendar), 1.5, 0.001);
    EXPECT_LT(*item->lifespanProgress(paris(2021, 1, 1), calendar), 0.0);
}

TEST_F(WarrantyComputationTest, DisplayNamesPreferTheLinkedRows)
{
    WarrantyItem* item = makeItem("A", now);
    // The text matches no known category. The typed value and the symbol fall back to `other`, but
    // the name still shows the text as entered.
    item->setCategoryRawValue("Jardinage");
    item->setBrand("sony");
    EXPECT_EQ(item->category(), ItemCategory::other);
    EXPECT_EQ(item->categoryName(), "Jardinage");
    EXPECT_EQ(item->categorySymbol(), "shippingbox");
    EXPECT_EQ(item->brandName(), "sony");
    EXPECT_EQ(item->vendorName(), "");
    item->setVendor(std::optional<QString>("Fnac"));
    EXPECT_EQ(item->vendorName(), "Fnac");

    item->setCategoryRawValue("informatique"); // differs only in case: no match
    EXPECT_EQ(item->category(), ItemCategory::other);
    // Writing the typed category replaces the stored text with that category's exact raw value,
    // which then selects its symbol.
    item->setCategory(ItemCategory::computing);
    EXPECT_EQ(item->categoryRawValue(), "Informatique");
    EXPECT_EQ(item->categorySymbol(), "desktopcomputer");

    auto* category = context()->create<EquipmentCategory>();
    category->setName("");
    category->setSymbol("leaf");
    auto* brand = context()->create<Brand>(QUuid::createUuid(), "Sony", std::nullopt, now);
    auto* vendor = context()->create<Vendor>();
    vendor->setCompanyName("Darty");
    // From here the linked rows take over from the free texts, which remain set: "Sony" replaces
    // "sony" and "Darty" replaces "Fnac".
    item->setCategoryEntity(category);
    item->setBrandEntity(brand);
    item->setVendorEntity(vendor);
    EXPECT_EQ(item->categoryName(), ""); // the row's name as stored, even empty
    EXPECT_EQ(item->categorySymbol(), "leaf");
    EXPECT_EQ(item->brandName(), "Sony");
    EXPECT_EQ(item->vendorName(), "Darty");
}

TEST_F(WarrantyComputationTest, TypedViewsFallBackWithoutRewritingTheStoredText)
{
    WarrantyItem* item = makeItem("A", now);
    // An unknown text reads as active but is not replaced by "Actif", so reading an item does not
    // lose what was stored.
    item->setLifecycleRawValue("Recyclé");
    EXPECT_EQ(item->lifecycle(), LifecycleStatus::active);
    EXPECT_TRUE(item->isActive());
    EXPECT_EQ(item->lifecycleRawValue(), "Recyclé");
    // Only an explicit write through the typed setter replaces the text.
    item->setLifecycle(LifecycleStatus::given);
    EXPECT_EQ(item->lifecycleRawValue(), "Donné");
    EXPECT_FALSE(item->isActive());

    EXPECT_EQ(item->repairability(), std::nullopt);
    // Case counts here too. Unlike the lifecycle, an unmatched repairability reads as absent
    // instead of taking a default value.
    item->setRepairabilityRawValue(std::optional<QString>("facile"));
    EXPECT_EQ(item->repairability(), std::nullopt);
    item->setRepairability(Repairability::complex);
    EXPECT_EQ(item->repairabilityRawValue(), "Compliqué");
    // Writing an absent value clears the stored text; it does not leave "Compliqué" behind.
    item->setRepairability(std::nullopt);
    EXPECT_EQ(item->repairabilityRawValue(), std::nullopt);
}

// Whether an item is active is read from the stored text in place; every text, exact raw value
// or not, must answer as the lifecycle does.
TEST_F(WarrantyComputationTest, ActiveAgreesWithTheLifecycleForEveryStoredText)
{
    // The expected answers are written out, so a mistake shared by isActive() and lifecycle()
    // would still show. The accented raw values must be recognised in composed and decomposed form
    // alike; a reading in place that compared only code units would call the decomposed ones
    // active.
    const struct {
        QString stored;
        bool active;
    } cases[] = {
        { "Actif", true },
        { "Vendu", false },
        { "Donné", false },
        { QString::fromUtf8("Donne\u0301"), false }, // decomposed accent
        { QString::fromUtf8("Jete\u0301"), false },
        { "Jeté", false },
        { "vendu", true }, // case counts: not a raw value
        { "Vendu ", true },
        { "", true },
        { "Perdu", true },
    };
    WarrantyItem* item = makeItem("A", now);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        item->setLifecycleRawValue(c.stored);
        EXPECT_EQ(item->isActive(), c.active);
        // Ties the two readings together: a change to how one matches text must be made to the
        // other.
        EXPECT_EQ(item->isActive(), item->lifecycle() == LifecycleStatus::active);
    }
}

TEST_F(WarrantyComputationTest, AlertLeadLabels)
{
    EXPECT_EQ(WarrantyItem::alertLeadDayOptions(), (QList<qint64> { 0, 2, 7, 30 }));
    struct Case {
        QList<qint64> days;
        std::optional<QString> label;
    };
    // Labels come out from the shortest lead to the longest, whatever the stored order: { 30, 0, 5
    // } gives day 0, then day 30. The 5 has no label and is skipped. Duplicates are kept, and when
    // nothing can be labelled the result is absent, not an empty text.
    const Case cases[] = {
        { { 30, 0, 5 }, QString("Le jour même, 1 mois avant") },
        { { 2 }, QString("2 jours avant") },
        { { 5 }, std::nullopt },
        { {}, std::nullopt },
        { { 7, 7 }, QString("1 semaine avant, 1 semaine avant") },
    };
    WarrantyItem* item = makeItem("A", now);
    for (const Case& c : cases) {
        item->setAlertLeadDays(c.days);
        EXPECT_EQ(item->alertLeadLabel(), c.label);
    }
    EXPECT_EQ(WarrantyItem::alertLeadDayLabel(-1), std::nullopt);
}

TEST_F(WarrantyComputationTest, AbsurdMonthCountsDropTheMonthsBasedDate)
{
    // Months beyond what a calendar can add (a damaged import) must not wrap to a wrong date.
    WarrantyItem* item = makeItem("A", paris(2024, 1, 1), std::numeric_limits<qint64>::max());
    // Adding 12 to the largest qint64 would overflow, which is undefined for signed integers. The
    // total must stop at the maximum instead, and the effective expiry then falls back to the
    // purchase date.
    addExtension(item, 12);
    EXPECT_EQ(item->totalWarrantyMonths(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(item->effectiveExpirationDate(calendar), paris(2024, 1, 1));
    // About 8.6 billion months fit in a qint64 but not in a 32-bit count. The initial expiry drops
    // them as well. The cast comes before the shift because shifting a 32-bit 1 by 33 places would
    // be undefined.
    item->setWarrantyDurationMonths(qint64(1) << 33);
    EXPECT_EQ(item->initialExpirationDate(calendar), paris(2024, 1, 1));
}

} // namespace
