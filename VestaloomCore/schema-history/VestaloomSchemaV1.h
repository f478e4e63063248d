// Schema version 1.0.0: the ten entities of the record book, described by the version 3 classes.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVersionNumber>
#include <vector>

// Declares no class of its own: its entities were stored exactly as version 3 stores them.
namespace VestaloomSchemaV1
{

// 1.0.0
QVersionNumber versionIdentifier();
// The ten classes of VestaloomSchemaV3, in the order of the current schema; built anew on each call.
std::vector<const EntityDescriptor*> models();
Schema schema();

} // namespace VestaloomSchemaV1
