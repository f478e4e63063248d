// The migration plan handed to every model container.
#include "schema-history/VestaloomMigrationPlan.h"

#include "model/VestaloomSchemaV5.h"
#include "schema-history/VestaloomSchemaV1.h"
#include "schema-history/VestaloomSchemaV2.h"
#include "schema-history/VestaloomSchemaV3.h"
#include "schema-history/VestaloomSchemaV4.h"

namespace
{
// Joins the schema versions into one plan: a list of schemas and a list of stages, each stage
// running from one version to the next. A stage built here holds only its two versions and an
// empty third member.
MigrationStage lightweight(const QVersionNumber& from, const QVersionNumber& to)
{
    return MigrationStage { from, to, {} };
}
} // namespace

std::vector<Schema> VestaloomMigrationPlan::schemas()
{
    return { VestaloomSchemaV1::schema(), VestaloomSchemaV2::schema(), VestaloomSchemaV3::schema(),
        VestaloomSchemaV4::schema(), VestaloomSchemaV5::schema() };
}

std::vector<MigrationStage> VestaloomMigrationPlan::stages()
{
    // Each stage starts where the one before it ends, so from 2.0.0 the chain runs through 3.0.0
    // and 4.0.0 to 5.0.0. A further version needs both an entry in schemas() and a stage here.
    return {
        lightweight(VestaloomSchemaV1::versionIdentifier(), VestaloomSchemaV2::versionIdentifier()),
        lightweight(VestaloomSchemaV2::versionIdentifier(), VestaloomSchemaV3::versionIdentifier()),
        lightweight(VestaloomSchemaV3::versionIdentifier(), VestaloomSchemaV4::versionIdentifier()),
        lightweight(VestaloomSchemaV4::versionIdentifier(), VestaloomSchemaV5::versionIdentifier()),
    };
}

MigrationPlan VestaloomMigrationPlan::plan()
{
    return MigrationPlan { schemas(), stages() };
}
