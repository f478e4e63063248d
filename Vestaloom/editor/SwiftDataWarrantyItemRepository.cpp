/*
 * Writes the item form's input into the model context and wraps the catalogue repository's
 * operations. apply() inserts an item or takes the given one, copies the changed fields, rebuilds
 * the warranties when the drafts differ, and ends with a single save(). Saving, attaching and
 * detaching pass through run(), which turns an exception into a log entry, a report or rollback,
 * and a false result. The form's filled snapshot decides which fields are written, and its loaded
 * ids tell a warranty the user removed from one added elsewhere.
 */
#include "analytics/LegalWarrantyPolicy.h"
#include "base/VestaloomClock.h"
#include "editor/ItemFormLog.h"
#include "editor/WarrantyItemRepository.h"
#include "model/Brand.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/WarrantyCatalogRepository.h"
#include "text/TrimmedOrNil.h"

#include <QHash>
#include <QSet>
#include <algorithm>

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

// A failed refresh is only logged: it is neither reported nor rolled back, and the caller goes on
// with the data it already has. Without a container nothing is done.
void SwiftDataWarrantyItemRepository::takeInOtherWriters()
{
    try {
        if (ModelContainer* container = context.container())
            container->refreshFromStore();
    } catch (const std::exception& error) {
        qCWarning(
            Log::itemForm(), "Refresh from the store failed: %s", qUtf8Printable(Log::priv(errorDescription(error))));
    }
}

// Catches only exceptions derived from std::exception; others pass through to the caller. Without
// a reporter the context is rolled back here. With one, the context and the error are handed to it
// and no rollback is done here, so what becomes of the pending changes is the reporter's decision.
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

namespace
{
// Comparing sets makes order and repetition irrelevant: the tags A, B equal B, A and are not
// written again.
QSet<QUuid> tagIDs(const QList<ItemTag*>& tags)
{
    QSet<QUuid> ids;
    for (const ItemTag* tag : tags)
        ids.insert(tag->id());
    return ids;
}

// Documents are compared by presence and by the identity computed in setDocument(), not byte by
// byte. A field added to WarrantyDraft has to be added here too, or a change to it alone will not
// trigger a rebuild.
bool sameDraft(const WarrantyDraft& a, const WarrantyDraft& b)
{
    return a.id == b.id && a.kind == b.kind && a.providerName == b.providerName && a.startDate == b.startDate
        && a.endDate == b.endDate && a.contractNumber == b.contractNumber && a.alertLeadDays == b.alertLeadDays
        && a.notes == b.notes && a.documentData.has_value() == b.documentData.has_value()
        && a.documentIdentity() == b.documentIdentity() && a.documentFileExtension == b.documentFileExtension;
}

// Order counts, unlike for tags: swapping two drafts is a change. Lists of different lengths are
// unequal.
bool sameDrafts(const QList<WarrantyDraft>& a, const QList<WarrantyDraft>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), sameDraft);
}
} // namespace

// A null item means a new one. Returns the item, or null when the save failed. An existing item
// whose input has no filled snapshot gets each field written, as a new one does.
WarrantyItem* SwiftDataWarrantyItemRepository::apply(const WarrantyItemFormInput& input, WarrantyItem* item)
{
    const bool isNew = item == nullptr;
    if (isNew) {
        // The context takes ownership and returns a plain pointer. The title, brand name and
        // currency given here are provisional, since the copies below write them again for a new
        // item.
        item = context.insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), input.title, ItemCategory::other,
            input.brand ? input.brand->name() : QString(), nullptr, std::nullopt, std::nullopt, VestaloomClock::now(),
            24, std::nullopt, QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, QList<qint64>(), false));
    }

    // A new item takes every field; an existing one those the user changed since the form was filled.
    const WarrantyItemFormInput* filled = isNew ? nullptr : input.filled.get();
    // Compares the input with the snapshot, not with the stored item. If the form was filled with
    // "TV", another writer stored "Télé" and the input still says "TV", the field counts as
    // unchanged and "Télé" stays.
    const auto changed = [&](auto field) { return !filled || !(input.*field == filled->*field); };
    const auto copy = [&](auto field, auto setter) {
        if (changed(field))
            (item->*setter)(input.*field);
    };
    // The comparison uses the text as typed and trims only on writing: "AB " against a filled "AB"
    // counts as changed and stores "AB". Text of spaces only is stored as null.
    const auto copyTrimmed = [&](auto field, auto setter) {
        if (changed(field))
            (item->*setter)(trimmedOrNil(input.*field));
    };
    using In = WarrantyItemFormInput;
    copy(&In::title, &WarrantyItem::setTitle);
    // The linked record and the copy of its name are written together so that they agree. Without
    // a record the category's text is "Autre", the brand's is empty and the vendor's is null.
    if (changed(&In::category)) {
        item->setCategoryEntity(input.category);
        item->setCategoryRawValue(input.category ? input.category->name() : QStringLiteral("Autre"));
    }
    if (changed(&In::brand)) {
        item->setBrandEntity(input.brand);
        item->setBrand(input.brand ? input.brand->name() : QString());
    }
    if (!filled || tagIDs(input.tags) != tagIDs(filled->tags))
        item->setTags(input.tags);
    copy(&In::manufacturer, &WarrantyItem::setManufacturer);
    copyTrimmed(&In::modelNumber, &WarrantyItem::setModelNumber);
    copyTrimmed(&In::serialNumber, &WarrantyItem::setSerialNumber);
    copy(&In::purchaseDate, &WarrantyItem::setPurchaseDate);
    copy(&In::warrantyDurationMonths, &WarrantyItem::setWarrantyDurationMonths);
    copy(&In::purchasePrice, &WarrantyItem::setPurchasePrice);
    copy(&In::currency, &WarrantyItem::setCurrency);
    if (changed(&In::vendor)) {
        item->setVendorEntity(input.vendor);
        item->setVendor(input.vendor ? std::optional<QString>(input.vendor->companyName()) : std::nullopt);
    }
    copy(&In::buyer, &WarrantyItem::setBuyer);
    copyTrimmed(&In::notes, &WarrantyItem::setNotes);
    copy(&In::receiptData, &WarrantyItem::setReceiptData);
    copy(&In::receiptFileExtension, &WarrantyItem::setReceiptFileExtension);
    copyTrimmed(&In::receiptOCRText, &WarrantyItem::setReceiptOCRText);
    copy(&In::repairability, &WarrantyItem::setRepairability);
    copy(&In::replacementValue, &WarrantyItem::setReplacementValue);
    copy(&In::lifecycle, &WarrantyItem::setLifecycle);
    copy(&In::lifecycleDate, &WarrantyItem::setLifecycleDate);
    copy(&In::resalePrice, &WarrantyItem::setResalePrice);

    // When the drafts are unchanged the stored warranties are not touched, so edits made to them
    // elsewhere survive.
    if (!filled || !sameDrafts(input.warrantyDrafts, filled->warrantyDrafts))
        rebuildWarranties(*item, input);

    // The policy is given the item as it stands, so this comes after the fields and warranties
    // have been written. An existing item never gets a legal warranty here.
    if (isNew && input.legalWarrantyMonths && LegalWarrantyPolicy::needsLegalWarranty(*item)) {
        DeviceWarranty* legal
            = context.insert(LegalWarrantyPolicy::makeWarranty(*item, *input.legalWarrantyMonths, Calendar::current()));
        item->appendWarranty(legal);
    }

    return save() ? item : nullptr;
}

namespace
{
// Serves both matched and newly inserted records, so the nulls passed to the constructor in
// rebuildWarranties() are replaced here. The id is not set because the record already has the
// draft's.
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
        // With drafts A and B, loaded ids A and C, and stored records A, A, C and D, the first A
        // is kept for updating and the second is removed as a duplicate. C is removed because the
        // user dropped it, and D is kept because the form never loaded it. B has no record yet and
        // is inserted below.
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
        // value() returns null for an id with no stored record. The new record takes the draft's
        // own id, so a later save of the same draft finds it and updates it.
        DeviceWarranty* warranty = stored.value(draft.id);
        if (!warranty)
            warranty = context.insert(std::make_unique<DeviceWarranty>(draft.id, draft.kind, draft.providerName,
                draft.startDate, draft.endDate, std::nullopt, draft.alertLeadDays, std::nullopt));
        fill(*warranty, draft);
        warranties.append(warranty);
    }
    // The item's list becomes the drafts in the form's order, followed by the warranties added
    // elsewhere.
    warranties.append(keptAsFound);
    item.setWarranties(warranties);
}
