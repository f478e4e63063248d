// Schema version 2.0.0.
#include "schema-history/VestaloomSchemaV2.h"

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "schema-history/VestaloomSchemaV1.h"

// Builds the version 2.0.0 schema by extending the version 1 list, ten entities becoming twelve.
QVersionNumber VestaloomSchemaV2::versionIdentifier()
{
    return QVersionNumber(2, 0, 0);
}

std::vector<const EntityDescriptor*> VestaloomSchemaV2::models()
{
    // VestaloomSchemaV1::models() returns by value, so the two additions touch only this copy.
    std::vector<const EntityDescriptor*> out = VestaloomSchemaV1::models();
    out.push_back(&::RepairCase::descriptor());
    out.push_back(&::RepairCaseEvent::descriptor());
    return out;
}

Schema VestaloomSchemaV2::schema()
{
    return Schema { versionIdentifier(), models() };
}
