// The migration plan handed to every model container.
#include "schema-history/VestaloomMigrationPlan.h"

#include "model/VestaloomSchemaV5.h"

std::vector<Schema> VestaloomMigrationPlan::schemas()
{
    return {VestaloomSchemaV5::schema()};
}

std::vector<MigrationStage> VestaloomMigrationPlan::stages()
{
    return {};
}

MigrationPlan VestaloomMigrationPlan::plan()
{
    return MigrationPlan{schemas(), stages()};
}
