// forEachLinked: the records of one entity a record links to, whatever the relationships' names.
#pragma once

#include "persistence/EntityDescriptor.h"
#include "persistence/PersistentModel.h"

// Calls visit(linked) for each record of `target` that `record` links to, through every one of
// its relationships to that entity in property order (null ends left out). Reading the links is
// recorded as any read of them is.
template <class Visit> void forEachLinked(const PersistentModel& record, const EntityDescriptor& target, Visit&& visit)
{
    const std::vector<PropertyDescriptor>& properties = record.entity().properties;
    for (size_t i = 0; i < properties.size(); ++i) {
        const PropertyDescriptor& p = properties[i];
        if (!p.isRelationship() || !p.targetEntity || &p.targetEntity() != &target)
            continue;
        if (p.type == PropertyType::ToOne) {
            if (PersistentModel* linked = record.toOne(int(i)))
                visit(linked);
        } else {
            for (PersistentModel* linked : record.toMany(int(i)))
                visit(linked);
        }
    }
}
