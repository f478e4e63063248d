// The migration plan handed to every model container: the schema versions and their stages.
#pragma once

#include "persistence/EntityDescriptor.h"

// The current schema is the last of `schemas`; each stage is lightweight (new tables, added
// columns with their recorded defaults) and runs no code of its own.
namespace VestaloomMigrationPlan {

std::vector<Schema> schemas();
std::vector<MigrationStage> stages();
MigrationPlan plan();

}  // namespace VestaloomMigrationPlan
