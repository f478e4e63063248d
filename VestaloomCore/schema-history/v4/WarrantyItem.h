// A household item and its links, frozen as schema version 4 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV4
{
// Declares the version 4 item as typed accessors over properties kept by the base class. Plain
// values are read and written inline through a helper for their type, while links are implemented
// in the source file, where the related classes are complete. Forward declarations are enough here
// because links appear just as pointers, and they avoid a circle of includes, as related classes
// point back to the item. Some facts exist twice, as text and as a link, and no accessor keeps the
// two in step.
class Brand;
class Buyer;
class DeviceWarranty;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class SharedWarrantyExtension;
class Vendor;
class WarrantyExtension;

// Frozen with its version: a new schema version gets a new copy, this one is never changed. The
// default constructor writes the recorded defaults; the layer materialises stored rows through the
// private one, which writes nothing.
class WarrantyItem : public PersistentModel
{
public:
    // Matches the entries in descriptor() one for one, from Id to SharedExtensions, links and
    // values mixed; a change in one order needs the same change in the other. Brand, Manufacturer,
    // Vendor and Buyer are also class names, and inside this class the enumerators hide them,
    // which is why the accessors below write the namespace in full.
    enum Property {
        Id,
        Title,
        CategoryRawValue,
        Brand,
        CategoryEntity,
        BrandEntity,
        Manufacturer,
        VendorEntity,
        Buyer,
        ModelNumber,
        SerialNumber,
        PurchaseDate,
        WarrantyDurationMonths,
        PurchasePrice,
        Currency,
        Vendor,
        Notes,
        ReceiptData,
        ReceiptFileExtension,
        ReceiptOCRText,
        AlertLeadDays,
        IsSampleData,
        Extensions,
        Warranties,
        Tags,
        SharedExtensions,
    };

    static const EntityDescriptor& descriptor();
    // Needs no instance, so the schema can be read without creating an item.
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    WarrantyItem();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString title() const { return textValue(Title); }
    void setTitle(const QString& value) { setText(Title, value); }
    QString categoryRawValue() const { return textValue(CategoryRawValue); }
    void setCategoryRawValue(const QString& value) { setText(CategoryRawValue, value); }
    // Free text, required and empty by default; brandEntity() is the link to a Brand row, and
    // setting either leaves the other alone.
    QString brand() const { return textValue(Brand); }
    void setBrand(const QString& value) { setText(Brand, value); }
    VestaloomSchemaV4::EquipmentCategory* categoryEntity() const;
    void setCategoryEntity(VestaloomSchemaV4::EquipmentCategory* value);
    VestaloomSchemaV4::Brand* brandEntity() const;
    void setBrandEntity(VestaloomSchemaV4::Brand* value);
    VestaloomSchemaV4::Manufacturer* manufacturer() const;
    void setManufacturer(VestaloomSchemaV4::Manufacturer* value);
    VestaloomSchemaV4::Vendor* vendorEntity() const;
    void setVendorEntity(VestaloomSchemaV4::Vendor* value);
    VestaloomSchemaV4::Buyer* buyer() const;
    void setBuyer(VestaloomSchemaV4::Buyer* value);
    std::optional<QString> modelNumber() const { return optionalText(ModelNumber); }
    void setModelNumber(const std::optional<QString>& value) { setOptionalText(ModelNumber, value); }
    std::optional<QString> serialNumber() const { return optionalText(SerialNumber); }
    void setSerialNumber(const std::optional<QString>& value) { setOptionalText(SerialNumber, value); }
    QDateTime purchaseDate() const { return instantValue(PurchaseDate); }
    void setPurchaseDate(const QDateTime& value) { setInstant(PurchaseDate, value); }
    // Required, unlike the price, so there is no absent state to test for; a new item starts at
    // 24.
    qint64 warrantyDurationMonths() const { return integerValue(WarrantyDurationMonths); }
    void setWarrantyDurationMonths(qint64 value) { setInteger(WarrantyDurationMonths, value); }
    // An absent price is not the same as 0.0: check the optional before adding prices up.
    std::optional<double> purchasePrice() const { return optionalDouble(PurchasePrice); }
    void setPurchasePrice(const std::optional<double>& value) { setOptionalDouble(PurchasePrice, value); }
    QString currency() const { return textValue(Currency); }
    void setCurrency(const QString& value) { setText(Currency, value); }
    // Optional, whereas the brand text is required: an unknown vendor is an empty optional, not
    // empty text.
    std::optional<QString> vendor() const { return optionalText(Vendor); }
    void setVendor(const std::optional<QString>& value) { setOptionalText(Vendor, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // Receipt bytes, file extension and recognised text are three independent properties, so
    // replacing the receipt means setting all three, or old text stays beside the new file.
    std::optional<QByteArray> receiptData() const { return optionalData(ReceiptData); }
    void setReceiptData(const std::optional<QByteArray>& value) { setOptionalData(ReceiptData, value); }
    std::optional<QString> receiptFileExtension() const { return optionalText(ReceiptFileExtension); }
    void setReceiptFileExtension(const std::optional<QString>& value) { setOptionalText(ReceiptFileExtension, value); }
    std::optional<QString> receiptOCRText() const { return optionalText(ReceiptOCRText); }
    void setReceiptOCRText(const std::optional<QString>& value) { setOptionalText(ReceiptOCRText, value); }
    // A list, so an item can hold several lead times; empty is the default and there is no absent
    // state. DeviceWarranty stores a single optional number under the same name.
    QList<qint64> alertLeadDays() const { return integerList(AlertLeadDays); }
    void setAlertLeadDays(const QList<qint64>& value) { setIntegerList(AlertLeadDays, value); }
    bool isSampleData() const { return boolValue(IsSampleData); }
    void setIsSampleData(bool value) { setBool(IsSampleData, value); }
    // The pointers lead to other model objects; the list is a value, so changing the returned copy
    // does not alter the item until it goes through the setter.
    QList<VestaloomSchemaV4::WarrantyExtension*> extensions() const;
    void setExtensions(const QList<VestaloomSchemaV4::WarrantyExtension*>& value);
    QList<VestaloomSchemaV4::DeviceWarranty*> warranties() const;
    void setWarranties(const QList<VestaloomSchemaV4::DeviceWarranty*>& value);
    QList<VestaloomSchemaV4::ItemTag*> tags() const;
    void setTags(const QList<VestaloomSchemaV4::ItemTag*>& value);
    QList<VestaloomSchemaV4::SharedWarrantyExtension*> sharedExtensions() const;
    void setSharedExtensions(const QList<VestaloomSchemaV4::SharedWarrantyExtension*>& value);

private:
    // The tag argument selects the base constructor for stored rows. Being private, it is reached
    // through the lambda in descriptor(), and explicit prevents a bare Materialize value from
    // turning into an item.
    explicit WarrantyItem(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV4
