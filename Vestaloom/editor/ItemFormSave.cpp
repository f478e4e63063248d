// The form's save road: the input, the repository, the pending contracts, then the follow-up.
#include "editor/ItemFormViewModel.h"
#include "editor/WarrantyItemRepository.h"
#include "model/DateRange.h"
#include "model/ItemTag.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"

#include <QCoreApplication>
#include <QTimer>

// Copies the form into one value. Selected tag ids are resolved against availableTags: an id
// absent from that list is dropped, and the tags follow the list's order.
WarrantyItemFormInput ItemFormViewModel::makeInput(const QList<ItemTag*>& availableTags) const
{
    WarrantyItemFormInput input;
    input.title = m_title;
    input.category = m_category;
    input.brand = m_brand;
    for (ItemTag* tag : availableTags)
        if (m_selectedTagIDs.contains(tag->id()))
            input.tags.append(tag);
    input.manufacturer = m_manufacturer;
    input.modelNumber = m_modelNumber;
    input.serialNumber = m_serialNumber;
    input.purchaseDate = m_purchaseDate;
    input.warrantyDurationMonths = m_duration;
    input.purchasePrice = m_price;
    input.currency = m_currency;
    input.vendor = m_vendor;
    input.buyer = m_buyer;
    input.notes = m_notes;
    input.receiptData = m_receiptData;
    input.receiptFileExtension = m_receiptExtension;
    input.receiptOCRText = m_ocrText;
    input.warrantyDrafts = m_warrantyDrafts;
    input.repairability = m_repairability;
    input.replacementValue = m_replacementValue;
    input.lifecycle = m_lifecycle;
    // The exit date is handed over only when the status is not active. With none picked, the
    // clock's present time goes in while m_lifecycleDate itself stays empty.
    if (m_lifecycle != LifecycleStatus::active)
        input.lifecycleDate = m_lifecycleDate ? *m_lifecycleDate : m_now();
    // A price typed while the status was sold stays in the form after a switch to another status,
    // but is not handed over.
    if (m_lifecycle == LifecycleStatus::sold)
        input.resalePrice = m_resalePrice;
    input.legalWarrantyMonths = m_legalWarrantyMonths;
    input.loadedWarrantyIDs = m_loadedWarrantyIDs;
    input.filled = m_filled;
    return input;
}

// Stops at the first problem, so one message is reported even when several dates are out of range.
std::optional<QString> ItemFormViewModel::dateProblem(bool isNew) const
{
    if (const std::optional<QString> problem = DateRange::purchaseProblem(m_purchaseDate, m_duration))
        return problem;
    if (isNew && m_legalWarrantyMonths)
        if (const std::optional<QString> problem = DateRange::purchaseProblem(m_purchaseDate, *m_legalWarrantyMonths))
            return problem;
    for (const WarrantyDraft& draft : m_warrantyDrafts)
        if (const std::optional<QString> problem = DateRange::periodProblem(draft.startDate, draft.endDate))
            return problem;
    return std::nullopt;
}

bool ItemFormViewModel::save(WarrantyItem* item, const QList<ItemTag*>& availableTags)
{
    if (!m_repository)
        return false;
    // Checked before the repository is called, so a refusal writes nothing.
    if (const std::optional<QString> problem = dateProblem(item == nullptr)) {
        setErrorMessage(problem);
        return false;
    }
    WarrantyItemFormInput input = makeInput(availableTags);
    WarrantyItem* saved = m_repository->apply(input, item);
    // Without a saved record the contracts stay pending and the baseline stays as it was, so edits
    // still count as unsaved.
    if (!saved)
        return false;
    // The input carries the previous snapshot; without this reset each save would keep the earlier
    // ones alive through a chain of pointers.
    input.filled.reset();
    m_filled = std::make_shared<const WarrantyItemFormInput>(std::move(input));

    // Attached only now, because a new item has no record to attach to until apply() returns one.
    for (SharedWarrantyExtension* contract : m_contratsEnAttente)
        if (m_repository)
            m_repository->attach(contract, saved);
    // Emptied before the fingerprint below, which counts these contracts, and so that a second
    // save does not attach them again.
    setContratsEnAttente({});

    // The drafts are now the stored warranties: a later save deletes one the user removes.
    m_loadedWarrantyIDs.clear();
    for (const WarrantyDraft& draft : m_warrantyDrafts)
        m_loadedWarrantyIDs.insert(draft.id);

    m_empreinteInitiale = currentFingerprint();
    notify(Field::EmpreinteInitiale);

    // After the save returns, and independent of this form: the editor closes right away.
    if (m_followUp)
        QTimer::singleShot(0, QCoreApplication::instance(), m_followUp);
    return true;
}
