// A person who bought items, frozen as schema version 4 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV4
{
class WarrantyItem;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class Buyer : public PersistentModel
{
public:
    enum Property { Id, FirstName, LastName, Address, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Buyer();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString firstName() const { return textValue(FirstName); }
    void setFirstName(const QString& value) { setText(FirstName, value); }
    QString lastName() const { return textValue(LastName); }
    void setLastName(const QString& value) { setText(LastName, value); }
    std::optional<QString> address() const { return optionalText(Address); }
    void setAddress(const std::optional<QString>& value) { setOptionalText(Address, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }
    QList<VestaloomSchemaV4::WarrantyItem*> items() const;
    void setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value);

private:
    explicit Buyer(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
