// Item orders: keys, the title-then-identifier tie-break, strictness, and the keyed sort.
#include "analytics/WarrantyItemOrdering.h"
#include "AnalyticsFixture.h"
#include "model/WarrantyExtension.h"
#include "text/TextKit.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace
{

using namespace WarrantyItemOrdering;
using Comparator = std::function<bool(const WarrantyItem*, const WarrantyItem*)>;

// Checks that the item comparators decide by their key, then by title, then by identifier, and
// that the keyed sort agrees with them. Most tests build a few items whose titles and identifiers
// point the opposite way from the expected answer, so a pass shows which criterion decided. The
// last ones use seeded random data, comparing identifiers with their texts and sorted lists with a
// reference sort.
constexpr const char* kLow = "00000000-0000-4000-8000-00000000000a";
// The first digits, 0 and f, already settle the order, so kLow comes before kHigh wherever
// identifiers decide.
constexpr const char* kHigh = "f0000000-0000-4000-8000-000000000001";

class WarrantyItemOrderingTest : public AnalyticsFixture
{
protected:
    // The comparators whose keys two items bought and covered alike always tie.
    std::vector<std::pair<const char*, Comparator>> comparators() const
    {
        // The descending comparators are in the list so that the loops can show that reversing the
        // key does not reverse the tie-break.
        return { { "byTitle", byTitle }, { "byExpiration", byExpiration },
            { "byExpiration(calendar)", byExpiration(calendar) }, { "byExpirationDescending", byExpirationDescending },
            { "byPurchaseDescending", byPurchaseDescending }, { "byValueDescending", byValueDescending } };
    }
};

TEST_F(WarrantyItemOrderingTest, TitlesCompareNumbersByValue)
{
    // Comparing character by character would put 10 before 2, and the identifiers would as well,
    // so only reading the digits as a number gives the expected order.
    WarrantyItem* ten = itemWithId("Lave-linge 10", kLow, paris(2024, 1, 1));
    WarrantyItem* two = itemWithId("Lave-linge 2", kHigh, paris(2024, 1, 1));
    EXPECT_TRUE(byTitle(two, ten));
    EXPECT_FALSE(byTitle(ten, two));
}

TEST_F(WarrantyItemOrderingTest, TitlesDifferingOnlyInCaseDoNotTie)
{
    // The same two titles with the identifiers swapped: if the identifiers were consulted, the
    // answer would flip.
    WarrantyItem* lowerA = itemWithId("lave-linge", kLow, paris(2024, 1, 1));
    WarrantyItem* upperA = itemWithId("Lave-linge", kHigh, paris(2024, 1, 1));
    WarrantyItem* lowerB = itemWithId("lave-linge", kHigh, paris(2024, 1, 1));
    WarrantyItem* upperB = itemWithId("Lave-linge", kLow, paris(2024, 1, 1));
    for (const auto& [name, before] : comparators()) {
        SCOPED_TRACE(name);
        // Exactly one direction may hold; two false answers would mean that the titles tie.
        EXPECT_NE(before(lowerA, upperA), before(upperA, lowerA));
        EXPECT_EQ(before(lowerA, upperA), before(lowerB, upperB));
        EXPECT_EQ(before(lowerA, upperA),
            TextKit::localizedStandardCompare(QStringLiteral("lave-linge"), QStringLiteral("Lave-linge")) < 0);
    }
}

TEST_F(WarrantyItemOrderingTest, EqualKeysFallToTheTitleThenTheIdentifierWhateverTheDirection)
{
    // This item has the lower identifier but the later title, so aHigh coming first shows that the
    // title is compared before the identifier.
    WarrantyItem* b = itemWithId("B", kLow, paris(2024, 1, 1));
    WarrantyItem* aHigh = itemWithId("A", kHigh, paris(2024, 1, 1));
    WarrantyItem* aLow = itemWithId("A", kLow, paris(2024, 1, 1));
    for (const auto& [name, before] : comparators()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(before(aHigh, b));
        EXPECT_FALSE(before(b, aHigh));
        EXPECT_TRUE(before(aLow, aHigh));
        EXPECT_FALSE(before(aHigh, aLow));
        // An item must not come before itself, since the standard sorts require a strict ordering.
        EXPECT_FALSE(before(aLow, aLow));
    }
}

TEST_F(WarrantyItemOrderingTest, KeysDecideBeforeTitles)
{
    // Expiring on the same day at different times: not tied.
    WarrantyItem* morning = itemWithId("Z matin", kHigh, paris(2024, 1, 1), 0);
    addWarranty(morning, WarrantyKind::manufacturer, paris(2024, 1, 1), paris(2026, 3, 1, 9, 0));
    WarrantyItem* evening = itemWithId("A soir", kLow, paris(2024, 1, 1), 0);
    addWarranty(evening, WarrantyKind::manufacturer, paris(2024, 1, 1), paris(2026, 3, 1, 21, 0));
    EXPECT_TRUE(byExpiration(morning, evening));
    EXPECT_TRUE(byExpiration(calendar)(morning, evening));
    EXPECT_TRUE(byExpirationDescending(evening, morning));

    WarrantyItem* recent = itemWithId("Z récent", kHigh, paris(2025, 5, 1));
    WarrantyItem* old = itemWithId("A ancien", kLow, paris(2020, 5, 1));
    EXPECT_TRUE(byPurchaseDescending(recent, old));
    EXPECT_FALSE(byPurchaseDescending(old, recent));

    // No price and no extension: a total cost of 0, after every positive one.
    WarrantyItem* free = itemWithId("A gratuit", kLow, paris(2024, 1, 1));
    WarrantyItem* extensionOnly = itemWithId("Z extension", kHigh, paris(2024, 1, 1));
    // The 0.5 paid for the extension is the whole cost here, just enough to pass the 0 of the
    // other item despite its earlier title and identifier.
    addExtension(extensionOnly, 12, 0.5);
    EXPECT_TRUE(byValueDescending(extensionOnly, free));
    EXPECT_FALSE(byValueDescending(free, extensionOnly));
}

TEST_F(WarrantyItemOrderingTest, AnAmountThatIsNotANumberStillSortsConsistently)
{
    // Plain comparisons with NaN are false both ways, so it would tie with 0 and with 10 while
    // those two differ, which breaks the ordering a sort relies on. The title A would win such a
    // tie, so finding this item last shows that NaN has a fixed place after the numbers.
    WarrantyItem* nan = itemWithId("A", kLow, paris(2024, 1, 1));
    nan->setPurchasePrice(std::numeric_limits<double>::quiet_NaN());
    WarrantyItem* zero = itemWithId("B", kLow, paris(2024, 1, 1));
    WarrantyItem* ten = itemWithId("C", kLow, paris(2024, 1, 1));
    ten->setPurchasePrice(10.0);
    EXPECT_TRUE(byValueDescending(zero, nan));
    EXPECT_FALSE(byValueDescending(nan, zero));
    EXPECT_TRUE(byValueDescending(ten, nan));
    EXPECT_FALSE(byValueDescending(nan, nan));
}

TEST_F(WarrantyItemOrderingTest, TheCalendarFormUsesItsOwnCalendar)
{
    // Bought at 00:30 on 31 January in Paris (still 30 January in UTC), one month of cover: it
    // ends on 28 February at 00:30 in Paris, but on 28 February at 23:30 in UTC.
    WarrantyItem* monthly = itemWithId("Mensuel", kLow, paris(2025, 1, 31, 0, 30), 1);
    // Noon UTC on 28 February lies between the two possible ends of the monthly item, 27 February
    // 23:30 UTC by the Paris calendar and 28 February 23:30 UTC by the other, so the calendar
    // alone decides which item is first.
    WarrantyItem* fixed = itemWithId("Fixe", kHigh, paris(2025, 1, 1), 0);
    addWarranty(fixed, WarrantyKind::manufacturer, paris(2025, 1, 1),
        QDateTime(QDate(2025, 2, 28), QTime(12, 0), QTimeZone::utc()));
    // From here on this name hides the fixture's date helper, so dates have to be built above this
    // line.
    const ExpirationOrder paris = byExpiration(calendar);
    const ExpirationOrder utc = byExpiration(Calendar(QTimeZone::utc()));
    EXPECT_TRUE(paris(monthly, fixed));
    EXPECT_TRUE(utc(fixed, monthly));
}

TEST(ItemIdentifierOrder, FieldsCompareAsTheCanonicalTexts)
{
    // The fixed seed makes a failing pair come back on the next run.
    QRandomGenerator rng(11);
    const auto randomUuid = [&rng] {
        QByteArray bytes(16, Qt::Uninitialized);
        for (char& b : bytes)
            b = char(rng.bounded(4) == 0 ? 0 : rng.bounded(256)); // shared prefixes now and then
        return QUuid::fromRfc4122(bytes);
    };
    for (int i = 0; i < 2000; ++i) {
        const QUuid a = randomUuid();
        // Every seventh round compares an identifier with itself, so the equal result is covered
        // too.
        const QUuid b = i % 7 == 0 ? a : randomUuid();
        const int text = TextKit::uuidText(a).compare(TextKit::uuidText(b));
        // The text comparison promises only a sign, so it is reduced to -1, 0 or 1 before the two
        // are compared.
        EXPECT_EQ(compareIdentifiers(a, b), text < 0 ? -1 : (text > 0 ? 1 : 0));
    }
}

// The keyed sort computes each key once; it must give exactly the order of the comparators.
TEST_F(WarrantyItemOrderingTest, TheKeyedSortGivesTheComparatorsOrder)
{
    QRandomGenerator rng(5);
    // Few titles, some apart only by case or accent and one listed twice, make ties frequent
    // enough to reach the later criteria.
    const QStringList titles { "Lave-linge 2", "Lave-linge 10", "lave-linge 2", "Écran", "ecran", "Four", "Four" };
    QList<WarrantyItem*> items;
    for (int i = 0; i < 120; ++i) {
        // Days stop at 28 so that the date exists in February as well; the hour is 0 or 12.
        const QDateTime purchase
            = paris(2023, 1 + int(rng.bounded(3)), 1 + int(rng.bounded(28)), int(rng.bounded(2)) * 12);
        WarrantyItem* item
            = makeItem(titles[int(rng.bounded(qsizetype(titles.size())))], purchase, 12 * int(rng.bounded(3)));
        if (rng.bounded(3) == 0)
            item->setId(QUuid::fromString(QLatin1String(kLow))); // identical identifiers exist
        if (rng.bounded(2) == 0)
            item->setPurchasePrice(double(rng.bounded(3)) * 100.0);
        if (rng.bounded(4) == 0)
            addWarranty(item, WarrantyKind::seller, purchase, purchase.addMonths(18));
        items.append(item);
    }
    struct Case {
        ItemOrder order;
        Comparator before;
    };
    const Case cases[] = {
        { ItemOrder::title, byTitle },
        { ItemOrder::expiration, byExpiration(calendar) },
        { ItemOrder::purchaseDescending, byPurchaseDescending },
        { ItemOrder::valueDescending, byValueDescending },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.order));
        QList<WarrantyItem*> expected = items;
        // The lists are compared by pointer, so items that tie on everything, identifier included,
        // must keep their order from items in both sorts. An unstable sort on either side could
        // fail here.
        std::stable_sort(expected.begin(), expected.end(), c.before);
        QList<WarrantyItem*> sorted = items;
        sort(sorted, c.order, calendar);
        EXPECT_EQ(sorted, expected);
    }
    // The descending expiry with the given calendar is the ascending one with the keys reversed.
    QList<WarrantyItem*> descending = items;
    sort(descending, ItemOrder::expirationDescending, calendar);
    const ExpirationOrder ascending = byExpiration(calendar);
    for (qsizetype i = 1; i < descending.size(); ++i) {
        const QDateTime previous = descending[i - 1]->effectiveExpirationDate(calendar);
        const QDateTime current = descending[i]->effectiveExpirationDate(calendar);
        EXPECT_GE(previous, current);
        if (previous == current) {
            // Equal expiries still follow ascending title and identifier. The check only forbids
            // the wrong order, because two items may tie completely.
            EXPECT_FALSE(ascending(descending[i], descending[i - 1]));
        }
    }
}

} // namespace
