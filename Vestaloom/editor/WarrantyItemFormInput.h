// WarrantyItemFormInput: everything the item form hands to the repository when it saves.
#pragma once

#include "editor/WarrantyDraft.h"
#include "model/LifecycleStatus.h"
#include "model/Repairability.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class Vendor;
} // namespace VestaloomSchemaV5

// Texts are as typed; the repository trims what it stores trimmed.
struct WarrantyItemFormInput {
    QString title;
    VestaloomSchemaV5::EquipmentCategory* category = nullptr;
    VestaloomSchemaV5::Brand* brand = nullptr;
    QList<VestaloomSchemaV5::ItemTag*> tags;
    VestaloomSchemaV5::Manufacturer* manufacturer = nullptr;
    QString modelNumber;
    QString serialNumber;
    QDateTime purchaseDate;
    qint64 warrantyDurationMonths = 24;
    std::optional<double> purchasePrice;
    QString currency;
    VestaloomSchemaV5::Vendor* vendor = nullptr;
    VestaloomSchemaV5::Buyer* buyer = nullptr;
    QString notes;
    std::optional<QByteArray> receiptData;
    std::optional<QString> receiptFileExtension;
    QString receiptOCRText;
    QList<WarrantyDraft> warrantyDrafts;
    std::optional<Repairability> repairability;
    std::optional<double> replacementValue;
    LifecycleStatus lifecycle = LifecycleStatus::active;
    std::optional<QDateTime> lifecycleDate;
    std::optional<double> resalePrice;
    std::optional<qint64> legalWarrantyMonths;
    // The ids of the warranties the form loaded (or last saved). A stored warranty among them
    // that no draft carries any more was removed by the user; one not among them was added
    // elsewhere after the form was loaded and is left alone.
    QSet<QUuid> loadedWarrantyIDs;
    // For an existing item, what the form held once filled from it (or last saved). Only the
    // fields that differ from it are written, so that what another writer changed meanwhile in
    // the others stays; a field both changed takes the form's value. Category, brand and vendor
    // are the item's own links, so that a free text the form matched to a record gets linked.
    std::shared_ptr<const WarrantyItemFormInput> filled;
};
