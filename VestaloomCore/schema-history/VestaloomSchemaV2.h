// Schema version 2.0.0: version 1 and the repair cases with their events.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVersionNumber>
#include <vector>

// Declares no class of its own: the ten entities of version 1, then the current RepairCase and
// RepairCaseEvent, which have had one definition since they appeared.
namespace VestaloomSchemaV2
{

// 2.0.0
QVersionNumber versionIdentifier();
// VestaloomSchemaV1::models() followed by RepairCase and RepairCaseEvent; built anew on each call.
std::vector<const EntityDescriptor*> models();
Schema schema();

} // namespace VestaloomSchemaV2
