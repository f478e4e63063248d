// A shop or seller where items were bought, frozen as schema version 4 stored it.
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
class Vendor : public PersistentModel
{
public:
    enum Property { Id, CompanyName, Address, ContactName, Phone, Email, Notes, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Vendor();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString companyName() const { return textValue(CompanyName); }
    void setCompanyName(const QString& value) { setText(CompanyName, value); }
    std::optional<QString> address() const { return optionalText(Address); }
    void setAddress(const std::optional<QString>& value) { setOptionalText(Address, value); }
    std::optional<QString> contactName() const { return optionalText(ContactName); }
    void setContactName(const std::optional<QString>& value) { setOptionalText(ContactName, value); }
    std::optional<QString> phone() const { return optionalText(Phone); }
    void setPhone(const std::optional<QString>& value) { setOptionalText(Phone, value); }
    std::optional<QString> email() const { return optionalText(Email); }
    void setEmail(const std::optional<QString>& value) { setOptionalText(Email, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }
    QList<VestaloomSchemaV4::WarrantyItem*> items() const;
    void setItems(const QList<VestaloomSchemaV4::WarrantyItem*>& value);

private:
    explicit Vendor(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
