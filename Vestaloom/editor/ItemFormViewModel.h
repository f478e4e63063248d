// ItemFormViewModel: the state of the item editor, its defaults, loading, drafts, fingerprint, save and imports.
#pragma once

#include "editor/WarrantyDraft.h"
#include "editor/WarrantyItemFormInput.h"
#include "model/LifecycleStatus.h"
#include "model/Repairability.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class WarrantyItemRepository;
class ReceiptScanning;
struct ReceiptRecognition;
namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class SharedWarrantyExtension;
class Vendor;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// One per editor sheet, on the window's thread. The editor sets the repository, then load()s the
// item (or nothing for a new one); every section reads and writes the properties below, and
// nothing reaches the store until save(). Setters signal only on a real change (records compare
// by identity), except warrantyDrafts, repository and avancementOCR, which signal on every write.
// changed(field) fires for every property; purchaseDateChanged / durationChanged also carry the
// value before the change, which the editor needs to move the drafts still on their defaults.
//
// Unsaved input: currentFingerprint() against empreinteInitiale(). The fingerprint counts the
// identity of the receipt and of each warranty document (hashed once, when the bytes are set),
// so a document attached or replaced by one of the same length is never lost unasked.
class ItemFormViewModel : public QObject
{
    Q_OBJECT
public:
    enum class Field {
        Repository,
        Title,
        Category,
        Brand,
        SelectedTagIDs,
        Manufacturer,
        ContratsEnAttente,
        ModelNumber,
        SerialNumber,
        PurchaseDate,
        Duration,
        Price,
        Currency,
        Vendor,
        Buyer,
        Notes,
        ReceiptData,
        ReceiptExtension,
        OcrText,
        WarrantyDrafts,
        Repairability,
        ReplacementValue,
        Lifecycle,
        LifecycleDate,
        ResalePrice,
        LegalWarrantyMonths,
        WarrantyDocumentTargetID,
        IsScanning,
        AvancementOCR,
        ErrorMessage,
        TacheOCR,
        EmpreinteInitiale,
    };
    Q_ENUM(Field)

    struct Avancement {
        int fait = 0;
        int total = 0;
    };

    // The follow-up of a save (reminders and widget snapshot over every item, ItemSaveFollowUp in
    // the application); started on the window's thread after the save, never inside it.
    using FollowUp = std::function<void()>;

    // now: the services' clock (the purchase date of a new item, the exit date saved when none
    // was picked). legalWarrantyMonths: effectiveLegalWarrantyMonths() as it stands when the
    // editor opens.
    ItemFormViewModel(
        std::function<QDateTime()> now, std::optional<qint64> legalWarrantyMonths, QObject* parent = nullptr);
    ~ItemFormViewModel() override;

    // --- Properties ---------------------------------------------------------------------------
    WarrantyItemRepository* repository() const { return m_repository.get(); }
    void setRepository(std::shared_ptr<WarrantyItemRepository> repository);
    QString title() const { return m_title; }
    void setTitle(const QString& value);
    VestaloomSchemaV5::EquipmentCategory* category() const { return m_category; }
    void setCategory(VestaloomSchemaV5::EquipmentCategory* value);
    VestaloomSchemaV5::Brand* brand() const { return m_brand; }
    void setBrand(VestaloomSchemaV5::Brand* value);
    QSet<QUuid> selectedTagIDs() const { return m_selectedTagIDs; }
    void setSelectedTagIDs(const QSet<QUuid>& value);
    VestaloomSchemaV5::Manufacturer* manufacturer() const { return m_manufacturer; }
    void setManufacturer(VestaloomSchemaV5::Manufacturer* value);
    QList<VestaloomSchemaV5::SharedWarrantyExtension*> contratsEnAttente() const { return m_contratsEnAttente; }
    void setContratsEnAttente(const QList<VestaloomSchemaV5::SharedWarrantyExtension*>& value);
    QString modelNumber() const { return m_modelNumber; }
    void setModelNumber(const QString& value);
    QString serialNumber() const { return m_serialNumber; }
    void setSerialNumber(const QString& value);
    QDateTime purchaseDate() const { return m_purchaseDate; }
    void setPurchaseDate(const QDateTime& value);
    qint64 duration() const { return m_duration; }
    void setDuration(qint64 value);
    std::optional<double> price() const { return m_price; }
    void setPrice(const std::optional<double>& value);
    QString currency() const { return m_currency; }
    void setCurrency(const QString& value);
    VestaloomSchemaV5::Vendor* vendor() const { return m_vendor; }
    void setVendor(VestaloomSchemaV5::Vendor* value);
    VestaloomSchemaV5::Buyer* buyer() const { return m_buyer; }
    void setBuyer(VestaloomSchemaV5::Buyer* value);
    QString notes() const { return m_notes; }
    void setNotes(const QString& value);
    std::optional<QByteArray> receiptData() const { return m_receiptData; }
    void setReceiptData(const std::optional<QByteArray>& value);
    std::optional<QString> receiptExtension() const { return m_receiptExtension; }
    void setReceiptExtension(const std::optional<QString>& value);
    QString ocrText() const { return m_ocrText; }
    void setOcrText(const QString& value);
    const QList<WarrantyDraft>& warrantyDrafts() const { return m_warrantyDrafts; }
    void setWarrantyDrafts(const QList<WarrantyDraft>& value);
    std::optional<Repairability> repairability() const { return m_repairability; }
    void setRepairability(const std::optional<Repairability>& value);
    std::optional<double> replacementValue() const { return m_replacementValue; }
    void setReplacementValue(const std::optional<double>& value);
    LifecycleStatus lifecycle() const { return m_lifecycle; }
    void setLifecycle(LifecycleStatus value);
    std::optional<QDateTime> lifecycleDate() const { return m_lifecycleDate; }
    void setLifecycleDate(const std::optional<QDateTime>& value);
    std::optional<double> resalePrice() const { return m_resalePrice; }
    void setResalePrice(const std::optional<double>& value);
    std::optional<qint64> legalWarrantyMonths() const { return m_legalWarrantyMonths; }
    void setLegalWarrantyMonths(const std::optional<qint64>& value);
    std::optional<QUuid> warrantyDocumentTargetID() const { return m_warrantyDocumentTargetID; }
    void setWarrantyDocumentTargetID(const std::optional<QUuid>& value);
    bool isScanning() const { return m_isScanning; }
    void setIsScanning(bool value);
    std::optional<Avancement> avancementOCR() const { return m_avancementOCR; }
    void setAvancementOCR(const std::optional<Avancement>& value);
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& value);
    size_t empreinteInitiale() const { return m_empreinteInitiale; }

    // --- Questions the editor asks continuously -------------------------------------------------
    bool canSave() const;
    size_t currentFingerprint() const;
    bool hasUnsavedChanges() const { return currentFingerprint() != m_empreinteInitiale; }

    // --- Loading ---------------------------------------------------------------------------------
    // defaultBuyerID: the stored text of the default buyer's UUID (upper case), empty for none.
    void load(VestaloomSchemaV5::WarrantyItem* item, const QList<VestaloomSchemaV5::EquipmentCategory*>& categories,
        const QList<VestaloomSchemaV5::Brand*>& brands, const QList<VestaloomSchemaV5::Vendor*>& vendors,
        const QList<VestaloomSchemaV5::Buyer*>& buyers, const QString& defaultBuyerID);

    // --- Drafts ----------------------------------------------------------------------------------
    void addWarrantyDraft(WarrantyKind kind);
    void removeWarrantyDraft(const QUuid& id);
    void syncDraftDates(const QDateTime& previousPurchaseDate, qint64 previousDuration);
    void refreshDraftProviders();
    QString defaultProviderName(WarrantyKind kind) const;

    // --- Saving ----------------------------------------------------------------------------------
    void setFollowUp(FollowUp followUp) { m_followUp = std::move(followUp); }
    // With what the form was filled with, so that the repository writes only what changed since.
    WarrantyItemFormInput makeInput(const QList<VestaloomSchemaV5::ItemTag*>& availableTags) const;
    // Refused, with errorMessage set and every input kept, when a date lies outside the years an
    // archive can write (DateRange).
    bool save(VestaloomSchemaV5::WarrantyItem* item, const QList<VestaloomSchemaV5::ItemTag*>& availableTags);
    // Why the form's dates cannot be kept: the purchase date and the warranties it derives (the
    // legal one a new item gets included), then each draft; nothing when all can.
    std::optional<QString> dateProblem(bool isNew) const;

    // --- Imports (see ItemFormImport.cpp) -------------------------------------------------------
    // The scanner the recognition uses; the process-wide one unless a test sets another.
    void setReceiptScanner(ReceiptScanning* scanner) { m_scanner = scanner; }
    // Reads the file off this thread, then starts the recognition; the future finishes once the
    // recognition has started (or the read failed), not when it ends.
    QFuture<void> importReceipt(const QString& filePath, const QList<VestaloomSchemaV5::Vendor*>& vendors,
        const QList<VestaloomSchemaV5::EquipmentCategory*>& categories,
        const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers);
    // The file importer's result: a path, or the importer's error text.
    void attachDocument(const std::optional<QString>& filePath, const QString& importerError = QString());
    // The running recognition, cancelled when another receipt is chosen or the editor closes.
    QFuture<void> tacheOCR() const { return m_tacheOCR; }
    void cancelRecognition();

signals:
    void changed(ItemFormViewModel::Field field);
    void purchaseDateChanged(const QDateTime& previous);
    void durationChanged(qint64 previous);

private:
    template <class T> void assign(T& member, const T& value, Field field);
    void notify(Field field) { emit changed(field); }
    void startRecognition(const QList<VestaloomSchemaV5::Vendor*>& vendors,
        const QList<VestaloomSchemaV5::EquipmentCategory*>& categories,
        const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers);
    void applyRecognition(const ReceiptRecognition& result, const QList<VestaloomSchemaV5::Vendor*>& vendors,
        const QList<VestaloomSchemaV5::EquipmentCategory*>& categories,
        const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers);

    std::function<QDateTime()> m_now;
    std::shared_ptr<WarrantyItemRepository> m_repository;
    QString m_title;
    VestaloomSchemaV5::EquipmentCategory* m_category = nullptr;
    VestaloomSchemaV5::Brand* m_brand = nullptr;
    QSet<QUuid> m_selectedTagIDs;
    VestaloomSchemaV5::Manufacturer* m_manufacturer = nullptr;
    QList<VestaloomSchemaV5::SharedWarrantyExtension*> m_contratsEnAttente;
    QString m_modelNumber;
    QString m_serialNumber;
    QDateTime m_purchaseDate;
    qint64 m_duration = 24;
    std::optional<double> m_price;
    QString m_currency;
    VestaloomSchemaV5::Vendor* m_vendor = nullptr;
    VestaloomSchemaV5::Buyer* m_buyer = nullptr;
    QString m_notes;
    std::optional<QByteArray> m_receiptData;
    size_t m_receiptIdentity = 0;
    std::optional<QString> m_receiptExtension;
    QString m_ocrText;
    QList<WarrantyDraft> m_warrantyDrafts;
    std::optional<Repairability> m_repairability;
    std::optional<double> m_replacementValue;
    LifecycleStatus m_lifecycle = LifecycleStatus::active;
    std::optional<QDateTime> m_lifecycleDate;
    std::optional<double> m_resalePrice;
    std::optional<qint64> m_legalWarrantyMonths;
    std::optional<QUuid> m_warrantyDocumentTargetID;
    bool m_isScanning = false;
    std::optional<Avancement> m_avancementOCR;
    std::optional<QString> m_errorMessage;
    QFuture<void> m_tacheOCR;
    std::shared_ptr<bool> m_tacheCancelled;
    size_t m_empreinteInitiale = 0;

    QSet<QUuid> m_loadedWarrantyIDs;
    // What the form held once filled from the item, or last saved; none for a new item.
    std::shared_ptr<const WarrantyItemFormInput> m_filled;
    FollowUp m_followUp;
    ReceiptScanning* m_scanner = nullptr;
};
