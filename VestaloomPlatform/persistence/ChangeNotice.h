// What changed in a context: sent after its own save, a rollback, or taking in other writers' commits.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QList>
#include <QMetaType>
#include <QUuid>

class PersistentModel;

struct ChangeNotice {
    enum class Kind { Inserted, Updated, Deleted };
    struct Entry {
        const EntityDescriptor* entity = nullptr;
        qint64 pk = 0; // the row's identity; 0 for an object that was never saved
        QUuid id; // the record's `id` when the entity has one (as stored, for a deleted row)
        Kind kind = Kind::Updated;
        // The object in the context that sends the notice; owned by that context, so valid as
        // long as it lives (a deleted object stays readable, out of its context).
        PersistentModel* object = nullptr;
        QList<int> properties; // indices in entity->properties; updates only
    };
    QList<Entry> entries;

    bool isEmpty() const { return entries.isEmpty(); }
    bool touches(const EntityDescriptor& entity) const
    {
        for (const Entry& e : entries)
            if (e.entity == &entity)
                return true;
        return false;
    }
};

Q_DECLARE_METATYPE(ChangeNotice)
