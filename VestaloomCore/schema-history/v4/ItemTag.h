// A free label for items, frozen as schema version 4 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <vector>

namespace VestaloomSchemaV4
{
class WarrantyItem;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class ItemTag : public PersistentModel
{
public:
    enum Property { Id, Name, ColorHex, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    ItemTag();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    QString colorHex() const { return textValue(ColorHex); }
    void setColorHex(const QString& value) { setText(ColorHex, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }
    QList<VestaloomSchemaV4::WarrantyItem*> items() const;
    void setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value);

private:
    explicit ItemTag(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
