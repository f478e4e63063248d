// Helpers that spell the model classes' property descriptors and recorded defaults.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

namespace SchemaBuilding
{

using Default = std::function<QVariant()>;

inline Default newUuid()
{
    return [] { return QVariant::fromValue(QUuid::createUuid()); };
}
// The system clock at the moment the default is taken (not the pinned demonstration clock).
inline Default currentInstant()
{
    return [] { return QVariant::fromValue(QDateTime::currentDateTimeUtc()); };
}
// A text default; never the null text, so an empty default stays distinct from an absent value.
inline Default text(const char* utf8)
{
    return [utf8] { return QVariant::fromValue(QString::fromUtf8(utf8, qsizetype(qstrlen(utf8)))); };
}
inline Default integer(qint64 value)
{
    return [value] { return QVariant::fromValue(value); };
}
inline Default boolean(bool value)
{
    return [value] { return QVariant::fromValue(value); };
}
inline Default emptyIntegerList()
{
    return [] { return QVariant::fromValue(QList<qint64> {}); };
}
inline Default emptyUuidList()
{
    return [] { return QVariant::fromValue(QList<QUuid> {}); };
}

inline PropertyDescriptor attribute(const char* name, PropertyType type, bool optional, Default defaultValue = {})
{
    PropertyDescriptor p;
    p.name = QString::fromLatin1(name);
    p.type = type;
    p.optional = optional;
    p.defaultValue = std::move(defaultValue);
    return p;
}

// An optional byte blob kept outside the row.
inline PropertyDescriptor externalData(const char* name)
{
    PropertyDescriptor p = attribute(name, PropertyType::Data, true);
    p.externalStorage = true;
    return p;
}

using TargetDescriptor = const EntityDescriptor& (*)();

// The undeclared to-one end of a relationship: no recorded default, store's rule (nullify).
inline PropertyDescriptor toOneEnd(
    const char* name, const char* target, TargetDescriptor targetEntity, const char* inverse)
{
    PropertyDescriptor p = attribute(name, PropertyType::ToOne, true);
    p.target = QString::fromLatin1(target);
    p.targetEntity = targetEntity;
    p.inverse = QString::fromLatin1(inverse);
    return p;
}

// A to-many end, whose recorded default is the empty list. The declared end carries the
// relationship's metadata and its delete rule; the other end takes nullify.
inline PropertyDescriptor toManyEnd(const char* name, const char* target, TargetDescriptor targetEntity,
    const char* inverse, bool declared, DeleteRule rule = DeleteRule::Nullify)
{
    PropertyDescriptor p = attribute(name, PropertyType::ToMany, true, emptyUuidList());
    p.target = QString::fromLatin1(target);
    p.targetEntity = targetEntity;
    p.inverse = QString::fromLatin1(inverse);
    p.declared = declared;
    p.deleteRule = declared ? rule : DeleteRule::Nullify;
    return p;
}

inline EntityDescriptor describeEntity(const char* name, std::vector<PropertyDescriptor> properties,
    std::function<std::unique_ptr<PersistentModel>()> materialize)
{
    EntityDescriptor e;
    e.name = QString::fromLatin1(name);
    e.properties = std::move(properties);
    e.materialize = std::move(materialize);
    e.finalize();
    return e;
}

} // namespace SchemaBuilding
