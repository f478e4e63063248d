// A person of the household who bought items.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;

class Buyer : public PersistentModel
{
public:
    enum Property { Id, FirstName, LastName, Address, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Buyer();
    Buyer(const QUuid& id, const QString& firstName, const QString& lastName, const std::optional<QString>& address,
        const QDateTime& createdAt);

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

    // The items whose buyer is this person.
    QList<WarrantyItem*> items() const;
    void setItems(const QList<WarrantyItem*>& items);

    // First and last name joined by one space, leaving out an empty one; nothing is trimmed,
    // so a name of spaces still counts.
    QString displayName() const;

private:
    explicit Buyer(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using Buyer = VestaloomSchemaV5::Buyer;
