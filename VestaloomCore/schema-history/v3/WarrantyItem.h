// A household item and its links, frozen as schema versions 1 to 3 stored it.
#pragma once

#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace VestaloomSchemaV3
{
// Gives an item of the old schema its C++ face: a key for each stored property, and a typed getter
// and setter for each key. Accessors of plain values are inline and pass the key to the base class
// function for that type, so the class declares no data members of its own. Link accessors are
// only declared, because the classes they name are only forward declared here. The forward
// declarations also let the item and a class that links back to it, such as WarrantyExtension,
// refer to each other without including each other's headers.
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
    // Values count up from 0 and match the order of the entries in descriptor():
    // WarrantyDurationMonths is 12 and its entry is the thirteenth. An enumerator and its entry
    // have to keep the same position.
    enum Property {
        Id,
        Title,
        CategoryRawValue,
        // Key of the brand text. Within this class it hides the class Brand, as Manufacturer,
        // Buyer and Vendor below hide theirs, so those classes are written with
        // VestaloomSchemaV3:: in front.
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
        // Key of the optional vendor text; the link to a Vendor is VendorEntity.
        Vendor,
        Notes,
        ReceiptData,
        ReceiptFileExtension,
        ReceiptOCRText,
        AlertLeadDays,
        IsSampleData,
        // The four keys from here on are lists of links; the five single links stand among the
        // attributes above, at 4 to 8.
        Extensions,
        Warranties,
        Tags,
        SharedExtensions,
    };

    static const EntityDescriptor& descriptor();
    // Needs no instance, since it asks the one shared descriptor, and returns the vector by value.
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    WarrantyItem();

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString title() const { return textValue(Title); }
    void setTitle(const QString& value) { setText(Title, value); }
    QString categoryRawValue() const { return textValue(CategoryRawValue); }
    void setCategoryRawValue(const QString& value) { setText(CategoryRawValue, value); }
    // Not optional: the recorded default is an empty text. It is stored apart from the link that
    // brandEntity() reads.
    QString brand() const { return textValue(Brand); }
    void setBrand(const QString& value) { setText(Brand, value); }
    VestaloomSchemaV3::EquipmentCategory* categoryEntity() const;
    void setCategoryEntity(VestaloomSchemaV3::EquipmentCategory* value);
    VestaloomSchemaV3::Brand* brandEntity() const;
    void setBrandEntity(VestaloomSchemaV3::Brand* value);
    VestaloomSchemaV3::Manufacturer* manufacturer() const;
    void setManufacturer(VestaloomSchemaV3::Manufacturer* value);
    VestaloomSchemaV3::Vendor* vendorEntity() const;
    void setVendorEntity(VestaloomSchemaV3::Vendor* value);
    VestaloomSchemaV3::Buyer* buyer() const;
    void setBuyer(VestaloomSchemaV3::Buyer* value);
    // The optional type keeps a missing value apart from an empty text.
    std::optional<QString> modelNumber() const { return optionalText(ModelNumber); }
    void setModelNumber(const std::optional<QString>& value) { setOptionalText(ModelNumber, value); }
    std::optional<QString> serialNumber() const { return optionalText(SerialNumber); }
    void setSerialNumber(const std::optional<QString>& value) { setOptionalText(SerialNumber, value); }
    QDateTime purchaseDate() const { return instantValue(PurchaseDate); }
    void setPurchaseDate(const QDateTime& value) { setInstant(PurchaseDate, value); }
    // Only the purchase date and this count of months are stored; the item has no attribute for
    // the end of the warranty.
    qint64 warrantyDurationMonths() const { return integerValue(WarrantyDurationMonths); }
    void setWarrantyDurationMonths(qint64 value) { setInteger(WarrantyDurationMonths, value); }
    // No value and 0.0 are different answers: the first means that no price is recorded.
    std::optional<double> purchasePrice() const { return optionalDouble(PurchasePrice); }
    void setPurchasePrice(const std::optional<double>& value) { setOptionalDouble(PurchasePrice, value); }
    QString currency() const { return textValue(Currency); }
    void setCurrency(const QString& value) { setText(Currency, value); }
    std::optional<QString> vendor() const { return optionalText(Vendor); }
    void setVendor(const std::optional<QString>& value) { setOptionalText(Vendor, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // The bytes and their file extension have separate keys, so a caller who replaces the receipt
    // has to set both.
    std::optional<QByteArray> receiptData() const { return optionalData(ReceiptData); }
    void setReceiptData(const std::optional<QByteArray>& value) { setOptionalData(ReceiptData, value); }
    std::optional<QString> receiptFileExtension() const { return optionalText(ReceiptFileExtension); }
    void setReceiptFileExtension(const std::optional<QString>& value) { setOptionalText(ReceiptFileExtension, value); }
    std::optional<QString> receiptOCRText() const { return optionalText(ReceiptOCRText); }
    void setReceiptOCRText(const std::optional<QString>& value) { setOptionalText(ReceiptOCRText, value); }
    // Not optional: with no alert days the list is empty, which is also its recorded default.
    QList<qint64> alertLeadDays() const { return integerList(AlertLeadDays); }
    void setAlertLeadDays(const QList<qint64>& value) { setIntegerList(AlertLeadDays, value); }
    bool isSampleData() const { return boolValue(IsSampleData); }
    void setIsSampleData(bool value) { setBool(IsSampleData, value); }
    QList<VestaloomSchemaV3::WarrantyExtension*> extensions() const;
    void setExtensions(const QList<VestaloomSchemaV3::WarrantyExtension*>& value);
    QList<VestaloomSchemaV3::DeviceWarranty*> warranties() const;
    void setWarranties(const QList<VestaloomSchemaV3::DeviceWarranty*>& value);
    QList<VestaloomSchemaV3::ItemTag*> tags() const;
    void setTags(const QList<VestaloomSchemaV3::ItemTag*>& value);
    QList<VestaloomSchemaV3::SharedWarrantyExtension*> sharedExtensions() const;
    void setSharedExtensions(const QList<VestaloomSchemaV3::SharedWarrantyExtension*>& value);

private:
    // Private, yet the factory lambda in descriptor() can call it, because a lambda inside a
    // static member function has the access of its class. std::make_unique would not have it,
    // hence the plain new there.
    explicit WarrantyItem(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV3
