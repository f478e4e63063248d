// The current schema: models in order, recorded metadata, and what a deletion takes with it.
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "model/Vendor.h"
#include "model/VestaloomSchemaV5.h"
#include "schema-history/VestaloomMigrationPlan.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

// Searches by name and throws when nothing matches, so a misspelt property fails the test instead
// of reading another entry. The result refers into the vector passed in: keep that vector alive,
// or use the result within the same expression when passing a temporary.
const PropertyMetadata& metadataOf(const std::vector<PropertyMetadata>& all, const QString& name)
{
    for (const PropertyMetadata& m : all)
        if (m.name == name)
            return m;
    throw std::out_of_range(name.toStdString());
}

TEST(VestaloomSchemaV5, ListsThirteenModelsInOrder)
{
    EXPECT_EQ(VestaloomSchemaV5::versionIdentifier(), QVersionNumber(5, 0, 0));
    // Names and property counts are gathered in one pass, so position n in both lists describes
    // the same model.
    QStringList names;
    QList<int> counts;
    for (const EntityDescriptor* e : VestaloomSchemaV5::models()) {
        names << e->name;
        counts << int(e->properties.size());
    }
    // The lists are compared in order, so moving a model fails just as adding or removing one
    // does.
    EXPECT_EQ(names,
        (QStringList { "Manufacturer", "Brand", "Vendor", "Buyer", "EquipmentCategory", "ItemTag", "WarrantyItem",
            "WarrantyExtension", "DeviceWarranty", "SharedWarrantyExtension", "RepairCase", "RepairCaseEvent",
            "SavedItemFilter" }));
    // Relationships count as properties here, including the ends that do not declare the rule.
    // Adding a property to a model means raising its number in this list.
    EXPECT_EQ(counts, (QList<int> { 6, 5, 9, 6, 7, 5, 31, 11, 11, 10, 13, 5, 12 }));

    const Schema schema = VestaloomSchemaV5::schema();
    EXPECT_EQ(schema.version, QVersionNumber(5, 0, 0));
    // Compares addresses: the schema must point at the model's own descriptor, not at a copy with
    // equal contents.
    EXPECT_EQ(schema.entity("WarrantyItem"), &WarrantyItem::descriptor());
    const MigrationPlan plan = VestaloomMigrationPlan::plan();
    // Stops the test before back() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(plan.schemas.empty());
    // The migration plan must end at the current version, so a new schema version has to be added
    // to the plan as well.
    EXPECT_EQ(plan.schemas.back().version, QVersionNumber(5, 0, 0));
}

TEST(VestaloomSchemaV5, NineRelationshipsAreDeclaredOnceWithTheirRules)
{
    struct Declared {
        QString entity;
        QString property;
        DeleteRule rule;
        QString inverse;
    };
    // Each link is listed once, under the end that declares it, in model order and then in
    // property order. Cascade appears only for the extensions and warranties that belong to an
    // item; the other links are merely cleared.
    const QList<Declared> expected = {
        { "Manufacturer", "items", DeleteRule::Nullify, "manufacturer" },
        { "Brand", "items", DeleteRule::Nullify, "brandEntity" },
        { "Vendor", "items", DeleteRule::Nullify, "vendorEntity" },
        { "Buyer", "items", DeleteRule::Nullify, "buyer" },
        { "EquipmentCategory", "items", DeleteRule::Nullify, "categoryEntity" },
        { "WarrantyItem", "extensions", DeleteRule::Cascade, "item" },
        { "WarrantyItem", "warranties", DeleteRule::Cascade, "item" },
        { "WarrantyItem", "tags", DeleteRule::Nullify, "items" },
        { "SharedWarrantyExtension", "coveredItems", DeleteRule::Nullify, "sharedExtensions" },
    };
    QList<Declared> found;
    int relationshipEnds = 0;
    QStringList external;
    for (const EntityDescriptor* e : VestaloomSchemaV5::models()) {
        for (const PropertyMetadata& m : e->schemaMetadata()) {
            // The recorded metadata shows a relationship only at its declaring end, which is why
            // this list has half as many entries as the ends counted below.
            if (m.kind == PropertyMetadata::Kind::Relationship)
                found.append({ e->name, m.name, m.deleteRule, m.inverse });
            // In this metadata the Attribute kind is expected only on attributes kept in external
            // storage, so the names collected here are the complete list of those.
            if (m.kind == PropertyMetadata::Kind::Attribute) {
                EXPECT_TRUE(m.externalStorage);
                external << e->name + "." + m.name;
            }
        }
        // The descriptors, unlike the recorded metadata, describe both ends of a link, so the
        // pairing is checked on them.
        for (const PropertyDescriptor& p : e->properties) {
            if (!p.isRelationship())
                continue;
            ++relationshipEnds;
            // Both ends are described so the layer keeps them in step.
            ASSERT_NE(p.targetEntity, nullptr) << p.name.toStdString();
            // The target is reached through a call, so the null check above has to stop the test
            // first.
            const EntityDescriptor& target = p.targetEntity();
            EXPECT_EQ(target.name, p.target);
            // For example, Brand.items names brandEntity as its inverse. On WarrantyItem,
            // brandEntity must then name items, target Brand and not be declared, since
            // Brand.items is.
            const PropertyDescriptor& inverse = target.property(p.inverse);
            EXPECT_EQ(inverse.inverse, p.name);
            EXPECT_EQ(inverse.target, e->name);
            EXPECT_NE(inverse.declared, p.declared) << "exactly one end carries " << p.name.toStdString();
        }
    }
    // The sizes must match before the loop below indexes both lists with the same counter.
    ASSERT_EQ(found.size(), expected.size());
    for (qsizetype i = 0; i < found.size(); ++i) {
        SCOPED_TRACE((found[i].entity + "." + found[i].property).toStdString());
        EXPECT_EQ(found[i].entity, expected[i].entity);
        EXPECT_EQ(found[i].property, expected[i].property);
        EXPECT_EQ(found[i].rule, expected[i].rule);
        EXPECT_EQ(found[i].inverse, expected[i].inverse);
    }
    // Nine links with two ends each give 18. A link described at one end only would change this
    // total.
    EXPECT_EQ(relationshipEnds, 18);
    EXPECT_EQ(external,
        (QStringList { "WarrantyItem.receiptData", "WarrantyExtension.contractData", "DeviceWarranty.documentData",
            "SharedWarrantyExtension.documentData" }));
}

TEST(VestaloomSchemaV5, RecordedDefaultsAreEvaluatedOnEachRequest)
{
    // The metadata is requested twice so that the two results can be compared.
    const std::vector<PropertyMetadata> first = WarrantyItem::schemaMetadata();
    const std::vector<PropertyMetadata> second = WarrantyItem::schemaMetadata();
    // A default identifier computed once would be shared by all new rows, so two requests must
    // give two different values.
    EXPECT_NE(metadataOf(first, "id").defaultValue.toUuid(), metadataOf(second, "id").defaultValue.toUuid());
    EXPECT_EQ(metadataOf(first, "lifecycleRawValue").defaultValue.toString(), "Actif");
    EXPECT_EQ(metadataOf(first, "categoryRawValue").defaultValue.toString(), "Autre");
    EXPECT_EQ(metadataOf(first, "warrantyDurationMonths").defaultValue.toLongLong(), 24);
    EXPECT_EQ(metadataOf(first, "isSampleData").defaultValue.toBool(), false);
    // The recorded default is an empty list of days, checked through its exact stored type.
    EXPECT_EQ(metadataOf(first, "alertLeadDays").defaultValue.value<QList<qint64>>(), QList<qint64> {});
    // Having no default differs from having an empty one: these two properties record nothing at
    // all.
    EXPECT_FALSE(metadataOf(first, "brandEntity").hasDefault);
    EXPECT_FALSE(metadataOf(first, "repairabilityRawValue").hasDefault);
    // This end of the link has a default but no Relationship kind, because
    // SharedWarrantyExtension.coveredItems is the end that declares it. ItemTag.items below is the
    // same case, with WarrantyItem.tags as the declaring end.
    EXPECT_TRUE(metadataOf(first, "sharedExtensions").hasDefault);
    EXPECT_EQ(metadataOf(first, "sharedExtensions").kind, PropertyMetadata::Kind::None);
    const PropertyMetadata& title = metadataOf(first, "title");
    EXPECT_TRUE(title.hasDefault);
    EXPECT_FALSE(title.defaultValue.toString().isNull()); // an empty text, not an absent one
    EXPECT_EQ(metadataOf(ItemTag::schemaMetadata(), "items").kind, PropertyMetadata::Kind::None);
    EXPECT_EQ(
        metadataOf(SavedItemFilter::schemaMetadata(), "sortRawValue").defaultValue.toString(), "expirationAscending");
    EXPECT_EQ(metadataOf(RepairCase::schemaMetadata(), "currency").defaultValue.toString(), "EUR");

    // Every non-optional attribute of every model records a default.
    for (const EntityDescriptor* e : VestaloomSchemaV5::models()) {
        for (const PropertyDescriptor& p : e->properties) {
            // Optional attributes are skipped because they can be absent. Only the presence of a
            // default is checked here, not its value.
            if (p.isAttribute() && !p.optional) {
                EXPECT_TRUE(bool(p.defaultValue)) << (e->name + "." + p.name).toStdString();
            }
        }
    }
}

class DeleteRuleTest : public StoreFixture
{
};

TEST_F(DeleteRuleTest, DeletingAnItemTakesItsWarrantiesAndExtensionsAndLeavesWhatItRefersTo)
{
    WarrantyItem* item = makeItem("Réfrigérateur", paris(2024, 4, 1));
    // Kept in a variable so that its state can be read after the item has been removed.
    DeviceWarranty* w1 = addWarranty(item, WarrantyKind::manufacturer, paris(2024, 4, 1), paris(2026, 4, 1));
    addWarranty(item, WarrantyKind::legal, paris(2024, 4, 1), paris(2026, 4, 1));
    addExtension(item, 12, 79.0);
    auto* tagA = context()->create<ItemTag>();
    auto* tagB = context()->create<ItemTag>();
    item->setTags({ tagA, tagB });
    // The contract covers the item without belonging to it, so it must outlive the item and only
    // lose it from its list.
    SharedWarrantyExtension* contract = addSharedContract({ item }, paris(2024, 1, 1), paris(2027, 1, 1));
    auto* brand = context()->create<Brand>();
    auto* maker = context()->create<Manufacturer>();
    auto* vendor = context()->create<Vendor>();
    auto* buyer = context()->create<Buyer>();
    auto* category = context()->create<EquipmentCategory>();
    item->setBrandEntity(brand);
    item->setManufacturer(maker);
    item->setVendorEntity(vendor);
    item->setBuyer(buyer);
    item->setCategoryEntity(category);
    auto* repairCase = context()->create<RepairCase>();
    // The repair case holds the item's identifier as a plain value, not as a relationship, so no
    // delete rule reaches it.
    repairCase->setItemID(item->id());
    context()->create<SavedItemFilter>();
    context()->save();
    // Shows that two warranties exist beforehand. Without this, the zero counts after the removal
    // could pass on a fixture that had created none.
    ASSERT_EQ(context()->fetchCount<DeviceWarranty>(), 2);

    // Removal cascades to the warranties and the extension, and takes the item out of the lists
    // held by the tags, the contract and the brand.
    context()->remove(item);
    // At once, in memory ...
    EXPECT_TRUE(w1->isDeleted());
    // Nothing has been saved since the removal, yet counts in the same context must already leave
    // out the cascaded rows.
    EXPECT_EQ(context()->fetchCount<DeviceWarranty>(), 0);
    EXPECT_EQ(context()->fetchCount<WarrantyExtension>(), 0);
    EXPECT_TRUE(tagA->items().isEmpty());
    EXPECT_TRUE(contract->coveredItems().isEmpty());
    EXPECT_TRUE(brand->items().isEmpty());
    context()->save();

    // ... and in the store.
    auto fresh = container()->newContext();
    EXPECT_EQ(fresh->fetchCount<WarrantyItem>(), 0);
    EXPECT_EQ(fresh->fetchCount<DeviceWarranty>(), 0);
    EXPECT_EQ(fresh->fetchCount<WarrantyExtension>(), 0);
    // Both tags remain as rows. The loop at the end of the test checks that neither still refers
    // to the deleted item.
    EXPECT_EQ(fresh->fetchCount<ItemTag>(), 2);
    EXPECT_EQ(fresh->fetchCount<Brand>(), 1);
    EXPECT_EQ(fresh->fetchCount<Manufacturer>(), 1);
    EXPECT_EQ(fresh->fetchCount<Vendor>(), 1);
    EXPECT_EQ(fresh->fetchCount<Buyer>(), 1);
    EXPECT_EQ(fresh->fetchCount<EquipmentCategory>(), 1);
    EXPECT_EQ(fresh->fetchCount<RepairCase>(), 1);
    EXPECT_EQ(fresh->fetchCount<SavedItemFilter>(), 1);
    const QList<SharedWarrantyExtension*> contracts = fresh->fetch<SharedWarrantyExtension>();
    ASSERT_EQ(contracts.size(), 1);
    EXPECT_TRUE(contracts[0]->coveredItems().isEmpty());
    for (ItemTag* tag : fresh->fetch<ItemTag>())
        EXPECT_TRUE(tag->items().isEmpty());
}

TEST_F(DeleteRuleTest, DeletingWhatAnItemRefersToLeavesTheItem)
{
    WarrantyItem* a = makeItem("A", now);
    WarrantyItem* b = makeItem("B", now);
    WarrantyItem* c = makeItem("C", now);
    SharedWarrantyExtension* contract = addSharedContract({ a, b, c }, now, now);
    auto* category = context()->create<EquipmentCategory>();
    a->setCategoryEntity(category);
    // Besides the link to a category row, the item stores the category as text. That text must
    // survive when the row is deleted.
    a->setCategory(ItemCategory::vehicle);
    auto* brand = context()->create<Brand>();
    a->setBrandEntity(brand);
    // The brand name is likewise kept as text beside the link, and nothing copies it from the
    // brand row, whose name is never set here.
    a->setBrand("Renault");
    auto* tag = context()->create<ItemTag>();
    a->appendTag(tag);
    // A cascade runs one way only: deleting the item takes its warranties, but deleting a warranty
    // must leave the item.
    DeviceWarranty* warranty = addWarranty(a, WarrantyKind::seller, now, now);
    context()->save();

    // The rows have different types, so the list is spelled out with their common base class.
    for (PersistentModel* row : QList<PersistentModel*> { contract, category, brand, tag, warranty })
        context()->remove(row);
    context()->save();

    auto fresh = container()->newContext();
    // Sorted by title so that the first element is "A", the only item that was given a category,
    // brand, tag and warranty.
    const QList<WarrantyItem*> items = fresh->fetch<WarrantyItem>(
        { {}, { [](const WarrantyItem& x, const WarrantyItem& y) { return x.title().compare(y.title()); } }, {} });
    ASSERT_EQ(items.size(), 3);
    for (WarrantyItem* item : items)
        EXPECT_TRUE(item->sharedExtensions().isEmpty());
    // The link is cleared while the text written by setCategory stays, stored as the raw value
    // "Véhicule".
    EXPECT_EQ(items[0]->categoryEntity(), nullptr);
    EXPECT_EQ(items[0]->categoryRawValue(), "Véhicule");
    EXPECT_EQ(items[0]->brandEntity(), nullptr);
    EXPECT_EQ(items[0]->brand(), "Renault");
    EXPECT_TRUE(items[0]->tags().isEmpty());
    EXPECT_TRUE(items[0]->warranties().isEmpty());
}

TEST_F(DeleteRuleTest, StoredOrderOfLinksSurvivesAReload)
{
    WarrantyItem* item = makeItem("A", now);
    QList<ItemTag*> tags;
    // The names are in neither ascending nor descending order, so a result sorted by name either
    // way would not pass for the stored order.
    for (const char* name : { "Zèbre", "Alpha", "Milieu" }) {
        auto* tag = context()->create<ItemTag>();
        tag->setName(name);
        tags.append(tag);
    }
    item->setTags(tags);
    context()->save();
    auto fresh = container()->newContext();
    const QList<WarrantyItem*> items = fresh->fetch<WarrantyItem>();
    ASSERT_EQ(items.size(), 1);
    QStringList names;
    // The names are read in list order with no sorting, because the order itself is what is being
    // tested.
    for (const ItemTag* tag : items[0]->tags())
        names << tag->name();
    EXPECT_EQ(names, (QStringList { "Zèbre", "Alpha", "Milieu" }));
}

} // namespace
