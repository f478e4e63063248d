// The JSON archive in memory: the archive value and its nine record types.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The exchange form of the record book without attachments: reference data and items, each
// item with its warranties and paid extensions. Plain values; every member is settable and an
// optional member starts absent. Members are declared in the order of the format's tables;
// the JSON keys are the member names (see ArchiveCoding.h for the document form).
namespace DataTransferService
{

struct ManufacturerRecord {
    QUuid id;
    QString name;
    std::optional<QString> websiteURL;
    std::optional<QString> supportPhone;
    std::optional<QString> notes;

    bool operator==(const ManufacturerRecord&) const = default;
};

struct BrandRecord {
    QUuid id;
    QString name;
    std::optional<QString> websiteURL;

    bool operator==(const BrandRecord&) const = default;
};

struct VendorRecord {
    QUuid id;
    QString companyName;
    std::optional<QString> address;
    std::optional<QString> contactName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> notes;

    bool operator==(const VendorRecord&) const = default;
};

struct BuyerRecord {
    QUuid id;
    QString firstName;
    QString lastName;
    std::optional<QString> address;

    bool operator==(const BuyerRecord&) const = default;
};

struct CategoryRecord {
    QUuid id;
    QString name;
    QString symbol;
    QString colorHex;

    bool operator==(const CategoryRecord&) const = default;
};

struct TagRecord {
    QUuid id;
    QString name;
    QString colorHex;

    bool operator==(const TagRecord&) const = default;
};

// One paid extension of an item.
struct ExtensionRecord {
    QUuid id;
    QString provider;
    std::optional<double> cost;
    qint64 durationMonths = 0;
    QDateTime startDate;
    bool isRenewable = false;
    std::optional<qint64> renewalFrequencyMonths;
    std::optional<QDateTime> nextRenewalDate;
    std::optional<QString> notes;

    bool operator==(const ExtensionRecord&) const = default;
};

// One warranty of an item; `kind` is the stored raw text, whatever it holds.
struct WarrantyRecord {
    QUuid id;
    QString kind;
    QString providerName;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> contractNumber;
    std::optional<qint64> alertLeadDays;
    std::optional<QString> notes;

    bool operator==(const WarrantyRecord&) const = default;
};

// One item. "category", "brand" and "vendor" carry one text each: the linked row's name when
// the item has a link, else its stored text.
struct ItemRecord {
    ItemRecord() = default;
    // The item as the export writes it (links resolved to names and identifiers).
    explicit ItemRecord(const VestaloomSchemaV5::WarrantyItem& item);

    QUuid id;
    QString title;
    QString category;
    QString brand;
    std::optional<QUuid> manufacturerID;
    std::optional<QString> modelNumber;
    std::optional<QString> serialNumber;
    QDateTime purchaseDate;
    qint64 warrantyDurationMonths = 0;
    std::optional<double> purchasePrice;
    QString currency;
    std::optional<QString> vendor;
    std::optional<QString> notes;
    std::optional<QString> receiptOCRText;
    QList<ExtensionRecord> extensions;
    std::optional<QList<WarrantyRecord>> warranties;
    std::optional<QUuid> brandID;
    std::optional<QUuid> vendorID;
    std::optional<QUuid> buyerID;
    std::optional<QUuid> categoryID;
    std::optional<QList<QUuid>> tagIDs;
    std::optional<QList<qint64>> alertLeadDays;
    std::optional<bool> isSampleData;
    std::optional<QString> repairability;
    std::optional<double> replacementValue;
    std::optional<QString> lifecycle;
    std::optional<QDateTime> lifecycleDate;
    std::optional<double> resalePrice;

    bool operator==(const ItemRecord&) const = default;
};

// The top-level object. "manufacturers" and "items" are required on read; the other lists
// may be absent from a document (the import takes an absent list as an empty one).
struct Archive {
    QList<ManufacturerRecord> manufacturers;
    QList<ItemRecord> items;
    std::optional<QList<BrandRecord>> brands;
    std::optional<QList<VendorRecord>> vendors;
    std::optional<QList<BuyerRecord>> buyers;
    std::optional<QList<CategoryRecord>> categories;
    std::optional<QList<TagRecord>> tags;

    bool operator==(const Archive&) const = default;
};

} // namespace DataTransferService
