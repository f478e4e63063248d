// The frozen entity classes of schema versions 3 and 4: defaults, stored rows, metadata, observation.
#include "model/VestaloomSchemaV5.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "schema-history/LegacyStoreWriter.h"
#include "schema-history/VestaloomSchemaV3.h"
#include "schema-history/VestaloomSchemaV4.h"
#include "schema-history/v3/Brand.h"
#include "schema-history/v3/Buyer.h"
#include "schema-history/v3/DeviceWarranty.h"
#include "schema-history/v3/EquipmentCategory.h"
#include "schema-history/v3/ItemTag.h"
#include "schema-history/v3/Manufacturer.h"
#include "schema-history/v3/SharedWarrantyExtension.h"
#include "schema-history/v3/Vendor.h"
#include "schema-history/v3/WarrantyExtension.h"
#include "schema-history/v3/WarrantyItem.h"
#include "schema-history/v4/Brand.h"
#include "schema-history/v4/Buyer.h"
#include "schema-history/v4/DeviceWarranty.h"
#include "schema-history/v4/EquipmentCategory.h"
#include "schema-history/v4/ItemTag.h"
#include "schema-history/v4/Manufacturer.h"
#include "schema-history/v4/SharedWarrantyExtension.h"
#include "schema-history/v4/Vendor.h"
#include "schema-history/v4/WarrantyExtension.h"
#include "schema-history/v4/WarrantyItem.h"
#include "support/ModelPrinting.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace V3 = VestaloomSchemaV3;
namespace V4 = VestaloomSchemaV4;

namespace
{

using Factory = std::function<std::unique_ptr<PersistentModel>()>;
// Returns a recipe instead of an object, so a test can build several instances of one class and
// place the moment of construction between two clock readings.
template <class T> Factory make()
{
    return [] { return std::unique_ptr<PersistentModel>(std::make_unique<T>()); };
}

// Pairs a constructor with its schema version. The version only labels failure messages, which
// need it because the version 3 and version 4 classes describe entities of the same name.
struct FrozenClass {
    int version;
    Factory create;
};

// Every frozen class, with its default constructor, in the order of the model lists.
std::vector<FrozenClass> frozenClasses()
{
    return {
        { 3, make<V3::Manufacturer>() },
        { 3, make<V3::Brand>() },
        { 3, make<V3::Vendor>() },
        { 3, make<V3::Buyer>() },
        { 3, make<V3::EquipmentCategory>() },
        { 3, make<V3::ItemTag>() },
        { 3, make<V3::WarrantyItem>() },
        { 3, make<V3::WarrantyExtension>() },
        { 3, make<V3::DeviceWarranty>() },
        { 3, make<V3::SharedWarrantyExtension>() },
        { 4, make<V4::Manufacturer>() },
        { 4, make<V4::Brand>() },
        { 4, make<V4::Vendor>() },
        { 4, make<V4::Buyer>() },
        { 4, make<V4::EquipmentCategory>() },
        { 4, make<V4::ItemTag>() },
        { 4, make<V4::WarrantyItem>() },
        { 4, make<V4::WarrantyExtension>() },
        { 4, make<V4::DeviceWarranty>() },
        { 4, make<V4::SharedWarrantyExtension>() },
    };
}

// Gives the descriptors themselves, version 3 before version 4. Two tests compare these pointers
// by address to tell the versions apart, so they must be the addresses the schemas hand out and
// not copies.
std::vector<const EntityDescriptor*> frozenDescriptors()
{
    const auto v3 = VestaloomSchemaV3::models();
    const auto v4 = VestaloomSchemaV4::models();
    // Takes the first ten entries of the list, so the frozen classes must lead it and there must
    // be at least ten. Entries after those are left out. The same holds for version 4 below.
    std::vector<const EntityDescriptor*> out(v3.begin(), v3.begin() + 10);
    out.insert(out.end(), v4.begin(), v4.begin() + 10);
    return out;
}

// The name must be one that version 5 declares, because the result of the lookup is dereferenced
// at once.
const EntityDescriptor& currentOf(const QString& entityName)
{
    return *VestaloomSchemaV5::schema().entity(entityName);
}

// True for the types whose defaults differ from one evaluation to the next: a new id or the
// current time. Such defaults cannot be compared for equality and are checked by difference or by
// time bounds.
bool isFresh(PropertyType type)
{
    return type == PropertyType::Uuid || type == PropertyType::Instant;
}

// Builds the label for a failure message. The WarrantyItem entity at version 3 with property title
// gives "v3 WarrantyItem.title"; without a property the label stops after the entity name.
std::string where(const EntityDescriptor& e, int version, const QString& property = {})
{
    return "v" + std::to_string(version) + " " + (e.name + (property.isEmpty() ? "" : "." + property)).toStdString();
}

} // namespace

// The loop takes its expected values from each descriptor. The literals after it pin the recorded
// values themselves, so a default changed in the descriptor and the object together still fails.
TEST(FrozenEntities, InitWritesEveryRecordedDefaultAndNothingElse)
{
    for (const FrozenClass& c : frozenClasses()) {
        // This reading and the one after both constructions enclose every time default taken in
        // between.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const auto object = c.create();
        // A second instance shows that ids are drawn per object. With one instance, an id
        // evaluated once for the whole class would look correct.
        const auto other = c.create();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        // The index of a property in this descriptor is also the index by which the object is
        // asked for its value, so one counter serves both.
        const EntityDescriptor& e = object->entity();
        for (int i = 0; i < int(e.properties.size()); ++i) {
            const PropertyDescriptor& p = e.properties[size_t(i)];
            SCOPED_TRACE(where(e, c.version, p.name));
            if (p.type == PropertyType::ToOne) {
                EXPECT_EQ(object->toOne(i), nullptr);
            } else if (p.type == PropertyType::ToMany) {
                EXPECT_TRUE(object->toMany(i).isEmpty());
            } else if (!p.defaultValue) {
                // Asks whether anything was written at all. A missing default must leave the
                // property without a value, which differs from writing an empty or zero one.
                EXPECT_FALSE(object->hasValue(i));
            } else if (p.type == PropertyType::Uuid) {
                // Checked apart from the comparison below, since a null id and a valid one would
                // also count as different.
                EXPECT_FALSE(object->value(i).toUuid().isNull());
                EXPECT_NE(object->value(i).toUuid(), other->value(i).toUuid());
            } else if (p.type == PropertyType::Instant) {
                // Both bounds include equality, because all the readings may fall in the same
                // millisecond.
                EXPECT_GE(object->value(i).toDateTime(), before);
                EXPECT_LE(object->value(i).toDateTime(), after);
            } else {
                // The default is a function, evaluated again here. That gives a usable expected
                // value only for constants, which is why ids and instants are handled in the
                // branches above.
                EXPECT_EQ(object->value(i), p.defaultValue());
            }
        }
    }

    // The values the versions recorded, read through the typed properties.
    V4::EquipmentCategory category;
    EXPECT_EQ(category.name(), "");
    // A null QString compares equal to "", so the comparison above cannot tell null from empty.
    // This check does.
    EXPECT_FALSE(category.name().isNull());
    EXPECT_EQ(category.symbol(), "shippingbox");
    EXPECT_EQ(category.colorHex(), "#4A90E2");
    EXPECT_EQ(category.expectedLifespanMonths(), std::nullopt);
    EXPECT_EQ(V3::ItemTag().colorHex(), "#6C5CE7");
    EXPECT_EQ(V3::Brand().websiteURL(), std::nullopt);
    EXPECT_EQ(V3::Vendor().companyName(), "");
    EXPECT_EQ(V3::Vendor().email(), std::nullopt);
    EXPECT_EQ(V3::Buyer().lastName(), "");
    // Version 3 recorded no creation date for this entity. An index of -1 stands for a property
    // that is not declared.
    EXPECT_EQ(V3::Manufacturer::descriptor().indexOf("createdAt"), -1);
    V3::DeviceWarranty warranty;
    EXPECT_EQ(warranty.kindRawValue(), "Fabricant");
    EXPECT_EQ(warranty.providerName(), "");
    EXPECT_EQ(warranty.alertLeadDays(), std::nullopt);
    // Equality passes, as both dates may default to the same millisecond.
    EXPECT_LE(warranty.startDate(), warranty.endDate());
    V4::SharedWarrantyExtension contract;
    EXPECT_LE(contract.startDate(), contract.endDate());
    EXPECT_EQ(contract.cost(), std::nullopt);
    V4::WarrantyExtension extension;
    EXPECT_EQ(extension.durationMonths(), 0);
    EXPECT_FALSE(extension.isRenewable());
    EXPECT_EQ(extension.contractData(), std::nullopt);
    V3::WarrantyItem item;
    EXPECT_EQ(item.title(), "");
    EXPECT_EQ(item.categoryRawValue(), "Autre");
    EXPECT_EQ(item.brand(), "");
    EXPECT_FALSE(item.brand().isNull());
    EXPECT_EQ(item.vendor(), std::nullopt);
    EXPECT_EQ(item.warrantyDurationMonths(), 24);
    EXPECT_EQ(item.currency(), "EUR");
    // The default is an empty list that is present, unlike the missing number that alertLeadDays
    // gives on the warranty above.
    EXPECT_EQ(item.alertLeadDays(), QList<qint64> {});
    EXPECT_FALSE(item.isSampleData());
    EXPECT_EQ(item.receiptData(), std::nullopt);
}

// Objects built for loading must start without values. A default written at this stage could later
// pass for something the row had stored.
TEST(FrozenEntities, MaterialisingWritesNothingIntoTheRecord)
{
    for (const EntityDescriptor* e : frozenDescriptors()) {
        SCOPED_TRACE(e->name.toStdString());
        const auto object = e->materialize();
        ASSERT_NE(object, nullptr);
        // Compares addresses because names would not do: a version 4 factory handing out a version
        // 3 object would have the same entity name.
        EXPECT_EQ(&object->entity(), e);
        for (int i = 0; i < int(e->properties.size()); ++i) {
            // Relationships are skipped; the claim here covers attributes alone.
            if (e->properties[size_t(i)].isAttribute()) {
                EXPECT_FALSE(object->hasValue(i)) << e->properties[size_t(i)].name.toStdString();
            }
        }
    }
}

namespace
{
// A row whose values all differ from the defaults, written and read back at its own version.
template <class Category, class Item> void expectStoredValuesRead(int version)
{
    SCOPED_TRACE(version);
    QTemporaryDir dir;
    // The directory is declared before the containers, so it is destroyed after them and the store
    // file is not removed while one is still using it.
    const QString path = dir.filePath("old.store");
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(1400000000007, QTimeZone::utc());
    {
        // The inner block ends this container's life before the file is opened again, so the
        // values checked below come from the file and not from the objects set here.
        auto container = LegacyStoreWriter::open(QVersionNumber(version, 0, 0), path);
        auto* category = container->mainContext()->create<Category>();
        category->setName("Jardin");
        // An empty string is a stored value too. If it were taken for a missing one, the default
        // "shippingbox" could appear in its place.
        category->setSymbol("");
        category->setColorHex("vert");
        category->setCreatedAt(created);
        auto* item = container->mainContext()->create<Item>();
        item->setCategoryRawValue("");
        item->setCurrency("JPY");
        // Zero is set against the default of 24 for the same reason.
        item->setWarrantyDurationMonths(0);
        // A negative and a large number must come back as they went in, with no clamping to a
        // sensible range.
        item->setAlertLeadDays({ -3, 400 });
        item->setCategoryEntity(category);
        container->mainContext()->save();
    }
    auto container = LegacyStoreWriter::open(QVersionNumber(version, 0, 0), path);
    // Opening at the version that wrote the file must run no stage; otherwise the values below
    // would have passed through a migration first.
    EXPECT_EQ(container->migrationStagesRun(), 0);
    const QList<Category*> categories = container->mainContext()->template fetch<Category>();
    // Stops here on a wrong count, since the next checks index the list.
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0]->name(), "Jardin");
    EXPECT_EQ(categories[0]->symbol(), "");
    EXPECT_EQ(categories[0]->colorHex(), "vert");
    EXPECT_EQ(categories[0]->createdAt(), created);
    const QList<Item*> items = container->mainContext()->template fetch<Item>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->categoryRawValue(), "");
    EXPECT_EQ(items[0]->currency(), "JPY");
    EXPECT_EQ(items[0]->warrantyDurationMonths(), 0);
    EXPECT_EQ(items[0]->alertLeadDays(), (QList<qint64> { -3, 400 }));
    // Pointer equality holds because one context gives one object per row, whether the row is
    // fetched or reached through a link.
    EXPECT_EQ(items[0]->categoryEntity(), categories[0]);
    EXPECT_EQ(categories[0]->items(), QList<Item*> { items[0] });
    // Comes last on purpose: all the reads above must have left the item unmodified.
    EXPECT_FALSE(items[0]->hasChanges());
}
} // namespace

TEST(FrozenEntities, StoredRowsShowTheirStoredValues)
{
    expectStoredValuesRead<V3::EquipmentCategory, V3::WarrantyItem>(3);
    expectStoredValuesRead<V4::EquipmentCategory, V4::WarrantyItem>(4);
    // Version 1 is read with the version 3 classes, which also describe these entities in the
    // earlier stores.
    expectStoredValuesRead<V3::EquipmentCategory, V3::WarrantyItem>(1);
}

TEST(FrozenEntities, DescribeTheCurrentEntitiesLessWhatLaterVersionsAdded)
{
    // What the current classes declare that the frozen ones do not.
    const auto addedSince = [](int version, const QString& entity) -> QStringList {
        // Applies to versions 3 and 4 alike, so the item gained these five properties after
        // version 4. The lifespan of a category is missing from version 3 alone.
        if (entity == "WarrantyItem")
            return { "repairabilityRawValue", "replacementValue", "lifecycleRawValue", "lifecycleDate", "resalePrice" };
        if (entity == "EquipmentCategory" && version == 3)
            return { "expectedLifespanMonths" };
        return {};
    };
    const QDateTime before = QDateTime::currentDateTimeUtc();
    for (const EntityDescriptor* frozen : frozenDescriptors()) {
        // Both versions know the name, so the pointer decides: if version 3 returns this very
        // descriptor the version is 3, otherwise 4.
        const int version = frozen == VestaloomSchemaV3::schema().entity(frozen->name) ? 3 : 4;
        const EntityDescriptor& current = currentOf(frozen->name);
        const QStringList added = addedSince(version, frozen->name);
        std::vector<const PropertyDescriptor*> expected;
        // Keeps the order of the current class. The comparison by position below therefore checks
        // the order of the properties as well as their content.
        for (const PropertyDescriptor& p : current.properties)
            if (!added.contains(p.name))
                expected.push_back(&p);
        // Must stop on a mismatch, because the loop indexes both lists with one counter.
        ASSERT_EQ(frozen->properties.size(), expected.size()) << where(*frozen, version);

        const std::vector<PropertyMetadata> frozenMeta = frozen->schemaMetadata();
        const std::vector<PropertyMetadata> currentMeta = current.schemaMetadata();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        for (size_t i = 0; i < expected.size(); ++i) {
            const PropertyDescriptor& f = frozen->properties[i];
            const PropertyDescriptor& c = *expected[i];
            SCOPED_TRACE(where(*frozen, version, c.name));
            EXPECT_EQ(f.name, c.name);
            EXPECT_EQ(f.type, c.type);
            EXPECT_EQ(f.optional, c.optional);
            EXPECT_EQ(f.externalStorage, c.externalStorage);
            EXPECT_EQ(f.target, c.target);
            EXPECT_EQ(f.inverse, c.inverse);
            EXPECT_EQ(f.declared, c.declared);
            EXPECT_EQ(f.deleteRule, c.deleteRule);
            if (f.isRelationship()) {
                EXPECT_EQ(f.targetEntity().name, f.target);
            }

            const PropertyMetadata& fm = frozenMeta[i];
            // Looked up by name, as positions shift where a property was added. For the version 3
            // category, items is entry 5 in the frozen metadata and entry 6 in the current one.
            const PropertyMetadata& cm = currentMeta[size_t(current.indexOf(c.name))];
            EXPECT_EQ(fm.name, f.name);
            EXPECT_EQ(fm.kind, cm.kind);
            EXPECT_EQ(fm.hasDefault, cm.hasDefault);
            EXPECT_EQ(fm.externalStorage, cm.externalStorage);
            EXPECT_EQ(fm.deleteRule, cm.deleteRule);
            EXPECT_EQ(fm.inverse, cm.inverse);
            EXPECT_EQ(fm.minimumCount, 0);
            EXPECT_EQ(fm.maximumCount, 0);
            if (f.type == PropertyType::Uuid && fm.hasDefault) {
                EXPECT_NE(fm.defaultValue.toUuid(), cm.defaultValue.toUuid()); // each request draws its own
            } else if (f.type == PropertyType::Instant && fm.hasDefault) {
                EXPECT_GE(fm.defaultValue.toDateTime(), before);
                EXPECT_LE(fm.defaultValue.toDateTime(), after);
            } else if (!isFresh(f.type)) {
                // An id or instant without a default reaches this condition and is skipped; for
                // those only the equality of hasDefault is checked.
                EXPECT_EQ(fm.defaultValue, cm.defaultValue);
            }
        }
    }

    // The item of versions 3 and 4: 26 records, four of them with metadata.
    for (const EntityDescriptor* item : { &V3::WarrantyItem::descriptor(), &V4::WarrantyItem::descriptor() }) {
        const auto metadata = item->schemaMetadata();
        EXPECT_EQ(metadata.size(), 26u);
        QStringList described;
        for (const PropertyMetadata& m : metadata)
            if (m.kind != PropertyMetadata::Kind::None)
                described << m.name;
        EXPECT_EQ(described, (QStringList { "receiptData", "extensions", "warranties", "tags" }));
        EXPECT_EQ(metadata.front().name, "id");
        EXPECT_EQ(metadata.back().name, "sharedExtensions");
    }
    // Comparing whole lists also fixes the place of the new property: expectedLifespanMonths
    // stands before items, not at the end.
    QStringList v3Category, v4Category;
    for (const PropertyMetadata& m : V3::EquipmentCategory::schemaMetadata())
        v3Category << m.name;
    for (const PropertyMetadata& m : V4::EquipmentCategory::schemaMetadata())
        v4Category << m.name;
    EXPECT_EQ(v3Category, (QStringList { "id", "name", "symbol", "colorHex", "createdAt", "items" }));
    EXPECT_EQ(v4Category,
        (QStringList { "id", "name", "symbol", "colorHex", "createdAt", "expectedLifespanMonths", "items" }));
}

// Defaults must not be computed once and kept, or every consumer of the metadata would share one
// id and one time.
TEST(FrozenEntities, EachMetadataRequestEvaluatesItsDefaultsAnew)
{
    for (const EntityDescriptor* e : frozenDescriptors()) {
        SCOPED_TRACE(e->name.toStdString());
        const auto first = e->schemaMetadata();
        const auto second = e->schemaMetadata();
        // The checks below read the first default as an id, so the first property must be the id.
        ASSERT_EQ(first.front().name, "id");
        EXPECT_NE(first.front().defaultValue.toUuid(), second.front().defaultValue.toUuid());
        EXPECT_FALSE(second.front().defaultValue.toUuid().isNull());
    }
    const auto first = V4::ItemTag::schemaMetadata();
    const QDateTime between = QDateTime::currentDateTimeUtc();
    const auto second = V4::ItemTag::schemaMetadata();
    // The property constant doubles as an index into the metadata list, which relies on both
    // following the same order.
    EXPECT_LE(first[V4::ItemTag::CreatedAt].defaultValue.toDateTime(), between);
    EXPECT_GE(second[V4::ItemTag::CreatedAt].defaultValue.toDateTime(), between);
}

TEST(FrozenEntities, ReadReportsOneAccessAndWriteOneMutationForThatPropertyOnly)
{
    V4::WarrantyItem item;
    V4::EquipmentCategory category;
    V4::ItemTag tagA, tagB;
    // The lambdas capture by reference, so all cases act on the same item in table order. The
    // vendor case writes nullopt where nothing was set before, so even a write without visible
    // effect has to be reported.
    const struct {
        const char* name;
        int property;
        std::function<void()> read;
        std::function<void()> write;
    } cases[] = {
        { "title", V4::WarrantyItem::Title, [&] { (void)item.title(); }, [&] { item.setTitle("Four"); } },
        { "vendor", V4::WarrantyItem::Vendor, [&] { (void)item.vendor(); }, [&] { item.setVendor(std::nullopt); } },
        { "receiptData", V4::WarrantyItem::ReceiptData, [&] { (void)item.receiptData(); },
            [&] { item.setReceiptData(QByteArray("%PDF")); } },
        { "alertLeadDays", V4::WarrantyItem::AlertLeadDays, [&] { (void)item.alertLeadDays(); },
            [&] { item.setAlertLeadDays({ 7 }); } },
        { "categoryEntity", V4::WarrantyItem::CategoryEntity, [&] { (void)item.categoryEntity(); },
            [&] { item.setCategoryEntity(&category); } },
        { "tags", V4::WarrantyItem::Tags, [&] { (void)item.tags(); },
            [&] {
                // Two tags are linked in one call, and still one mutation is expected.
                item.setTags({ &tagA, &tagB });
            } },
    };
    std::vector<int> mutations;
    item.addObserver([&mutations](PersistentModel*, int property) { mutations.push_back(property); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The tracker lives for this block only, which limits it to the read and keeps the
            // write below out of its record.
            PersistentModel::AccessTracker tracker;
            c.read();
            ASSERT_EQ(tracker.accesses().size(), 1u);
            EXPECT_EQ(tracker.accesses()[0].object, &item);
            EXPECT_EQ(tracker.accesses()[0].property, c.property);
        }
        // Drops what earlier cases reported, so the comparison below sees this write alone.
        mutations.clear();
        c.write();
        // Comparing the whole list catches a repeated report and one for another property, as well
        // as a missing one.
        EXPECT_EQ(mutations, std::vector<int> { c.property });
    }
    // The other end of a link is kept in step.
    EXPECT_EQ(category.items(), QList<V4::WarrantyItem*> { &item });
    EXPECT_EQ(tagB.items(), QList<V4::WarrantyItem*> { &item });
    // The class-level metadata belongs to no instance.
    PersistentModel::AccessTracker tracker;
    (void)V4::WarrantyItem::schemaMetadata();
    EXPECT_TRUE(tracker.accesses().empty());
}
