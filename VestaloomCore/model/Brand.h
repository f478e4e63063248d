// A brand under which items are sold.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
// Gives typed access to a brand record whose values are held by PersistentModel. Getters and
// setters pass a Property value to the base-class accessor of the matching type, so the class adds
// no data members. WarrantyItem is only forward-declared, because the header uses it just as a
// pointer.
class WarrantyItem;

class Brand : public PersistentModel
{
public:
    // Same order as the rows in descriptor(): Id is 0, WebsiteURL 2, Items 4. Inserting a value
    // shifts those after it.
    enum Property { Id, Name, WebsiteURL, CreatedAt, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    Brand();
    Brand(const QUuid& id, const QString& name, const std::optional<QString>& websiteURL, const QDateTime& createdAt);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    // Held as text, never parsed.
    std::optional<QString> websiteURL() const { return optionalText(WebsiteURL); }
    void setWebsiteURL(const std::optional<QString>& value) { setOptionalText(WebsiteURL, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }

    // The items whose brandEntity is this brand.
    QList<WarrantyItem*> items() const;
    void setItems(const QList<WarrantyItem*>& items);

private:
    // Private: the factory lambda in descriptor() calls it with Materialize::FromStore.
    explicit Brand(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using Brand = VestaloomSchemaV5::Brand;
