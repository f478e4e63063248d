// The inventory item: what was bought, its reference rows, and the records that cover it.
#pragma once

#include "calendar/Calendar.h"
#include "model/ItemCategory.h"
#include "model/LifecycleStatus.h"
#include "model/Repairability.h"
#include "model/WarrantyStatus.h"
#include "persistence/PersistentModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class DeviceWarranty;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class SharedWarrantyExtension;
class Vendor;
class WarrantyExtension;

// The record stores what it is given (no validation, no trimming; setting brandEntity leaves
// the free-text brand alone). Everything derived is computed on each read from the current
// records: the date rules take the instant and the calendar, and their argument-less forms use
// VestaloomClock::now() and Calendar::current().
//
// Property names that are also class names (Brand, Manufacturer, Vendor, Buyer) are property
// indices inside this class, so the types are spelt with their namespace here.
class WarrantyItem : public PersistentModel
{
public:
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
        RepairabilityRawValue,
        ReplacementValue,
        LifecycleRawValue,
        LifecycleDate,
        ResalePrice,
        Extensions,
        Warranties,
        Tags,
        SharedExtensions,
    };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    WarrantyItem();
    // Every default first, then the parameters in order through the setters; the other
    // thirteen properties keep their defaults.
    WarrantyItem(const QUuid& id, const QString& title, ItemCategory category, const QString& brand,
        VestaloomSchemaV5::Manufacturer* manufacturer, const std::optional<QString>& modelNumber,
        const std::optional<QString>& serialNumber, const QDateTime& purchaseDate, qint64 warrantyDurationMonths,
        const std::optional<double>& purchasePrice, const QString& currency, const std::optional<QString>& vendor,
        const std::optional<QString>& notes, const std::optional<QByteArray>& receiptData,
        const std::optional<QString>& receiptFileExtension, const std::optional<QString>& receiptOCRText,
        const QList<qint64>& alertLeadDays, bool isSampleData);

    // --- Stored properties -------------------------------------------------------------
    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString title() const { return textValue(Title); }
    void setTitle(const QString& value) { setText(Title, value); }
    QString categoryRawValue() const { return textValue(CategoryRawValue); }
    void setCategoryRawValue(const QString& value) { setText(CategoryRawValue, value); }
    // The brand as free text, kept beside brandEntity.
    QString brand() const { return textValue(Brand); }
    void setBrand(const QString& value) { setText(Brand, value); }

    VestaloomSchemaV5::EquipmentCategory* categoryEntity() const;
    void setCategoryEntity(VestaloomSchemaV5::EquipmentCategory* value);
    VestaloomSchemaV5::Brand* brandEntity() const;
    void setBrandEntity(VestaloomSchemaV5::Brand* value);
    VestaloomSchemaV5::Manufacturer* manufacturer() const;
    void setManufacturer(VestaloomSchemaV5::Manufacturer* value);
    VestaloomSchemaV5::Vendor* vendorEntity() const;
    void setVendorEntity(VestaloomSchemaV5::Vendor* value);
    VestaloomSchemaV5::Buyer* buyer() const;
    void setBuyer(VestaloomSchemaV5::Buyer* value);

    std::optional<QString> modelNumber() const { return optionalText(ModelNumber); }
    void setModelNumber(const std::optional<QString>& value) { setOptionalText(ModelNumber, value); }
    std::optional<QString> serialNumber() const { return optionalText(SerialNumber); }
    void setSerialNumber(const std::optional<QString>& value) { setOptionalText(SerialNumber, value); }
    QDateTime purchaseDate() const { return instantValue(PurchaseDate); }
    void setPurchaseDate(const QDateTime& value) { setInstant(PurchaseDate, value); }
    qint64 warrantyDurationMonths() const { return integerValue(WarrantyDurationMonths); }
    void setWarrantyDurationMonths(qint64 value) { setInteger(WarrantyDurationMonths, value); }
    std::optional<double> purchasePrice() const { return optionalDouble(PurchasePrice); }
    void setPurchasePrice(const std::optional<double>& value) { setOptionalDouble(PurchasePrice, value); }
    QString currency() const { return textValue(Currency); }
    void setCurrency(const QString& value) { setText(Currency, value); }
    // The seller as free text, kept beside vendorEntity.
    std::optional<QString> vendor() const { return optionalText(Vendor); }
    void setVendor(const std::optional<QString>& value) { setOptionalText(Vendor, value); }
    std::optional<QString> notes() const { return optionalText(Notes); }
    void setNotes(const std::optional<QString>& value) { setOptionalText(Notes, value); }
    // Stored outside the row and read on first access.
    std::optional<QByteArray> receiptData() const { return optionalData(ReceiptData); }
    void setReceiptData(const std::optional<QByteArray>& value) { setOptionalData(ReceiptData, value); }
    std::optional<QString> receiptFileExtension() const { return optionalText(ReceiptFileExtension); }
    void setReceiptFileExtension(const std::optional<QString>& value) { setOptionalText(ReceiptFileExtension, value); }
    std::optional<QString> receiptOCRText() const { return optionalText(ReceiptOCRText); }
    void setReceiptOCRText(const std::optional<QString>& value) { setOptionalText(ReceiptOCRText, value); }
    // Days before the expiry at which a reminder is wanted, as stored (unsorted, repeats kept).
    QList<qint64> alertLeadDays() const { return integerList(AlertLeadDays); }
    void setAlertLeadDays(const QList<qint64>& value) { setIntegerList(AlertLeadDays, value); }
    bool isSampleData() const { return boolValue(IsSampleData); }
    void setIsSampleData(bool value) { setBool(IsSampleData, value); }
    std::optional<QString> repairabilityRawValue() const { return optionalText(RepairabilityRawValue); }
    void setRepairabilityRawValue(const std::optional<QString>& value)
    {
        setOptionalText(RepairabilityRawValue, value);
    }
    std::optional<double> replacementValue() const { return optionalDouble(ReplacementValue); }
    void setReplacementValue(const std::optional<double>& value) { setOptionalDouble(ReplacementValue, value); }
    QString lifecycleRawValue() const { return textValue(LifecycleRawValue); }
    void setLifecycleRawValue(const QString& value) { setText(LifecycleRawValue, value); }
    std::optional<QDateTime> lifecycleDate() const { return optionalInstant(LifecycleDate); }
    void setLifecycleDate(const std::optional<QDateTime>& value) { setOptionalInstant(LifecycleDate, value); }
    std::optional<double> resalePrice() const { return optionalDouble(ResalePrice); }
    void setResalePrice(const std::optional<double>& value) { setOptionalDouble(ResalePrice, value); }

    // The item owns its extensions and device warranties (deleted with it); tags and shared
    // contracts are only linked. Each write keeps the other end in step.
    QList<VestaloomSchemaV5::WarrantyExtension*> extensions() const;
    void setExtensions(const QList<VestaloomSchemaV5::WarrantyExtension*>& value);
    void appendExtension(VestaloomSchemaV5::WarrantyExtension* extension);
    void removeExtension(VestaloomSchemaV5::WarrantyExtension* extension);
    QList<VestaloomSchemaV5::DeviceWarranty*> warranties() const;
    void setWarranties(const QList<VestaloomSchemaV5::DeviceWarranty*>& value);
    void appendWarranty(VestaloomSchemaV5::DeviceWarranty* warranty);
    void removeWarranty(VestaloomSchemaV5::DeviceWarranty* warranty);
    QList<VestaloomSchemaV5::ItemTag*> tags() const;
    void setTags(const QList<VestaloomSchemaV5::ItemTag*>& value);
    void appendTag(VestaloomSchemaV5::ItemTag* tag);
    void removeTag(VestaloomSchemaV5::ItemTag* tag);
    QList<VestaloomSchemaV5::SharedWarrantyExtension*> sharedExtensions() const;
    void setSharedExtensions(const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& value);
    void appendSharedExtension(VestaloomSchemaV5::SharedWarrantyExtension* contract);
    void removeSharedExtension(VestaloomSchemaV5::SharedWarrantyExtension* contract);

    // --- Typed views of the stored choice texts ---------------------------------------
    // An unrecognised text reads as other / absent / active and stays stored as it is;
    // writing stores the case's raw value.
    ItemCategory category() const;
    void setCategory(ItemCategory value) { setCategoryRawValue(rawValue(value)); }
    std::optional<Repairability> repairability() const;
    void setRepairability(const std::optional<Repairability>& value);
    LifecycleStatus lifecycle() const;
    void setLifecycle(LifecycleStatus value) { setLifecycleRawValue(rawValue(value)); }

    // --- Warranty computations -----------------------------------------------------------
    // The item's own months plus the months of every extension.
    qint64 totalWarrantyMonths() const;
    // Purchase date plus the item's own months only (the purchase date when the calendar
    // yields no date).
    QDateTime initialExpirationDate(const Calendar& calendar) const;
    QDateTime initialExpirationDate() const;
    // The latest end of any coverage (months from the purchase, device warranties, shared
    // contracts), else the purchase date. Every coverage rule rests on it.
    QDateTime effectiveExpirationDate(const Calendar& calendar) const;
    QDateTime effectiveExpirationDate() const;
    // Signed calendar days from the day of `now` to the day of the effective expiry.
    qint64 daysRemaining(const QDateTime& now, const Calendar& calendar) const;
    qint64 daysRemaining() const;
    // renewalRequired (a renewal due within 30 days), expired (before today), expiringSoon
    // (0 to 29 days left) or valid, in that order; the lifecycle plays no part.
    WarrantyStatus status(const QDateTime& now, const Calendar& calendar) const;
    WarrantyStatus status() const;
    // Purchase price plus every extension's cost (absent counts as 0); contracts excluded.
    double totalCost() const;
    // Replacement value when present (even 0), else the purchase price, else 0.
    double insuredValue() const;
    bool isActive() const;
    // Purchase date plus the category row's expected lifespan; absent without a positive one.
    std::optional<QDateTime> expectedReplacementDate(const Calendar& calendar) const;
    std::optional<QDateTime> expectedReplacementDate() const;
    // Share of the expected lifespan elapsed at `now`, not clamped.
    std::optional<double> lifespanProgress(const QDateTime& now, const Calendar& calendar) const;

    // --- Display names ---------------------------------------------------------------------
    // The category row's name, else the stored category text as it stands.
    QString categoryName() const;
    // The brand row's name, else the free-text brand.
    QString brandName() const;
    // The vendor row's company name, else the free-text vendor, else "".
    QString vendorName() const;
    // The category row's symbol, else the symbol of the built-in category.
    QString categorySymbol() const;

    // --- Expiry warnings ------------------------------------------------------------------
    // The offered offsets: 0, 2, 7 and 30 days.
    static QList<qint64> alertLeadDayOptions();
    // "Le jour même", "2 jours avant", "1 semaine avant", "1 mois avant"; nothing for any other.
    static std::optional<QString> alertLeadDayLabel(qint64 days);
    // The labels of alertLeadDays in ascending order joined by ", "; nothing when none has one.
    std::optional<QString> alertLeadLabel() const;

private:
    explicit WarrantyItem(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using WarrantyItem = VestaloomSchemaV5::WarrantyItem;
