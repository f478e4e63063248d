#include "analytics/LegalWarrantyPolicy.h"
#include "base/VestaloomClock.h"
#include "editor/ItemFormLog.h"
#include "editor/WarrantyItemRepository.h"
#include "model/Brand.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "store/WarrantyCatalogRepository.h"
#include "text/TrimmedOrNil.h"

#include <QHash>

SwiftDataWarrantyItemRepository::SwiftDataWarrantyItemRepository(
    ModelContext& context, WarrantyCatalogRepository& catalogRepository, FailureReporter reportFailure)
    : context(context)
    , catalogRepository(catalogRepository)
    , m_reportFailure(std::move(reportFailure))
{
}

QList<WarrantyItem*> SwiftDataWarrantyItemRepository::fetchItems()
{
    return catalogRepository.fetchItems();
}

bool SwiftDataWarrantyItemRepository::run(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception& error) {
        qCCritical(
            Log::itemForm(), "SwiftData repository failed: %s", qUtf8Printable(Log::priv(errorDescription(error))));
        if (m_reportFailure)
            m_reportFailure(context, error);
        else
            context.rollback();
        return false;
    }
}

bool SwiftDataWarrantyItemRepository::save()
{
    return run([this] { catalogRepository.save(); });
}

bool SwiftDataWarrantyItemRepository::attach(SharedWarrantyExtension* contract, WarrantyItem* item)
{
    return run([&] { catalogRepository.attach(contract, item); });
}

bool SwiftDataWarrantyItemRepository::detach(SharedWarrantyExtension* contract, WarrantyItem* item)
{
    return run([&] { catalogRepository.detach(contract, item); });
}

WarrantyItem* SwiftDataWarrantyItemRepository::apply(const WarrantyItemFormInput& input, WarrantyItem* item)
{
    const bool isNew = item == nullptr;
    if (isNew) {
        item = context.insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), input.title, ItemCategory::other,
            input.brand ? input.brand->name() : QString(), nullptr, std::nullopt, std::nullopt, VestaloomClock::now(),
            24, std::nullopt, QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, QList<qint64>(), false));
    }

    item->setTitle(input.title);
    item->setCategoryEntity(input.category);
    item->setCategoryRawValue(input.category ? input.category->name() : QStringLiteral("Autre"));
    item->setBrandEntity(input.brand);
    item->setBrand(input.brand ? input.brand->name() : QString());
    item->setTags(input.tags);
    item->setManufacturer(input.manufacturer);
    item->setModelNumber(trimmedOrNil(input.modelNumber));
    item->setSerialNumber(trimmedOrNil(input.serialNumber));
    item->setPurchaseDate(input.purchaseDate);
    item->setWarrantyDurationMonths(input.warrantyDurationMonths);
    item->setPurchasePrice(input.purchasePrice);
    item->setCurrency(input.currency);
    item->setVendorEntity(input.vendor);
    item->setVendor(input.vendor ? std::optional<QString>(input.vendor->companyName()) : std::nullopt);
    item->setBuyer(input.buyer);
    item->setNotes(trimmedOrNil(input.notes));
    item->setReceiptData(input.receiptData);
    item->setReceiptFileExtension(input.receiptFileExtension);
    item->setReceiptOCRText(trimmedOrNil(input.receiptOCRText));
    item->setRepairability(input.repairability);
    item->setReplacementValue(input.replacementValue);
    item->setLifecycle(input.lifecycle);
    item->setLifecycleDate(input.lifecycleDate);
    item->setResalePrice(input.resalePrice);

    rebuildWarranties(*item, input);

    if (isNew && input.legalWarrantyMonths && LegalWarrantyPolicy::needsLegalWarranty(*item)) {
        DeviceWarranty* legal
            = context.insert(LegalWarrantyPolicy::makeWarranty(*item, *input.legalWarrantyMonths, Calendar::current()));
        item->appendWarranty(legal);
    }

    return save() ? item : nullptr;
}

namespace
{
void fill(DeviceWarranty& warranty, const WarrantyDraft& draft)
{
    warranty.setKind(draft.kind);
    warranty.setProviderName(draft.providerName);
    warranty.setStartDate(draft.startDate);
    warranty.setEndDate(draft.endDate);
    warranty.setContractNumber(trimmedOrNil(draft.contractNumber));
    warranty.setAlertLeadDays(draft.alertLeadDays);
    warranty.setNotes(trimmedOrNil(draft.notes));
    warranty.setDocumentData(draft.documentData);
    warranty.setDocumentFileExtension(draft.documentFileExtension);
}
} // namespace

// Stored warranties are matched to drafts by id: a match is updated in place, a warranty the form
// loaded but no longer carries is deleted, and one added elsewhere since the form was loaded is
// kept, so saving an editor opened earlier neither drops it nor writes an id twice.
void SwiftDataWarrantyItemRepository::rebuildWarranties(WarrantyItem& item, const WarrantyItemFormInput& input)
{
    QHash<QUuid, DeviceWarranty*> stored;
    QList<DeviceWarranty*> keptAsFound;
    for (DeviceWarranty* warranty : item.warranties()) {
        const bool drafted = std::any_of(input.warrantyDrafts.cbegin(), input.warrantyDrafts.cend(),
            [&](const WarrantyDraft& d) { return d.id == warranty->id(); });
        if (drafted && !stored.contains(warranty->id()))
            stored.insert(warranty->id(), warranty);
        else if (drafted || input.loadedWarrantyIDs.contains(warranty->id()))
            context.remove(warranty);
        else
            keptAsFound.append(warranty);
    }

    QList<DeviceWarranty*> warranties;
    warranties.reserve(input.warrantyDrafts.size() + keptAsFound.size());
    for (const WarrantyDraft& draft : input.warrantyDrafts) {
        if (std::any_of(warranties.cbegin(), warranties.cend(), [&](DeviceWarranty* w) { return w->id() == draft.id; }))
            continue; // one record per id
        DeviceWarranty* warranty = stored.value(draft.id);
        if (!warranty)
            warranty = context.insert(std::make_unique<DeviceWarranty>(draft.id, draft.kind, draft.providerName,
                draft.startDate, draft.endDate, std::nullopt, draft.alertLeadDays, std::nullopt));
        fill(*warranty, draft);
        warranties.append(warranty);
    }
    warranties.append(keptAsFound);
    item.setWarranties(warranties);
}
