// The migration plan handed to every model container: the schema versions and their stages.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <vector>

// Versions 1.0.0 to 5.0.0, the current one last, and one lightweight stage from each version to
// the next: the layer adds the new tables and columns (filled with their recorded defaults) and
// runs no code of ours. Nothing is cached: each call builds the lists anew.
namespace VestaloomMigrationPlan
{

// VestaloomSchemaV1 … VestaloomSchemaV5, oldest first.
std::vector<Schema> schemas();
// 1→2 (repair cases and events), 2→3 (saved searches), 3→4 (category lifespan),
// 4→5 (the item's value and lifecycle attributes, lifecycleRawValue "Actif").
std::vector<MigrationStage> stages();
MigrationPlan plan();

} // namespace VestaloomMigrationPlan
