// The shop or seller from which items were bought.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
// Declares the seller record, whose typed accessors forward to PersistentModel by slot number. The
// scalar ones are inline, while the two for items are defined in the source file, where
// WarrantyItem is a complete type. A seller and its items are two ends of one link: the item holds
// a single vendorEntity and the seller holds the list.
class WarrantyItem;

// A vendor's name is its companyName; it has no `name` property.
class Vendor : public PersistentModel
{
public:
    // Must stay in the same order as the entries in descriptor(): CompanyName is 1 there and here,
    // Items is 8. A name added in only one place would make later accessors address the wrong
    // property.
    enum Property { Id, CompanyName, Address, ContactName, Phone, Email, Notes, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Vendor();
    Vendor(const QUuid& id, const QString& companyName, const std::optional<QString>& address,
        const std::optional<QString>& contactName, const std::optional<QString>& phone,
        const std::optional<QString>& email, const std::optional<QString>& notes, const QDateTime& createdAt);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString companyName() const { return textValue(CompanyName); }
    void setCompanyName(const QString& value) { setText(CompanyName, value); }
    // Absent and empty text are different values here, unlike companyName, which is required and
    // starts as "".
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

    // The items whose vendorEntity is this seller.
    QList<WarrantyItem*> items() const;
    // Replaces the whole list rather than adding to it.
    void setItems(const QList<WarrantyItem*>& items);

private:
    // Called by the factory lambda in descriptor(), which may use it despite its being private
    // because the lambda is written inside a member function.
    explicit Vendor(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using Vendor = VestaloomSchemaV5::Vendor;
