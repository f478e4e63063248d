// The five schema versions, their model lists and the migration plan's stages.
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "model/VestaloomSchemaV5.h"
#include "model/WarrantyItem.h"
#include "persistence/StoreSchema.h"
#include "schema-history/VestaloomMigrationPlan.h"
#include "schema-history/VestaloomSchemaV1.h"
#include "schema-history/VestaloomSchemaV2.h"
#include "schema-history/VestaloomSchemaV3.h"
#include "schema-history/VestaloomSchemaV4.h"
#include "schema-history/v3/WarrantyItem.h"
#include "schema-history/v4/WarrantyItem.h"
#include "support/ModelPrinting.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

// The order matters: model lists are compared with this one name by name, and the tests below read
// WarrantyItem as models[6] and take the first ten entries as the version's own classes. A name
// inserted here shifts those indexes too.
const QStringList tenEntities { "Manufacturer", "Brand", "Vendor", "Buyer", "EquipmentCategory", "ItemTag",
    "WarrantyItem", "WarrantyExtension", "DeviceWarranty", "SharedWarrantyExtension" };

QStringList namesOf(const std::vector<const EntityDescriptor*>& models)
{
    QStringList out;
    for (const EntityDescriptor* e : models)
        out << e->name;
    return out;
}

} // namespace

TEST(SchemaVersions, ListTheirModelsInOrderFromTheRightVersion)
{
    // Three classes carry the name WarrantyItem, so names cannot show which one a list uses. The
    // address of a class's descriptor serves as its identity in this test.
    const EntityDescriptor* v3Item = &VestaloomSchemaV3::WarrantyItem::descriptor();
    const EntityDescriptor* v4Item = &VestaloomSchemaV4::WarrantyItem::descriptor();
    const EntityDescriptor* v5Item = &VestaloomSchemaV5::WarrantyItem::descriptor();
    const struct {
        QVersionNumber version;
        std::vector<const EntityDescriptor*> models;
        QStringList lastNames; // after the ten entities
        // The descriptor expected at index 6. Versions 1 to 3 all expect the version 3 class,
        // since the item changed only in versions 4 and 5.
        const EntityDescriptor* item;
    } versions[] = {
        { VestaloomSchemaV1::versionIdentifier(), VestaloomSchemaV1::models(), {}, v3Item },
        { VestaloomSchemaV2::versionIdentifier(), VestaloomSchemaV2::models(), { "RepairCase", "RepairCaseEvent" },
            v3Item },
        { VestaloomSchemaV3::versionIdentifier(), VestaloomSchemaV3::models(),
            { "RepairCase", "RepairCaseEvent", "SavedItemFilter" }, v3Item },
        { VestaloomSchemaV4::versionIdentifier(), VestaloomSchemaV4::models(),
            { "RepairCase", "RepairCaseEvent", "SavedItemFilter" }, v4Item },
        { VestaloomSchemaV5::versionIdentifier(), VestaloomSchemaV5::models(),
            { "RepairCase", "RepairCaseEvent", "SavedItemFilter" }, v5Item },
    };
    // Counts up once per row, so the rows must stay in version order: the first has to be 1.0.0
    // and the fifth 5.0.0.
    int major = 1;
    for (const auto& v : versions) {
        SCOPED_TRACE(v.version.toString().toStdString());
        EXPECT_EQ(v.version, QVersionNumber(major++, 0, 0));
        // Covers length as well as order: version 2 must list exactly 10 + 2 = 12 names.
        EXPECT_EQ(namesOf(v.models), tenEntities + v.lastNames);
        EXPECT_EQ(v.models[6], v.item);
        // The ten entities of a version are that version's own classes, all of them.
        const std::set<const EntityDescriptor*> own(v.models.begin(), v.models.begin() + 10);
        for (const EntityDescriptor* e : own) {
            for (const PropertyDescriptor& p : e->properties) {
                if (p.isRelationship()) {
                    // A link to another version's class of the same name would pass the name check
                    // above, so the target is looked up by address. The target is only asked for
                    // once the property is known to be a relationship.
                    EXPECT_TRUE(own.count(&p.targetEntity()))
                        << (e->name + "." + p.name).toStdString() << " leaves its version";
                }
            }
        }
        // The repair and saved-search records have one definition, the current one.
        for (size_t i = 10; i < v.models.size(); ++i)
            EXPECT_EQ(v.models[i], VestaloomSchemaV5::models()[i]);
    }
    // Versions 1 to 3 share the version 3 classes; version 2 extends version 1's list.
    const auto v1 = VestaloomSchemaV1::models();
    const auto v2 = VestaloomSchemaV2::models();
    const auto v3 = VestaloomSchemaV3::models();
    // The length comes from v1, so only its entries are compared and the records that v2 and v3
    // append are ignored. The longer list must be the second argument, or the comparison would run
    // past its end.
    EXPECT_TRUE(std::equal(v1.begin(), v1.end(), v2.begin()));
    EXPECT_TRUE(std::equal(v1.begin(), v1.end(), v3.begin()));
}

TEST(SchemaVersions, EveryVersionHasItsOwnStoredStructure)
{
    // Recognition takes a store for the version whose tables and columns it has: two versions
    // laid out alike could not be told apart.
    const std::vector<Schema> schemas = VestaloomMigrationPlan::schemas();
    // Starting j at i + 1 compares each pair once and no schema with itself; five schemas give ten
    // pairs.
    for (size_t i = 0; i < schemas.size(); ++i)
        for (size_t j = i + 1; j < schemas.size(); ++j)
            EXPECT_NE(StoreSchema::expectedStructure(schemas[i]), StoreSchema::expectedStructure(schemas[j]))
                << schemas[i].version.toString().toStdString() << " and "
                << schemas[j].version.toString().toStdString();

    // What each stage adds, as the layer derives it from the two schemas.
    const auto added = [&](size_t from) {
        // The index is zero-based, so added(0) compares version 1 with version 2. Only additions
        // are collected: a table or column dropped by the newer schema would not show up in the
        // result.
        const auto before = StoreSchema::expectedStructure(schemas[from]);
        QStringList out;
        for (const auto& [table, columns] : StoreSchema::expectedStructure(schemas[from + 1])) {
            const auto old = before.find(table);
            if (old == before.end()) {
                out << table;
                // A new table is reported by its name alone, without its columns. Skipping the
                // rest also keeps the end iterator from being dereferenced below.
                continue;
            }
            for (const QString& column : columns)
                if (!old->second.count(column))
                    out << table + "." + column;
        }
        return out;
    };
    // List equality depends on order, so the expected names must follow the order in which the
    // structure is walked.
    EXPECT_EQ(added(0), (QStringList { "RepairCase", "RepairCaseEvent" }));
    EXPECT_EQ(added(1), QStringList { "SavedItemFilter" });
    EXPECT_EQ(added(2), QStringList { "EquipmentCategory.expectedLifespanMonths" });
    EXPECT_EQ(added(3),
        (QStringList { "WarrantyItem.lifecycleDate", "WarrantyItem.lifecycleRawValue",
            "WarrantyItem.repairabilityRawValue", "WarrantyItem.replacementValue", "WarrantyItem.resalePrice" }));
}

TEST(MigrationPlan, LeadsFromEachVersionToTheNextUpToTheCurrentOne)
{
    const MigrationPlan plan = VestaloomMigrationPlan::plan();
    // Stops the test on a wrong count, because the lines below index up to schemas[4].
    ASSERT_EQ(plan.schemas.size(), 5u);
    for (size_t i = 0; i < plan.schemas.size(); ++i)
        EXPECT_EQ(plan.schemas[i].version, QVersionNumber(int(i) + 1, 0, 0));
    EXPECT_EQ(plan.schemas.back().entities, VestaloomSchemaV5::models());
    EXPECT_EQ(plan.schemas[3].entities, VestaloomSchemaV4::models());

    // Five schemas need four stages, one between each pair of neighbours: stage 0 leads from 1.0.0
    // to 2.0.0 and stage 3 from 4.0.0 to 5.0.0.
    ASSERT_EQ(plan.stages.size(), 4u);
    for (size_t i = 0; i < plan.stages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.stages[i].from, plan.schemas[i].version);
        EXPECT_EQ(plan.stages[i].to, plan.schemas[i + 1].version);
        // Lightweight: nothing of ours runs during a stage.
        EXPECT_FALSE(bool(plan.stages[i].afterApply));
    }
}
