// Saved searches: validation, the conditions an item must meet, and the four orders with their tie-break.
#include "records/SavedItemFilterService.h"

#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "support/StoreFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

// Found by argument-dependent lookup when a comparison fails.
static void PrintTo(const SavedItemFilterError& error, std::ostream* os)
{
    *os << error.what();
}

namespace
{

// Gathers the helpers for running a filter over items. The fixture's now and calendar serve both
// to build the items and to apply the filter, so results do not depend on the day the tests run.
class SavedItemFilterServiceTest : public StoreFixture
{
protected:
    // A filter with nothing set but a name: it selects every active item.
    static std::unique_ptr<SavedItemFilter> anyItem(SavedItemFilterSort sort = SavedItemFilterSort::titleAscending)
    {
        auto filter = std::make_unique<SavedItemFilter>();
        filter->setName(QStringLiteral("Recherche"));
        filter->setSort(sort);
        return filter;
    }

    // An item whose only coverage ends `days` days from now (its own months are 0).
    WarrantyItem* expiringIn(const QString& title, int days)
    {
        // The offset is applied to the purchase date itself: with 0 months of coverage the item
        // expires on that date, so -1 gives one that ended yesterday.
        return makeItem(title, *calendar.addingDays(days, now), 0);
    }

    QList<WarrantyItem*> apply(const SavedItemFilter& filter, const QList<WarrantyItem*>& items) const
    {
        return SavedItemFilterService::apply(filter, items, now, calendar);
    }

    QStringList titles(const QList<WarrantyItem*>& items) const
    {
        QStringList result;
        for (const WarrantyItem* item : items)
            result.append(item->title());
        return result;
    }

    // Titles keep the order in which the service returned them, so comparing with a list checks
    // the sorting as well as the selection.
    QStringList selected(const SavedItemFilter& filter, const QList<WarrantyItem*>& items) const
    {
        return titles(apply(filter, items));
    }
};

struct FilterValidationCase {
    const char* name;
    QString filterName;
    std::optional<qint64> window;
    // Empty means that the filter must be accepted.
    std::optional<SavedItemFilterError> error;
};

TEST_F(SavedItemFilterServiceTest, ValidationRefusesBlankNameThenNegativeWindow)
{
    // The second row breaks both rules and must report the name, which fixes the order of the
    // checks. Spaces around a visible letter do not make a name blank, and 0 is the smallest
    // window allowed.
    const std::vector<FilterValidationCase> cases {
        { "spaces and a newline", QStringLiteral("  \n "), std::nullopt, SavedItemFilterError::emptyName() },
        { "blank name wins over a negative window", QStringLiteral("\t"), -1, SavedItemFilterError::emptyName() },
        { "one letter surrounded by spaces", QStringLiteral("  A  "), std::nullopt, std::nullopt },
        { "window of -1", QStringLiteral("Bientôt"), -1, SavedItemFilterError::invalidExpirationWindow() },
        { "window of 0", QStringLiteral("Bientôt"), 0, std::nullopt },
        { "large window", QStringLiteral("Bientôt"), 100000, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a filter that is valid but for the two fields set below, so a refusal can
        // come from nothing else.
        auto filter = anyItem();
        filter->setName(c.filterName);
        filter->setExpirationWindowDays(c.window);
        try {
            SavedItemFilterService::validate(*filter);
            EXPECT_FALSE(c.error.has_value()) << "nothing was thrown";
        } catch (const SavedItemFilterError& error) {
            // Stops the test before the next line would dereference an empty optional.
            ASSERT_TRUE(c.error.has_value()) << error.what();
            EXPECT_EQ(error, *c.error);
        }
    }
}

TEST_F(SavedItemFilterServiceTest, WindowKeepsItemsWithZeroToWDaysLeft)
{
    // The four offsets sit on both sides of each limit: -1 and 0 around the lower one, 30 and 31
    // around the upper one of a 30-day window.
    const QList<WarrantyItem*> items { expiringIn(QStringLiteral("hier"), -1),
        expiringIn(QStringLiteral("aujourd’hui"), 0), expiringIn(QStringLiteral("J+30"), 30),
        expiringIn(QStringLiteral("J+31"), 31) };
    auto filter = anyItem(SavedItemFilterSort::expirationAscending);

    filter->setExpirationWindowDays(30);
    // Both ends are included: 0 and 30 days left are kept, while the expired item and the one with
    // 31 days are dropped.
    EXPECT_EQ(selected(*filter, items), (QStringList { QStringLiteral("aujourd’hui"), QStringLiteral("J+30") }));
    filter->setExpirationWindowDays(0);
    // A window of 0 is a real condition, not the absence of one: it keeps the item that ends
    // today.
    EXPECT_EQ(selected(*filter, items), QStringList { QStringLiteral("aujourd’hui") });
    // A negative window only reaches here by skipping validation; it sets no condition.
    filter->setExpirationWindowDays(-1);
    EXPECT_EQ(selected(*filter, items).size(), 4);
}

TEST_F(SavedItemFilterServiceTest, SearchTextLooksThroughTheJoinedFields)
{
    auto* television = makeItem(QStringLiteral("Téléviseur"), paris(2025, 1, 10));
    television->setBrand(QStringLiteral("Sonora"));
    television->setModelNumber(QStringLiteral("X200"));
    television->setSerialNumber(QStringLiteral("SN-778"));
    // The shop's name is set on the linked record and not as text on the item, so a hit on it
    // proves that the search reads the link.
    auto* shop = context()->create<Vendor>(QUuid::createUuid(), QStringLiteral("DARTY NATION"), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, now);
    television->setVendorEntity(shop);

    auto* kettle = makeItem(QStringLiteral("Bouilloire"), paris(2025, 1, 10));
    // As with the shop, "calor" can be found here only through the linked manufacturer's name.
    kettle->setManufacturer(context()->create<Manufacturer>(
        QUuid::createUuid(), QStringLiteral("Groupe Calor"), std::nullopt, std::nullopt, std::nullopt));
    kettle->setReceiptOCRText(QStringLiteral("TICKET CB 4521 merci de votre visite"));

    auto* lamp = makeItem(QStringLiteral("Lampe"), paris(2025, 1, 10));
    lamp->setModelNumber(QStringLiteral("L-9")); // beside an empty brand: two spaces in a row

    const QList<WarrantyItem*> items { television, kettle, lamp };
    struct SearchCase {
        QString text;
        QStringList expected;
    };
    // The rows pin down how the searched text is built: title, brand, model, serial number and
    // vendor follow one another with one space between them. "sonora x200" spans two neighbours
    // and matches, while "sonora sn-778" skips the model and does not. Case is ignored but accents
    // count, so "televiseur" finds nothing.
    const std::vector<SearchCase> cases {
        { QStringLiteral("   darty nation \n"), { QStringLiteral("Téléviseur") } },
        { QStringLiteral("televiseur"), {} },
        { QStringLiteral("TÉLÉVISEUR"), { QStringLiteral("Téléviseur") } },
        { QStringLiteral("sonora x200"), { QStringLiteral("Téléviseur") } },
        { QStringLiteral("sonora sn-778"), {} },
        { QStringLiteral("x200 sn-778 darty"), { QStringLiteral("Téléviseur") } },
        { QStringLiteral("calor"), { QStringLiteral("Bouilloire") } },
        { QStringLiteral("cb 4521"), { QStringLiteral("Bouilloire") } },
        { QStringLiteral("lampe l-9"), {} },
        { QStringLiteral("lampe  l-9"), { QStringLiteral("Lampe") } },
        { QStringLiteral("  "),
            { QStringLiteral("Bouilloire"), QStringLiteral("Lampe"), QStringLiteral("Téléviseur") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto filter = anyItem();
        filter->setSearchText(c.text);
        EXPECT_EQ(selected(*filter, items), c.expected);
    }
}

TEST_F(SavedItemFilterServiceTest, LinkedRecordsMustBeTheFilteredOnes)
{
    auto* category = context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Cuisine"),
        QStringLiteral("fork.knife"), QStringLiteral("#FF9500"), now, std::nullopt);
    auto* brand = context()->create<Brand>(QUuid::createUuid(), QStringLiteral("Sonora"), std::nullopt, now);
    auto* vendor = context()->create<Vendor>(QUuid::createUuid(), QStringLiteral("Boulanger"), std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, now);
    auto* tagA = context()->create<ItemTag>(QUuid::createUuid(), QStringLiteral("A"), QStringLiteral("#000000"), now);
    auto* tagB = context()->create<ItemTag>(QUuid::createUuid(), QStringLiteral("B"), QStringLiteral("#000000"), now);
    auto* tagC = context()->create<ItemTag>(QUuid::createUuid(), QStringLiteral("C"), QStringLiteral("#000000"), now);

    // This item carries real links to all the records, while the next one has the same brand and
    // vendor names as plain text. A filter on a linked record must tell the two apart.
    auto* linked = makeItem(QStringLiteral("lié"), paris(2025, 1, 10));
    linked->setCategoryEntity(category);
    linked->setBrandEntity(brand);
    linked->setVendorEntity(vendor);
    linked->setTags({ tagA, tagB, tagC });
    auto* legacy = makeItem(QStringLiteral("texte seul"), paris(2025, 1, 10));
    legacy->setBrand(QStringLiteral("Sonora"));
    legacy->setVendor(QStringLiteral("Boulanger"));
    // The list has two entries but one distinct tag. Matching by counting entries would wrongly
    // let this item through a filter that asks for two tags.
    legacy->setTags({ tagA, tagA });
    const QList<WarrantyItem*> items { linked, legacy };

    struct LinkCase {
        const char* name;
        // Sets one condition on a fresh filter. The lambdas capture by reference, which is sound
        // because the records and the filter are used within this test.
        std::function<void(SavedItemFilter&)> set;
        QStringList expected;
    };
    const std::vector<LinkCase> cases {
        { "category", [&](SavedItemFilter& f) { f.setCategoryID(category->id()); }, { QStringLiteral("lié") } },
        { "deleted category", [&](SavedItemFilter& f) { f.setCategoryID(QUuid::createUuid()); }, {} },
        { "brand, legacy text ignored", [&](SavedItemFilter& f) { f.setBrandID(brand->id()); },
            { QStringLiteral("lié") } },
        { "vendor, legacy text ignored", [&](SavedItemFilter& f) { f.setVendorID(vendor->id()); },
            { QStringLiteral("lié") } },
        { "every tag of the filter",
            [&](SavedItemFilter& f) {
                // All the tags asked for are required. The second item has tag A but not B, so it
                // is left out; the extra tag C on the first does no harm.
                f.setTagIDs({ tagA->id(), tagB->id() });
            },
            { QStringLiteral("lié") } },
        { "one tag", [&](SavedItemFilter& f) { f.setTagIDs({ tagA->id() }); },
            { QStringLiteral("lié"), QStringLiteral("texte seul") } },
        { "a tag held twice is one tag",
            [&](SavedItemFilter& f) {
                f.setTagIDs({ tagA->id(), tagC->id() });
            },
            { QStringLiteral("lié") } },
        { "deleted tag",
            [&](SavedItemFilter& f) {
                // One identifier that no item carries is enough to empty the result, even though
                // both items hold tag A.
                f.setTagIDs({ tagA->id(), QUuid::createUuid() });
            },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = anyItem();
        c.set(*filter);
        EXPECT_EQ(selected(*filter, items), c.expected);
    }
}

TEST_F(SavedItemFilterServiceTest, StatusAndLifecycle)
{
    auto* valid = expiringIn(QStringLiteral("valide"), 200);
    auto* soon = expiringIn(QStringLiteral("bientôt"), 10);
    auto* expired = expiringIn(QStringLiteral("expirée"), -3);
    // It has the same 10 days left as the item that expires soon, so its absence from the results
    // below comes from its lifecycle and not from its date.
    auto* sold = expiringIn(QStringLiteral("vendue"), 10);
    sold->setLifecycle(LifecycleStatus::sold);
    auto* odd = expiringIn(QStringLiteral("état inconnu"), 10);
    // An unknown lifecycle text counts as active: this item stays in the results, unlike the sold
    // one.
    odd->setLifecycleRawValue(QStringLiteral("Prêté"));
    const QList<WarrantyItem*> items { valid, soon, expired, sold, odd };

    auto filter = anyItem();
    // Title order sets the accent aside when letters differ: "état" comes before "expirée" because
    // t precedes x.
    EXPECT_EQ(selected(*filter, items),
        (QStringList { QStringLiteral("bientôt"), QStringLiteral("état inconnu"), QStringLiteral("expirée"),
            QStringLiteral("valide") }));
    filter->setStatus(WarrantyStatus::expiringSoon);
    // The status is worked out from the coverage dates: two active items have 10 days left, and
    // the sold one is still excluded.
    EXPECT_EQ(selected(*filter, items), (QStringList { QStringLiteral("bientôt"), QStringLiteral("état inconnu") }));
    filter->setStatus(WarrantyStatus::expired);
    EXPECT_EQ(selected(*filter, items), QStringList { QStringLiteral("expirée") });
    // A status text that is none of the four sets no condition.
    filter->setStatusRawValue(QStringLiteral("Perdue"));
    // Four and not five: the unknown status drops its condition, but the sold item remains
    // excluded.
    EXPECT_EQ(selected(*filter, items).size(), 4);

    // The search text is the item's own title, so an empty result can be explained only by the
    // lifecycle. The three values cover the ways in which an item leaves the household's active
    // list here.
    for (LifecycleStatus gone : { LifecycleStatus::sold, LifecycleStatus::given, LifecycleStatus::discarded }) {
        SCOPED_TRACE(rawValue(gone).toStdString());
        sold->setLifecycle(gone);
        auto searchSold = anyItem();
        searchSold->setSearchText(QStringLiteral("vendue"));
        EXPECT_TRUE(apply(*searchSold, items).isEmpty());
    }
}

TEST_F(SavedItemFilterServiceTest, EachOrderIsCompleteWhateverTheInputOrder)
{
    // Same expiry and title for the two "Radio": only their ids tell them apart.
    const QUuid lowID = QUuid::fromString(QStringLiteral("0A000000-0000-0000-0000-000000000000"));
    // The first characters differ, 0 against F, so the low identifier goes first whenever
    // everything else is equal.
    const QUuid highID = QUuid::fromString(QStringLiteral("F0000000-0000-0000-0000-000000000000"));
    // The high identifier is created first, so an order that merely followed creation would give
    // the wrong result.
    auto* radioHigh = makeItem(QStringLiteral("Radio"), paris(2025, 2, 1), 24);
    radioHigh->setId(highID);
    radioHigh->setPurchasePrice(80);
    auto* radioLow = makeItem(QStringLiteral("Radio"), paris(2025, 2, 1), 24);
    radioLow->setId(lowID);
    radioLow->setPurchasePrice(80);
    auto* item10 = makeItem(QStringLiteral("Item 10"), paris(2024, 3, 1), 24);
    // An explicit price of 0, to be set against the gift below, which is given no price in this
    // test.
    item10->setPurchasePrice(0);
    auto* item9 = makeItem(QStringLiteral("item 9"), paris(2025, 5, 1), 12);
    item9->setPurchasePrice(15);
    addExtension(item9, 12, 300); // total cost 315; expiry 1 May 2027
    auto* freeGift = makeItem(QStringLiteral("Cadeau"), paris(2023, 1, 1), 24);

    struct OrderCase {
        SavedItemFilterSort sort;
        QList<WarrantyItem*> expected;
    };
    // Expiry dates run 1 January 2025, 1 March 2026, 1 February 2027 for both radios, then 1 May
    // 2027. Without its extension item 9 would end in 2026 and come before the radios. In title
    // order 9 precedes 10 because digits compare as numbers.
    const std::vector<OrderCase> cases {
        { SavedItemFilterSort::expirationAscending, { freeGift, item10, radioLow, radioHigh, item9 } },
        { SavedItemFilterSort::purchaseDateDescending, { item9, radioLow, radioHigh, item10, freeGift } },
        { SavedItemFilterSort::titleAscending, { freeGift, item9, item10, radioLow, radioHigh } },
        { SavedItemFilterSort::valueDescending, { item9, radioLow, radioHigh, freeGift, item10 } },
    };
    std::vector<WarrantyItem*> input { radioHigh, radioLow, item10, item9, freeGift };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.sort).toStdString());
        auto filter = anyItem(c.sort);
        // Starting from the sorted order is what lets the loop reach all 120 orders of the five
        // pointers, for every sort.
        std::sort(input.begin(), input.end());
        do {
            // Titles make a failure readable but cannot tell the two radios apart; the pointer
            // comparison on the next line can.
            EXPECT_EQ(titles(apply(*filter, QList<WarrantyItem*>(input.begin(), input.end()))), titles(c.expected));
            EXPECT_EQ(apply(*filter, QList<WarrantyItem*>(input.begin(), input.end())), c.expected);
        } while (std::next_permutation(input.begin(), input.end()));
    }
}

TEST_F(SavedItemFilterServiceTest, NothingToSelect)
{
    auto filter = anyItem();
    // An empty input is valid and gives an empty list.
    EXPECT_TRUE(apply(*filter, {}).isEmpty());
    filter->setSearchText(QStringLiteral("introuvable"));
    EXPECT_TRUE(apply(*filter, { makeItem(QStringLiteral("Radio"), now) }).isEmpty());
}

} // namespace
