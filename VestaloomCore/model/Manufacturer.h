// The maker of items, with its after-sales contact.
#pragma once

#include "persistence/PersistentModel.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;

// Unlike the other reference rows, a maker keeps no creation date.
class Manufacturer : public PersistentModel
{
public:
    enum Property { Id, Name, WebsiteURL, SupportPhone, Notes, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Manufacturer();
    Manufacturer(const QUuid& id, const QString& name, const std::optional<QString>& websiteURL,
        const std::optional<QString>& supportPhone, const std::optional<QString>& notes);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    std::optional<QString> websiteURL() const { return optionalText(WebsiteURL); }
    void setWebsiteURL(const std::optional<QString>& value) { setOptionalText(WebsiteURL, value); }
    std::optional<QString> supportPhone() const { return optionalText(SupportPhone); }
    void setSupportPhone(const std::optional<QString>& value) { setOptionalText(SupportPhone, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }

    // The items whose manufacturer is this maker.
    QList<WarrantyItem*> items() const;
    void setItems(const QList<WarrantyItem*>& items);

    // The summed total cost of the maker's items, whatever their currencies.
    double coveredValue() const;

private:
    explicit Manufacturer(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using Manufacturer = VestaloomSchemaV5::Manufacturer;
