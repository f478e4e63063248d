// The charts' click rules, the toggle rule and the selection's identity, as pure functions.
#include "dashboards/ChartHitTests.h"
#include "dashboards/DashboardSelection.h"

#include <gtest/gtest.h>

namespace
{
using ChartHitTests::barHit;
using ChartHitTests::ringHit;
using S = DashboardSelection;

// Checks the chart click rules and the selection rules with plain values, without building a
// window. Ring clicks give a sector index and bar clicks a row name, both empty when nothing is
// hit. A chosen selection then goes through the toggle, which yields the next selection or none,
// and its identifier, hash and variant form must keep different kinds apart. Most tests run a
// table of cases and print the case name on failure.
struct RingCase {
    const char* name;
    QPointF click;
    QList<qint64> counts;
    std::optional<int> hit;
};

TEST(ChartRulesTest, RingHitsFollowTheDirectionFromTheCentre)
{
    // A 200 × 100 layer: centre (100, 50), radius 50.
    const QSizeF size(200, 100);
    // Angles run clockwise from straight up, and a sector includes its end. With four counts of 1
    // each sector spans 90 degrees: (140, 50) lies at exactly 90 and stays in sector 0, (140, 51)
    // is just past it and falls in sector 1. With 1, 0, 1, 0 the two filled sectors span 180 each,
    // so 270 degrees gives index 2. The point (160, 50) is 60 from the centre, beyond the radius
    // of 50.
    const RingCase cases[] = {
        { "straight up gives the first status even at count 0", { 100, 10 }, { 0, 3, 1, 0 }, 0 },
        { "straight up with every count 0 is ignored", { 100, 10 }, { 0, 0, 0, 0 }, std::nullopt },
        { "a click in the hole counts", { 101, 40 }, { 1, 1, 1, 1 }, 0 },
        { "right of the centre, a quarter of four equal counts", { 140, 50 }, { 1, 1, 1, 1 }, 0 },
        { "just past the quarter goes to the second", { 140, 51 }, { 1, 1, 1, 1 }, 1 },
        { "below the centre is the half", { 100, 90 }, { 1, 1, 1, 1 }, 1 },
        { "left of the centre", { 60, 50 }, { 1, 1, 1, 1 }, 2 },
        { "just left of straight up is the last", { 99, 10 }, { 1, 1, 1, 1 }, 3 },
        { "outside the radius is ignored", { 10, 50 }, { 1, 1, 1, 1 }, std::nullopt },
        { "inside the rectangle but beyond half the smaller side", { 100 + 60, 50 }, { 1, 1, 1, 1 }, std::nullopt },
        { "straight down between two halves is the earlier", { 100, 90 }, { 1, 0, 1, 0 }, 0 },
        { "an empty sector is skipped", { 60, 50 }, { 1, 0, 1, 0 }, 2 },
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(ringHit(c.click, size, c.counts), c.hit) << c.name;
}

TEST(ChartRulesTest, BarHitsByVerticalPositionOnly)
{
    // The bands cover y from 10 to 50, 50 to 90 and 90 to 130. The x value is not checked: 5 is
    // left of the plot's edge at 40 and still hits the last row.
    const QRectF plot(40, 10, 300, 120); // three bands of 40
    const QStringList rows { "Informatique", "Cuisine", "Jardin" };
    const struct {
        const char* name;
        QPointF click;
        std::optional<QString> hit;
    } cases[] = {
        { "top band", { 200, 15 }, QStringLiteral("Informatique") },
        { "beside a short bar, in its row", { 339, 60 }, QStringLiteral("Cuisine") },
        { "left of the plot, in the last row", { 5, 129 }, QStringLiteral("Jardin") },
        { "above the plot", { 200, 5 }, std::nullopt },
        { "below the plot", { 200, 131 }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(barHit(c.click, plot, rows), c.hit) << c.name;
    EXPECT_EQ(barHit({ 50, 50 }, QRectF(), rows), std::nullopt) << "no plot area";
    EXPECT_EQ(barHit({ 50, 50 }, plot, {}), std::nullopt) << "no rows";
}

TEST(ChartRulesTest, ToggleClearsTheSameSelectionAndReplacesAnyOther)
{
    // Two selections are the same only if both kind and value match, so the brand Acme replaces
    // the category Acme instead of clearing it.
    const struct {
        const char* name;
        OptionalSelection current;
        S chosen;
        OptionalSelection expected;
    } cases[] = {
        { "nothing selected", std::nullopt, S::ofStatus(WarrantyStatus::valid), S::ofStatus(WarrantyStatus::valid) },
        { "same status clears", S::ofStatus(WarrantyStatus::expired), S::ofStatus(WarrantyStatus::expired),
            std::nullopt },
        { "a status replaces a category", S::category("Cuisine"), S::ofStatus(WarrantyStatus::expired),
            S::ofStatus(WarrantyStatus::expired) },
        { "same name, other case", S::category("Acme"), S::brand("Acme"), S::brand("Acme") },
        { "same brand clears", S::brand("Acme"), S::brand("Acme"), std::nullopt },
        { "a tile's all is replaced", S::all(), S::brand("Acme"), S::brand("Acme") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardSelections::toggled(c.current, c.chosen), c.expected) << c.name;
}

TEST(ChartRulesTest, SelectionIdentifiersAndEquality)
{
    EXPECT_EQ(S::all().id(), "all");
    // The identifier holds the French status label, so rewording that label changes the identifier
    // too.
    EXPECT_EQ(S::ofStatus(WarrantyStatus::expiringSoon).id(), "status-Expire bientôt");
    EXPECT_EQ(S::expirationWindow(30).id(), "expiration-30");
    EXPECT_EQ(S::replacementWindow(12).id(), "replacement-12");
    EXPECT_EQ(S::category("Acme").id(), "category-Acme");
    EXPECT_EQ(S::brand("Acme").id(), "brand-Acme");
    EXPECT_NE(S::category("Acme"), S::brand("Acme"));
    EXPECT_EQ(S::expirationWindow(7), S::expirationWindow(7));
    // Unequal values may share a hash in general; this pair has to differ, which requires the kind
    // to take part in the hash.
    EXPECT_NE(qHash(S::category("Acme")), qHash(S::brand("Acme")));
    // Kept by the window as a QVariant, which compares by value.
    EXPECT_EQ(DashboardSelections::toVariant(S::brand("Acme")), DashboardSelections::toVariant(S::brand("Acme")));
    EXPECT_EQ(DashboardSelections::fromVariant(QVariant()), std::nullopt);
    // Selecting all items must survive the round trip as a real selection, distinct from the empty
    // variant, which reads back as none.
    EXPECT_EQ(DashboardSelections::fromVariant(DashboardSelections::toVariant(S::all())), S::all());
}

} // namespace
