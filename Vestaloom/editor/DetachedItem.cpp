/*
 * Copies an item and the records directly linked to it into new objects, then links those copies
 * to the item's copy. The vector owns them all, and the item's copy must go in first because
 * item() returns the front.
 */
#include "editor/DetachedItem.h"

#include "model/WarrantyItem.h"
#include "persistence/PersistentModel.h"

namespace
{
// Source and copy share one entity, so an index names the same property in both. Relationships and
// externally stored values are skipped here.
std::unique_ptr<PersistentModel> copyAttributes(const PersistentModel& source)
{
    const EntityDescriptor& entity = source.entity();
    std::unique_ptr<PersistentModel> copy = entity.materialize();
    for (size_t i = 0; i < entity.properties.size(); ++i) {
        const PropertyDescriptor& p = entity.properties[i];
        if (p.isAttribute() && !p.externalStorage)
            copy->setValue(int(i), source.value(int(i)));
    }
    return copy;
}
} // namespace

DetachedItem::DetachedItem(const WarrantyItem& item)
{
    m_objects.push_back(copyAttributes(item));
    // Stays valid as the vector grows: reallocation moves the owning pointers, not the objects.
    PersistentModel* copy = m_objects.front().get();
    const EntityDescriptor& entity = item.entity();
    for (size_t i = 0; i < entity.properties.size(); ++i) {
        const PropertyDescriptor& p = entity.properties[i];
        if (p.type == PropertyType::ToOne) {
            if (const PersistentModel* target = item.toOne(int(i))) {
                m_objects.push_back(copyAttributes(*target));
                copy->setToOne(int(i), m_objects.back().get());
            }
        } else if (p.type == PropertyType::ToMany) {
            // Links are followed one level deep, and a record reached through two relationships is
            // copied twice.
            QList<PersistentModel*> targets;
            for (const PersistentModel* target : item.toMany(int(i))) {
                m_objects.push_back(copyAttributes(*target));
                targets.append(m_objects.back().get());
            }
            if (!targets.isEmpty())
                copy->setToMany(int(i), targets);
        }
    }
}

// Each copy unlinks itself from the others as it goes, in whatever order.
DetachedItem::~DetachedItem() = default;

const WarrantyItem* DetachedItem::item() const
{
    return static_cast<const WarrantyItem*>(m_objects.front().get());
}
