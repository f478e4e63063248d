/*
 * Checks the two value types behind the sidebar and the item list: where the user is, and how
 * items are sorted. Both are turned into strings and read back, so the tests pin the exact text as
 * well as the round trip. Reading gives an optional, which is empty for text that matches no known
 * value. The tests need no window, fixture or stored data.
 */
#include "models/ItemSort.h"
#include "models/SidebarDestination.h"

#include <QSet>
#include <gtest/gtest.h>

using K = SidebarDestination::Kind;

TEST(SidebarDestination, FixedIdentifiersAndTitlesInOrder)
{
    // Keys and titles are parallel to fixedDestinations(): entry i of each describes the same
    // destination, so a new or moved destination must change both lists and the count of 20.
    const QStringList keys { "all", "expiring", "expired", "renewal", "retired", "dashboard", "vulnerabilities",
        "timeline", "repairs", "budget", "search", "manufacturers", "brands", "vendors", "buyers", "tags",
        "warranty-extensions", "warranties", "categories-management", "livret" };
    const QStringList titles { "Tous les matériels", "Expire bientôt", "Expirés", "À renouveler", "Sortis du parc",
        "Accueil", "Points de vulnérabilité", "Échéancier", "Réparations", "Budget et valeur", "Rechercher",
        "Fabricants & SAV", "Marques", "Vendeurs", "Acheteurs", "Tags", "Contrats de garantie", "Garanties",
        "Catégories", "Livret" };
    const auto& fixed = SidebarDestination::fixedDestinations();
    // Stops the test on a wrong size, since the loop below would otherwise index past the end.
    ASSERT_EQ(fixed.size(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(fixed[i].storageKey(), keys[i]);
        EXPECT_EQ(fixed[i].title(), titles[i]);
        EXPECT_EQ(SidebarDestination::fromStorageKey(keys[i]), fixed[i]);
    }
}

TEST(SidebarDestination, CategoryIdentifierRoundTripsInEitherCase)
{
    const QUuid id = QUuid::createUuid();
    const SidebarDestination d = SidebarDestination::category(id);
    const QString key = d.storageKey();
    // The identifier is written in upper case without braces, yet the lower-case form must read
    // back as the same destination.
    EXPECT_EQ(key, "category-" + id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(SidebarDestination::fromStorageKey(key), d);
    EXPECT_EQ(SidebarDestination::fromStorageKey("category-" + id.toString(QUuid::WithoutBraces).toLower()), d);
    EXPECT_EQ(d.title(), "Catégorie");
}

TEST(SidebarDestination, UnknownIdentifiersGiveNothing)
{
    // Fixed keys match by exact case and spacing, and the category prefix needs a valid identifier
    // after it.
    for (const QString& key : { QStringLiteral("ALL"), QStringLiteral("all "), QStringLiteral("category-"),
             QStringLiteral("category-xyz"), QStringLiteral("warrantyExtensions"), QStringLiteral("") })
        EXPECT_FALSE(SidebarDestination::fromStorageKey(key).has_value()) << key.toStdString();
}

TEST(SidebarDestination, EqualityAndHashing)
{
    const QUuid id = QUuid::createUuid();
    EXPECT_EQ(SidebarDestination::category(id), SidebarDestination::category(id));
    EXPECT_EQ(qHash(SidebarDestination::category(id)), qHash(SidebarDestination::category(id)));
    EXPECT_NE(SidebarDestination::category(id), SidebarDestination::category(QUuid::createUuid()));
    EXPECT_NE(SidebarDestination::category(id), SidebarDestination(K::all));
    const QSet<SidebarDestination> set { K::all, K::livret, SidebarDestination::category(id) };
    // Looks up a freshly built value, which is found only if equality and qHash agree.
    EXPECT_TRUE(set.contains(SidebarDestination::category(id)));
}

TEST(SidebarDestination, ItemListDestinations)
{
    for (K k : { K::all, K::expiring, K::expired, K::renewal, K::retired, K::category })
        EXPECT_TRUE(SidebarDestination(k).isItemList());
    for (K k : { K::dashboard, K::search, K::manufacturers, K::livret })
        EXPECT_FALSE(SidebarDestination(k).isItemList());
}

TEST(ItemSort, RawValuesReadOnlyExactly)
{
    EXPECT_EQ(ItemSorts::allCases(), (QList<ItemSort> { ItemSort::expiration, ItemSort::purchase, ItemSort::value }));
    EXPECT_EQ(ItemSorts::title(ItemSort::purchase), QString::fromUtf8("Date d’achat"));
    EXPECT_EQ(ItemSorts::fromRawValue(QString::fromUtf8("Date d’achat")), ItemSort::purchase);
    // A straight apostrophe replaces the typographic one, and that single character is enough to
    // be refused.
    EXPECT_FALSE(ItemSorts::fromRawValue("Date d'achat").has_value());
    EXPECT_EQ(ItemSorts::fromRawValue("Valeur globale"), ItemSort::value);
    EXPECT_FALSE(ItemSorts::fromRawValue("expiration").has_value());
}
