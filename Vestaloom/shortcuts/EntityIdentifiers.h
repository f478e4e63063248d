// The identifiers of a list of entities, as the deletions take them.
#pragma once

#include <QList>
#include <QUuid>

template <class Entity> QList<QUuid> identifiersOf(const QList<Entity>& entities)
{
    QList<QUuid> ids;
    ids.reserve(entities.size());
    for (const Entity& entity : entities)
        ids.append(entity.id);
    return ids;
}
