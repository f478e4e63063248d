// The chart rows, the recent items and the inspector's titles and lists over a small park.
#include "dashboards/DashboardRows.h"
#include "app-dashboards/DashboardsFixture.h"
#include "dashboards/DashboardInspection.h"
#include "dashboards/DashboardPark.h"
#include "model/EquipmentCategory.h"

namespace
{
using S = DashboardSelection;

// Checks what the dashboard's charts, recent list and inspector show for a small set of items.
// Each test creates its items in the fixture's context, then builds a facts index and derives rows
// or lists from it. Items have to exist before the index is built, because a rebuild reads the
// context as it is at that moment. Expected orders include ties, which titles, names or
// identifiers settle.
class DashboardRowsTest : public DashboardsFixture
{
protected:
    QStringList titles(const QList<WarrantyItem*>& items) const
    {
        QStringList out;
        for (const WarrantyItem* i : items)
            out.append(i->title());
        return out;
    }
    QStringList listed(const OptionalSelection& selection)
    {
        // A fresh index is built on each call, so items added since the last one are seen. It
        // stays in a local because the reading and the listing both use it, and only titles leave
        // the function.
        const auto index = facts();
        return titles(DashboardInspection::listedItems(
            DashboardParkReading::read(*index, app.services.now()), *index, selection));
    }
};

TEST_F(DashboardRowsTest, BrandRowsNameTheEmptyBrandKeepEightAndOrderByAmountThenName)
{
    // Given nine priced brands, two of them equal, and two items without brand
    for (int i = 1; i <= 9; ++i)
        item(QStringLiteral("Objet %1").arg(i), paris(2026, 1, 1), 24, QStringLiteral("Marque %1").arg(i), 100.0 * i);
    // The two items without brand add up to 350 + 300 = 650, which places their shared row between
    // Marque 7 at 700 and Marque 6 at 600.
    item("Sans 1", paris(2026, 1, 1), 24, QString(), 350);
    item("Sans 2", paris(2026, 1, 1), 24, QString(), 300);
    // Ties with Marque 9 at 900. Compared as text, Marque 10 would come first; compared by number
    // it comes second.
    item("Égal", paris(2026, 1, 1), 24, QStringLiteral("Marque 10"), 900);
    // With this amount the brand would head the list if sold items were not filtered out.
    WarrantyItem* gone = item("Vendu", paris(2026, 1, 1), 24, QStringLiteral("Marque 99"), 99999);
    gone->setLifecycle(LifecycleStatus::sold);

    // The temporary index lives until the end of this statement, long enough for both calls; the
    // rows keep names and amounts of their own.
    const QList<NamedAmount> rows = DashboardRows::brandValues(DashboardRows::activeItems(facts()->all()));

    // Eleven brand rows compete for eight places, so those at 300, 200 and 100 drop out.
    const QList<NamedAmount> expected { { "Marque 9", 900 }, { "Marque 10", 900 }, { "Marque 8", 800 },
        { "Marque 7", 700 }, { "Sans marque", 650 }, { "Marque 6", 600 }, { "Marque 5", 500 }, { "Marque 4", 400 } };
    EXPECT_EQ(rows, expected);
}

TEST_F(DashboardRowsTest, CategoryAndStatusRowsCountActiveItemsOnly)
{
    item("Ordinateur", paris(2026, 1, 1), 24, {}, {}, ItemCategory::computing);
    item("Portable", paris(2020, 1, 1), 24, {}, {}, ItemCategory::computing);
    item("Lave-linge", paris(2024, 3, 25), 24, {}, {}, ItemCategory::appliance);
    item("Voiture", paris(2026, 1, 1), 24, {}, {}, ItemCategory::vehicle);
    // Bought on the default date, this item would raise the valid count from 2 to 3 and add a
    // fourth category if it were counted.
    sold("Ancien");
    const auto index = facts();

    const QList<NamedCount> categories = DashboardRows::categoryCounts(DashboardRows::activeItems(index->all()));
    ASSERT_EQ(categories.size(), 3);
    EXPECT_EQ(categories[0].count, 2) << "largest count first";
    EXPECT_EQ(categories[1].count, 1);
    // The two categories with one item each are compared through their displayed names, so the
    // test does not depend on the wording.
    EXPECT_LT(categories[1].name.localeAwareCompare(categories[2].name), 0) << "equal counts by name";

    const QList<StatusCount> statuses
        = DashboardRows::statusCounts(DashboardParkReading::read(*index, app.services.now()));
    // Ordinateur and Voiture are the two valid items. A status that no item has keeps its row with
    // a count of 0.
    const QList<StatusCount> expected { { WarrantyStatus::valid, 2 }, { WarrantyStatus::expiringSoon, 1 },
        { WarrantyStatus::expired, 1 }, { WarrantyStatus::renewalRequired, 0 } };
    EXPECT_EQ(statuses, expected);
}

TEST_F(DashboardRowsTest, EqualCategoryCountsCompareNumbersInsideNames)
{
    // Pièce 10 is created first, so neither creation order nor plain text order can give the
    // expected result.
    for (const char* name : { "Pièce 10", "Pièce 2" }) {
        auto* category = context().create<EquipmentCategory>(QUuid::createUuid(), QString::fromUtf8(name),
            QStringLiteral("shippingbox"), QStringLiteral("#4A90E2"), paris(2026, 1, 1), std::nullopt);
        item(name)->setCategoryEntity(category);
    }
    const auto index = facts();
    QList<const ItemFacts*> all;
    for (const ItemFacts& f : index->all())
        all.append(&f);
    const QList<NamedCount> rows = DashboardRows::categoryCounts(all);
    const QList<NamedCount> expected { { "Pièce 2", 1 }, { "Pièce 10", 1 } };
    EXPECT_EQ(rows, expected);
}

TEST_F(DashboardRowsTest, RecentItemsAreTheFiveLatestPurchasesTitlesBreakingTies)
{
    item("Ancien", paris(2019, 1, 1));
    for (const char* t : { "Bêta", "Alpha" })
        item(t, paris(2026, 3, 1));
    // A sale does not remove an item from the recent ones; the latest purchase date puts this one
    // first.
    sold("Revendu")->setPurchaseDate(paris(2026, 3, 10));
    item("Février", paris(2026, 2, 1));
    item("Janvier", paris(2026, 1, 1));
    item("Décembre", paris(2025, 12, 1));

    // Seven items compete for five places, so Décembre and Ancien drop out. Alpha precedes Bêta
    // although it was created after it on the same purchase date.
    EXPECT_EQ(titles(DashboardRows::recentItems(facts()->all())),
        QStringList({ "Revendu", "Alpha", "Bêta", "Février", "Janvier" }));
    EXPECT_TRUE(DashboardRows::recentItems({}).isEmpty());
}

TEST_F(DashboardRowsTest, InspectorOrdersEqualExpiriesByTitleThenIdentifier)
{
    // Equal expiries: numbers inside titles compare as numbers, and an accent written apart ties
    // with its composed form, the identifiers then deciding.
    for (const char* title : { "Pièce 10", "Pièce 3b", "Pièce 2", "Pièce 20", "Pièce 19" })
        item(title);
    // Both spellings read the same but are different strings. Identifiers are random, so the
    // expected order of this pair is worked out at run time.
    WarrantyItem* composed = item("Pièce 3");
    WarrantyItem* decomposed = item(QStringLiteral("Pie\u0300ce 3"));
    const bool composedFirst = composed->id().toString(QUuid::WithoutBraces).toUpper()
        < decomposed->id().toString(QUuid::WithoutBraces).toUpper();

    const QStringList pieceThree = composedFirst ? QStringList { "Pièce 3", QStringLiteral("Pie\u0300ce 3") }
                                                 : QStringList { QStringLiteral("Pie\u0300ce 3"), "Pièce 3" };
    // Number and suffix both count: 3 comes before 3b, and 3b before 10.
    EXPECT_EQ(listed(S::all()),
        QStringList({ "Pièce 2" }) + pieceThree + QStringList({ "Pièce 3b", "Pièce 10", "Pièce 19", "Pièce 20" }));
}

TEST_F(DashboardRowsTest, InspectorTitles)
{
    // Having no selection gives a title of its own, different from the one for all items.
    const struct {
        OptionalSelection selection;
        const char* title;
    } cases[] = {
        { std::nullopt, "Points d’attention" },
        { S::all(), "Tous les appareils" },
        { S::ofStatus(WarrantyStatus::expired), "Expirée" },
        { S::expirationWindow(30), "Expiration sous 30 jours" },
        { S::replacementWindow(12), "À remplacer sous 12 mois" },
        { S::category("Cuisine"), "Catégorie : Cuisine" },
        { S::brand("Sans marque"), "Marque : Sans marque" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashboardInspection::title(c.selection), QString::fromUtf8(c.title)) << c.title;
}

TEST_F(DashboardRowsTest, InspectorListsEarliestExpiryFirst)
{
    item("Valide", paris(2026, 1, 1));
    item("Bientôt", paris(2024, 3, 25)); // 10 days left
    item("Aujourd’hui", paris(2024, 3, 15)); // ends today: 0 days left
    item("Expiré", paris(2020, 1, 1));
    item("Marqué", paris(2026, 1, 1), 24, QStringLiteral("Acme"));
    // Bought in 2018 with 24 months of cover, it ends in January 2020, before Expiré in January
    // 2022, and so heads the lists that include it.
    sold("Vendu")->setPurchaseDate(paris(2018, 1, 1));

    // The windows leave out expiries already past, so 7 days keeps only the item ending today and
    // 30 days adds the one with 10 days left. Unlike the brand chart rows, the brand selection
    // also lists sold items. Marqué and Valide expire together, so their titles order them.
    const struct {
        const char* name;
        OptionalSelection selection;
        QStringList titles;
    } cases[] = {
        { "no selection: every item not valid, sold ones too", std::nullopt,
            { "Vendu", "Expiré", "Aujourd’hui", "Bientôt" } },
        { "all", S::all(), { "Vendu", "Expiré", "Aujourd’hui", "Bientôt", "Marqué", "Valide" } },
        { "7 days include the last day", S::expirationWindow(7), { "Aujourd’hui" } },
        { "30 days include the 7", S::expirationWindow(30), { "Aujourd’hui", "Bientôt" } },
        { "valid status", S::ofStatus(WarrantyStatus::valid), { "Marqué", "Valide" } },
        { "items without brand under Sans marque", S::brand("Sans marque"),
            { "Vendu", "Expiré", "Aujourd’hui", "Bientôt", "Valide" } },
        { "a brand nobody bears", S::brand("Disparue"), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(listed(c.selection), c.titles) << c.name;
}

} // namespace
