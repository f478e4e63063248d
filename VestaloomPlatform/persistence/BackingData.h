// Where a record's values live: attributes, relationship ends and change marks.
#pragma once

#include <QList>
#include <QVariant>
#include <vector>

class PersistentModel;

struct RelationshipSlot {
    PersistentModel* one = nullptr;
    QList<PersistentModel*> many;
};

struct BackingData {
    std::vector<QVariant> attributes; // by attribute slot
    std::vector<RelationshipSlot> relationships; // by relationship slot
    std::vector<char> loaded; // by attribute slot: external value in memory
    std::vector<char> changed; // by property index, since the last save

    BackingData(int attributeCount, int relationshipCount, int propertyCount)
        : attributes(size_t(attributeCount))
        , relationships(size_t(relationshipCount))
        , loaded(size_t(attributeCount), 1)
        , changed(size_t(propertyCount), 0)
    {
    }
};
