// The inventory item record: initialiser, defaults, independent links and identity.
#include "model/Brand.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks WarrantyItem as a record: what its constructors set, how its links stay in step with the
// rows at the other end, and what survives a save. The constructor tests use items on the stack
// without a context, while the others create rows in the fixture's context. To see what was really
// stored, a test saves that context first and then reads through a second one from the same
// container. Free texts and linked rows are separate data, and changing one must leave the other
// alone.
class WarrantyItemTest : public StoreFixture
{
};

TEST_F(WarrantyItemTest, InitialiserSetsItsParametersAndLeavesTheRestAtTheirDefaults)
{
    // Declared before the item so that it outlives it: locals are destroyed in reverse order, and
    // the item holds a pointer to this object.
    Manufacturer maker;
    const QUuid id = QUuid::createUuid();
    const QDateTime purchase = paris(2024, 5, 4, 16, 20);
    // The arguments are positional and several neighbours are plain texts, so swapping two of them
    // would still compile. The checks below are what catches it.
    WarrantyItem item(id, "Perceuse", ItemCategory::tools, "Makita", &maker, "HP457", "SN-1", purchase, 36, 129.0,
        "CHF", "Leroy Merlin", "Sans fil", QByteArray("jpeg"), "jpg", "TOTAL 129,00", { 30, 7 }, true);
    EXPECT_EQ(item.id(), id);
    EXPECT_EQ(item.title(), "Perceuse");
    // The category is passed as a typed value and kept as its raw text.
    EXPECT_EQ(item.categoryRawValue(), "Outillage");
    EXPECT_EQ(item.brand(), "Makita");
    EXPECT_EQ(item.manufacturer(), &maker);
    // The constructor fills the other end of the link too, even though neither object belongs to a
    // context.
    EXPECT_EQ(maker.items(), QList<WarrantyItem*> { &item });
    EXPECT_EQ(item.purchaseDate(), purchase);
    EXPECT_EQ(item.warrantyDurationMonths(), 36);
    EXPECT_EQ(item.purchasePrice(), 129.0);
    EXPECT_EQ(item.currency(), "CHF");
    EXPECT_EQ(item.vendor(), "Leroy Merlin");
    EXPECT_EQ(item.receiptData(), QByteArray("jpeg"));
    // Lead days keep the order given and are not sorted.
    EXPECT_EQ(item.alertLeadDays(), (QList<qint64> { 30, 7 }));
    EXPECT_TRUE(item.isSampleData());

    // The thirteen properties the initialiser does not take keep their defaults.
    EXPECT_EQ(item.categoryEntity(), nullptr);
    EXPECT_EQ(item.brandEntity(), nullptr);
    EXPECT_EQ(item.vendorEntity(), nullptr);
    EXPECT_EQ(item.buyer(), nullptr);
    EXPECT_TRUE(item.extensions().isEmpty());
    EXPECT_TRUE(item.warranties().isEmpty());
    EXPECT_TRUE(item.tags().isEmpty());
    EXPECT_TRUE(item.sharedExtensions().isEmpty());
    EXPECT_EQ(item.lifecycleRawValue(), "Actif");
    // Repairability starts absent, whereas the lifecycle starts with a real text, "Actif".
    EXPECT_EQ(item.repairabilityRawValue(), std::nullopt);
    EXPECT_EQ(item.replacementValue(), std::nullopt);
    EXPECT_EQ(item.lifecycleDate(), std::nullopt);
    EXPECT_EQ(item.resalePrice(), std::nullopt);
}

TEST_F(WarrantyItemTest, ANewItemHoldsTheRecordedDefaults)
{
    WarrantyItem item;
    EXPECT_EQ(item.title(), "");
    EXPECT_EQ(item.categoryRawValue(), "Autre");
    // The default is 24 months, not 0, so a record made without a duration still counts as covered
    // for two years.
    EXPECT_EQ(item.warrantyDurationMonths(), 24);
    EXPECT_EQ(item.currency(), "EUR");
    EXPECT_EQ(item.alertLeadDays(), QList<qint64> {});
    EXPECT_FALSE(item.isSampleData());
    EXPECT_EQ(item.lifecycleRawValue(), "Actif");
}

TEST_F(WarrantyItemTest, LinkRowsAndFreeTextsAreIndependent)
{
    WarrantyItem* item = makeItem("Téléviseur", paris(2024, 1, 1));
    // The free texts differ from the row names on purpose, so a link that overwrote them would be
    // noticed.
    item->setBrand("Sony (saisie)");
    item->setVendor(std::optional<QString>("Darty (saisie)"));
    auto* brand = context()->create<Brand>(QUuid::createUuid(), "Sony", std::nullopt, now);
    auto* vendor = context()->create<Vendor>();
    vendor->setCompanyName("Darty");

    item->setBrandEntity(brand);
    item->setVendorEntity(vendor);
    EXPECT_EQ(item->brand(), "Sony (saisie)");
    EXPECT_EQ(brand->items(), QList<WarrantyItem*> { item });
    // Unlinking clears the vendor's list as well, and the typed text is still there to fall back
    // on.
    item->setVendorEntity(nullptr);
    EXPECT_EQ(item->vendor(), "Darty (saisie)");
    EXPECT_TRUE(vendor->items().isEmpty());

    // Moving the item to another brand moves it between the brands' lists at once.
    auto* other = context()->create<Brand>(QUuid::createUuid(), "Samsung", std::nullopt, now);
    // No prior unlinking is needed: setting the new brand also removes the item from the old one's
    // list.
    item->setBrandEntity(other);
    EXPECT_TRUE(brand->items().isEmpty());
    EXPECT_EQ(other->items(), QList<WarrantyItem*> { item });

    // Tags and contracts are kept in step from either end.
    auto* tag = context()->create<ItemTag>();
    item->appendTag(tag);
    EXPECT_EQ(tag->items(), QList<WarrantyItem*> { item });
    // The contract starts without covered items, so the link under test is made from the
    // contract's side alone and then removed from the item's side.
    SharedWarrantyExtension* contract = addSharedContract({}, paris(2024, 1, 1), paris(2027, 1, 1));
    contract->appendCoveredItem(item);
    EXPECT_EQ(item->sharedExtensions(), QList<SharedWarrantyExtension*> { contract });
    item->removeSharedExtension(contract);
    EXPECT_TRUE(contract->coveredItems().isEmpty());
}

TEST_F(WarrantyItemTest, IdentityIsTheObjectNeverTheId)
{
    WarrantyItem* first = makeItem("A", now);
    WarrantyItem* second = makeItem("A", now);
    // Both rows now carry the same id. Nothing merges or rejects them, so code that looks an item
    // up by id may find more than one.
    second->setId(first->id());
    EXPECT_NE(first, second);
    context()->save();
    // A second context counts what the save wrote, not the objects still held by the first. Both
    // rows must have reached the store.
    auto fresh = container()->newContext();
    EXPECT_EQ(fresh->fetchCount<WarrantyItem>(), 2);
}

TEST_F(WarrantyItemTest, AnItemReadFromTheStoreShowsItsStoredValues)
{
    WarrantyItem* item = makeItem("", paris(2022, 11, 30, 18, 45), 6);
    item->setLifecycleRawValue("Vendu");
    item->setRepairabilityRawValue(std::optional<QString>("Facile"));
    item->setResalePrice(80.5);
    // The order and the repeated 30 must come back unchanged; the list is neither sorted nor
    // treated as a set.
    item->setAlertLeadDays({ 30, 0, 30 });
    // Empty data is a present value. A store that wrote it as null would turn it into an absent
    // receipt.
    item->setReceiptData(QByteArray(""));
    item->setCurrency("USD");
    context()->save();

    auto fresh = container()->newContext();
    const QList<WarrantyItem*> items = fresh->fetch<WarrantyItem>();
    // Stops the test here if nothing came back, since `items[0]` needs an element.
    ASSERT_EQ(items.size(), 1);
    const WarrantyItem* stored = items[0];
    EXPECT_EQ(stored->title(), "");
    EXPECT_EQ(stored->purchaseDate(), paris(2022, 11, 30, 18, 45));
    EXPECT_EQ(stored->warrantyDurationMonths(), 6);
    // The typed values are derived from the texts that were saved, "Vendu" and "Facile".
    EXPECT_EQ(stored->lifecycle(), LifecycleStatus::sold);
    EXPECT_EQ(stored->repairability(), Repairability::easy);
    EXPECT_EQ(stored->resalePrice(), 80.5);
    EXPECT_EQ(stored->alertLeadDays(), (QList<qint64> { 30, 0, 30 }));
    EXPECT_EQ(stored->receiptData(), QByteArray("")); // empty, not absent
    EXPECT_EQ(stored->currency(), "USD");
    // A text that was not set comes back absent, not as an empty string.
    EXPECT_EQ(stored->modelNumber(), std::nullopt);
}

} // namespace
