// A free, coloured tag that marks any number of items.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace VestaloomSchemaV5
{
class WarrantyItem;

class ItemTag : public PersistentModel
{
public:
    enum Property { Id, Name, ColorHex, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    ItemTag();
    ItemTag(const QUuid& id, const QString& name, const QString& colorHex, const QDateTime& createdAt);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    QString colorHex() const { return textValue(ColorHex); }
    void setColorHex(const QString& value) { setText(ColorHex, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }

    // The items whose tags contain this tag (the link is declared on the item's side).
    QList<WarrantyItem*> items() const;
    void setItems(const QList<WarrantyItem*>& items);

private:
    explicit ItemTag(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using ItemTag = VestaloomSchemaV5::ItemTag;
