// Descriptors of persistent entities.
#include "persistence/EntityDescriptor.h"

#include <stdexcept>

int PropertyDescriptor::inverseIndex() const
{
    int index = m_inverseIndex.value.load(std::memory_order_relaxed);
    if (index == kUnresolved) {
        // A miss is cached as -1, distinct from kUnresolved (-2), so an attribute or a
        // relationship without a matching inverse is searched only once. The cached number is a
        // position, so the target's properties must not be reordered afterwards.
        index = isRelationship() && targetEntity ? targetEntity().indexOf(inverse) : -1;
        m_inverseIndex.value.store(index, std::memory_order_relaxed);
    }
    return index;
}

int EntityDescriptor::indexOf(const QString& propertyName) const
{
    for (size_t i = 0; i < properties.size(); ++i)
        if (properties[i].name == propertyName)
            return int(i);
    return -1;
}

const PropertyDescriptor& EntityDescriptor::property(const QString& propertyName) const
{
    // Unlike indexOf(), which answers -1, an unknown name throws here, so the cast to size_t never
    // sees a negative index.
    const int i = indexOf(propertyName);
    if (i < 0)
        throw std::out_of_range(("no property " + propertyName + " on " + name).toStdString());
    return properties[size_t(i)];
}

std::vector<PropertyMetadata> EntityDescriptor::schemaMetadata() const
{
    std::vector<PropertyMetadata> out;
    out.reserve(properties.size());
    for (const PropertyDescriptor& p : properties) {
        PropertyMetadata m;
        m.name = p.name;
        if (p.defaultValue) {
            m.defaultValue = p.defaultValue();
            m.hasDefault = true;
        }
        // An attribute without external storage and a relationship end that is not `declared` both
        // keep Kind::None; they still get an entry, so the result matches `properties` index for
        // index.
        if (p.isRelationship()) {
            if (p.declared) {
                m.kind = PropertyMetadata::Kind::Relationship;
                m.deleteRule = p.deleteRule;
                m.inverse = p.inverse;
            }
        } else if (p.externalStorage) {
            m.kind = PropertyMetadata::Kind::Attribute;
            m.externalStorage = true;
        }
        out.push_back(std::move(m));
    }
    return out;
}

void EntityDescriptor::finalize()
{
    // Everything is reset first, so a repeated call gives the same layout. Call it again after
    // `properties` changes, since slots are looked up by property index.
    slot.assign(properties.size(), -1);
    attributeCount = 0;
    relationshipCount = 0;
    toOneCount = 0;
    hasExternalStorage = false;
    for (size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].isAttribute()) {
            slot[i] = attributeCount++;
            hasExternalStorage = hasExternalStorage || properties[i].externalStorage;
        }
    }
    // To-one ends first, then to-many ends: the record keeps them as two runs.
    for (const PropertyType type : { PropertyType::ToOne, PropertyType::ToMany }) {
        // Relationship slots count from 0 apart from attribute slots: Text, ToMany, ToOne, Integer
        // get slots 0, 1, 0, 1, with toOneCount 1. A slot therefore means nothing without its
        // property's type.
        for (size_t i = 0; i < properties.size(); ++i)
            if (properties[i].type == type)
                slot[i] = relationshipCount++;
        if (type == PropertyType::ToOne)
            toOneCount = relationshipCount;
    }
}

const EntityDescriptor* Schema::entity(const QString& name) const
{
    for (const EntityDescriptor* e : entities)
        if (e->name == name)
            return e;
    return nullptr;
}
