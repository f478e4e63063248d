/*
 * Holds the editable copy of an item, announces each change to it and tells whether it differs
 * from its starting point. Setters write the member first and signal afterwards, so a listener
 * reads the new value. load() fills the form through those setters, then records two baselines: a
 * snapshot of the input for the repository and a fingerprint for the unsaved-changes question. The
 * fingerprint has to be taken last, once the defaults and drafts are in place, or an untouched
 * form would look edited.
 */
#include "editor/ItemFormViewModel.h"

#include "editor/WarrantyItemRepository.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "store/VestaloomDisplayFormatting.h"
#include "text/TextKit.h"

#include <QHashFunctions>
#include <QLocale>

// The purchase date calls m_now, not the parameter, which has been moved from by then. This relies
// on m_now being declared before m_purchaseDate in the class.
ItemFormViewModel::ItemFormViewModel(
    std::function<QDateTime()> now, std::optional<qint64> legalWarrantyMonths, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_purchaseDate(m_now())
    , m_currency(VestaloomDisplayFormatting::currencyCode(QLocale()))
    , m_legalWarrantyMonths(legalWarrantyMonths)
{
}

ItemFormViewModel::~ItemFormViewModel()
{
    // A recognition still running must not go on for a form that is being destroyed.
    cancelRecognition();
}

// Compares before writing, so setting an equal value is silent; that also ends the loop when a
// widget writes back the value it was just told about.
template <class T> void ItemFormViewModel::assign(T& member, const T& value, Field field)
{
    if (member == value)
        return;
    member = value;
    notify(field);
}

void ItemFormViewModel::setRepository(std::shared_ptr<WarrantyItemRepository> repository)
{
    m_repository = std::move(repository);
    notify(Field::Repository);
}

void ItemFormViewModel::setTitle(const QString& value)
{
    assign(m_title, value, Field::Title);
}

void ItemFormViewModel::setCategory(EquipmentCategory* value)
{
    assign(m_category, value, Field::Category);
}

void ItemFormViewModel::setBrand(Brand* value)
{
    assign(m_brand, value, Field::Brand);
}

void ItemFormViewModel::setSelectedTagIDs(const QSet<QUuid>& value)
{
    assign(m_selectedTagIDs, value, Field::SelectedTagIDs);
}

void ItemFormViewModel::setManufacturer(Manufacturer* value)
{
    assign(m_manufacturer, value, Field::Manufacturer);
}

void ItemFormViewModel::setContratsEnAttente(const QList<SharedWarrantyExtension*>& value)
{
    assign(m_contratsEnAttente, value, Field::ContratsEnAttente);
}

void ItemFormViewModel::setModelNumber(const QString& value)
{
    assign(m_modelNumber, value, Field::ModelNumber);
}

void ItemFormViewModel::setSerialNumber(const QString& value)
{
    assign(m_serialNumber, value, Field::SerialNumber);
}

void ItemFormViewModel::setPurchaseDate(const QDateTime& value)
{
    // QDateTime compares instants: the same moment expressed in another time zone counts as
    // unchanged, and the earlier representation stays.
    if (m_purchaseDate == value)
        return;
    // Copied before the overwrite because the second signal carries it. Listeners of both signals
    // already see the new date through purchaseDate().
    const QDateTime previous = m_purchaseDate;
    m_purchaseDate = value;
    notify(Field::PurchaseDate);
    emit purchaseDateChanged(previous);
}

void ItemFormViewModel::setDuration(qint64 value)
{
    if (m_duration == value)
        return;
    // Going from 24 to 36 months emits durationChanged(24) while duration() already returns 36.
    const qint64 previous = m_duration;
    m_duration = value;
    notify(Field::Duration);
    emit durationChanged(previous);
}

void ItemFormViewModel::setPrice(const std::optional<double>& value)
{
    assign(m_price, value, Field::Price);
}

void ItemFormViewModel::setCurrency(const QString& value)
{
    assign(m_currency, value, Field::Currency);
}

void ItemFormViewModel::setVendor(Vendor* value)
{
    assign(m_vendor, value, Field::Vendor);
}

void ItemFormViewModel::setBuyer(Buyer* value)
{
    assign(m_buyer, value, Field::Buyer);
}

void ItemFormViewModel::setNotes(const QString& value)
{
    assign(m_notes, value, Field::Notes);
}

void ItemFormViewModel::setReceiptData(const std::optional<QByteArray>& value)
{
    if (m_receiptData == value)
        return;
    m_receiptData = value;
    // Refreshed before the signal, so a listener that asks for the fingerprint gets one matching
    // the new bytes.
    m_receiptIdentity = attachmentIdentity(value);
    notify(Field::ReceiptData);
}

void ItemFormViewModel::setReceiptExtension(const std::optional<QString>& value)
{
    assign(m_receiptExtension, value, Field::ReceiptExtension);
}

void ItemFormViewModel::setOcrText(const QString& value)
{
    assign(m_ocrText, value, Field::OcrText);
}

void ItemFormViewModel::setWarrantyDrafts(const QList<WarrantyDraft>& value)
{
    m_warrantyDrafts = value;
    notify(Field::WarrantyDrafts);
}

void ItemFormViewModel::setRepairability(const std::optional<Repairability>& value)
{
    assign(m_repairability, value, Field::Repairability);
}

void ItemFormViewModel::setReplacementValue(const std::optional<double>& value)
{
    assign(m_replacementValue, value, Field::ReplacementValue);
}

void ItemFormViewModel::setLifecycle(LifecycleStatus value)
{
    assign(m_lifecycle, value, Field::Lifecycle);
}

void ItemFormViewModel::setLifecycleDate(const std::optional<QDateTime>& value)
{
    assign(m_lifecycleDate, value, Field::LifecycleDate);
}

void ItemFormViewModel::setResalePrice(const std::optional<double>& value)
{
    assign(m_resalePrice, value, Field::ResalePrice);
}

void ItemFormViewModel::setLegalWarrantyMonths(const std::optional<qint64>& value)
{
    assign(m_legalWarrantyMonths, value, Field::LegalWarrantyMonths);
}

void ItemFormViewModel::setWarrantyDocumentTargetID(const std::optional<QUuid>& value)
{
    assign(m_warrantyDocumentTargetID, value, Field::WarrantyDocumentTargetID);
}

void ItemFormViewModel::setIsScanning(bool value)
{
    assign(m_isScanning, value, Field::IsScanning);
}

void ItemFormViewModel::setAvancementOCR(const std::optional<Avancement>& value)
{
    m_avancementOCR = value;
    notify(Field::AvancementOCR);
}

void ItemFormViewModel::setErrorMessage(const std::optional<QString>& value)
{
    assign(m_errorMessage, value, Field::ErrorMessage);
}

bool ItemFormViewModel::canSave() const
{
    // A title of spaces alone does not count. The trimming serves this test only; makeInput()
    // passes the title on as typed.
    return !m_title.trimmed().isEmpty();
}

namespace
{
// Feeds values in order; an absent optional hashes apart from every present value.
class Hasher
{
public:
    // Every value goes through mix(), which folds it into the state so far, so both the values and
    // their order shape the result.
    template <class T> void add(const T& value) { mix(qHash(value, seed)); }
    template <class T> void add(const std::optional<T>& value)
    {
        // The presence flag goes in first: no price adds only false, while a price of 0 adds true
        // and then the zero.
        add(value.has_value());
        if (value)
            add(*value);
    }
    // Only the instant counts, in milliseconds; a change of time zone alone leaves the fingerprint
    // as it is.
    void add(const QDateTime& value) { add(value.toMSecsSinceEpoch()); }
    // Feeds the exact bits, without rounding, so even the smallest change of an amount is hashed
    // as a different integer.
    void add(double value) { add(qint64(std::bit_cast<quint64>(value))); }
    // Uses the record's id rather than its address; a null record adds only the flag.
    template <class R> void addID(const R* record)
    {
        add(record != nullptr);
        if (record)
            add(record->id());
    }
    size_t result() const { return m_state; }

private:
    void mix(size_t h) { m_state ^= h + 0x9e3779b97f4a7c15ULL + (m_state << 6) + (m_state >> 2); }
    // The seed belongs to the running process, so a fingerprint can be compared within one run but
    // must not be stored for a later one.
    const size_t seed = QHashSeed::globalSeed();
    size_t m_state = 0xcbf29ce484222325ULL;
};
} // namespace

// Covers what the user enters. Scanning state, OCR progress and the error message are left out, so
// they alone never make the form look edited. A new editable field has to be added here, or its
// edits would go unnoticed by hasUnsavedChanges().
size_t ItemFormViewModel::currentFingerprint() const
{
    Hasher h;
    h.add(m_title);
    h.add(m_modelNumber);
    h.add(m_serialNumber);
    h.add(m_purchaseDate);
    h.add(m_duration);
    h.add(m_price);
    h.add(m_currency);
    h.add(m_notes);
    h.add(m_ocrText);
    h.addID(m_category);
    h.addID(m_brand);
    h.addID(m_manufacturer);
    h.addID(m_vendor);
    h.addID(m_buyer);
    h.add(qHash(m_selectedTagIDs, 0)); // order-independent
    // The count goes ahead of the ids to mark where this variable-length list ends. Unlike the
    // tags, the contracts are hashed in list order.
    h.add(m_contratsEnAttente.size());
    for (const SharedWarrantyExtension* contract : m_contratsEnAttente)
        h.add(contract->id());
    h.add(m_repairability ? std::optional<QString>(rawValue(*m_repairability)) : std::nullopt);
    h.add(m_replacementValue);
    h.add(rawValue(m_lifecycle));
    h.add(m_lifecycleDate);
    h.add(m_resalePrice);
    h.add(m_receiptData ? std::optional<qsizetype>(m_receiptData->size()) : std::nullopt);
    h.add(m_receiptIdentity);
    h.add(m_receiptExtension);
    // Drafts are hashed by content and in order, without their ids: replacing one by an identical
    // draft is no change, but swapping two different ones is.
    for (const WarrantyDraft& draft : m_warrantyDrafts) {
        h.add(rawValue(draft.kind));
        h.add(draft.providerName);
        h.add(draft.startDate);
        h.add(draft.endDate);
        h.add(draft.contractNumber);
        h.add(draft.alertLeadDays);
        h.add(draft.documentIdentity());
        h.add(draft.documentFileExtension);
    }
    return h.result();
}

void ItemFormViewModel::load(WarrantyItem* item, const QList<EquipmentCategory*>& categories,
    const QList<Brand*>& brands, const QList<Vendor*>& vendors, const QList<Buyer*>& buyers,
    const QString& defaultBuyerID)
{
    if (!item) {
        // A new item starts with the first category offered, or none when the list is empty.
        setCategory(categories.isEmpty() ? nullptr : categories.first());
        Buyer* chosen = nullptr;
        for (Buyer* buyer : buyers) {
            // The texts must match exactly, letter case included; without a match the buyer stays
            // null.
            if (TextKit::uuidText(buyer->id()) == defaultBuyerID) {
                chosen = buyer;
                break;
            }
        }
        setBuyer(chosen);
        addWarrantyDraft(WarrantyKind::manufacturer);
        // The draft just added has no stored warranty behind it, so there is nothing a save could
        // have to delete.
        m_loadedWarrantyIDs.clear();
        m_filled.reset();
        // Taken after the defaults are set, so closing an untouched new form raises no unsaved
        // changes.
        m_empreinteInitiale = currentFingerprint();
        notify(Field::EmpreinteInitiale);
        return;
    }

    setTitle(item->title());
    EquipmentCategory* category = item->categoryEntity();
    // An item without a category record may still hold the category as text. The first category
    // with exactly that name is chosen; with no match the field stays empty.
    if (!category) {
        const QString legacy = item->categoryRawValue();
        const auto it = std::find_if(
            categories.cbegin(), categories.cend(), [&](EquipmentCategory* c) { return c->name() == legacy; });
        category = it == categories.cend() ? nullptr : *it;
    }
    setCategory(category);
    Brand* brand = item->brandEntity();
    if (!brand) {
        const QString legacy = item->brand();
        const auto it = std::find_if(brands.cbegin(), brands.cend(), [&](Brand* b) { return b->name() == legacy; });
        brand = it == brands.cend() ? nullptr : *it;
    }
    setBrand(brand);
    QSet<QUuid> tagIDs;
    for (const ItemTag* tag : item->tags())
        tagIDs.insert(tag->id());
    setSelectedTagIDs(tagIDs);
    setManufacturer(item->manufacturer());
    setModelNumber(item->modelNumber().value_or(QString()));
    setSerialNumber(item->serialNumber().value_or(QString()));
    // The date and duration go in before the drafts: their signals let a listener move draft
    // dates, and the stored drafts set further down then replace whatever was moved.
    setPurchaseDate(item->purchaseDate());
    setDuration(item->warrantyDurationMonths());
    setPrice(item->purchasePrice());
    setCurrency(item->currency());
    Vendor* vendor = item->vendorEntity();
    // Same fallback as for the brand, but the stored vendor text is optional and is looked up only
    // when present.
    if (!vendor && item->vendor()) {
        const QString legacy = *item->vendor();
        const auto it
            = std::find_if(vendors.cbegin(), vendors.cend(), [&](Vendor* v) { return v->companyName() == legacy; });
        vendor = it == vendors.cend() ? nullptr : *it;
    }
    setVendor(vendor);
    setBuyer(item->buyer());
    setNotes(item->notes().value_or(QString()));
    setReceiptData(item->receiptData());
    setReceiptExtension(item->receiptFileExtension());
    setOcrText(item->receiptOCRText().value_or(QString()));
    setRepairability(item->repairability());
    setReplacementValue(item->replacementValue());
    setLifecycle(item->lifecycle());
    setLifecycleDate(item->lifecycleDate());
    setResalePrice(item->resalePrice());

    QList<WarrantyDraft> drafts;
    // Rebuilt along with the drafts, so the set names exactly the warranties this item has in the
    // store.
    m_loadedWarrantyIDs.clear();
    for (const DeviceWarranty* warranty : item->warranties()) {
        drafts.append(WarrantyDraft::from(*warranty));
        m_loadedWarrantyIDs.insert(warranty->id());
    }
    setWarrantyDrafts(drafts);
    // Before a draft is added for an item without warranties: saving that draft is a change.
    auto filled = std::make_shared<WarrantyItemFormInput>(makeInput(item->tags()));
    // makeInput() copied in the snapshot of any earlier load; dropping it keeps snapshots from
    // chaining.
    filled->filled.reset();
    // The snapshot takes the links as stored, not the matches found by name. If the item has no
    // brand record and one was matched by text, the snapshot holds null and the form holds the
    // match, so the two differ at the next save.
    filled->category = item->categoryEntity();
    filled->brand = item->brandEntity();
    filled->vendor = item->vendorEntity();
    m_filled = std::move(filled);
    if (m_warrantyDrafts.isEmpty())
        addWarrantyDraft(WarrantyKind::manufacturer);

    // Taken after the extra draft, unlike the snapshot above: opening an item without warranties
    // does not count as an edit.
    m_empreinteInitiale = currentFingerprint();
    notify(Field::EmpreinteInitiale);
}
