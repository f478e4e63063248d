// ItemDetailModel: what the item detail page shows of one item, its page state and its two writes.
#pragma once

#include "analytics/WarrantyActionSuggestion.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

struct ChangeNotice;
class QWidget;
struct AppServices;
namespace VestaloomSchemaV5
{
class DeviceWarranty;
class SharedWarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Made by the page for one item id; reads the item through the main context at every call, so
// every text follows the record. itemChanged() is sent (once per turn of the event loop) after a
// store change that may touch the item or the records it shows; itemRemoved() once it is gone.
// onlyRetitled() says whether the changes it announces renamed the item and did nothing else.
//
// Page state: the editor shown in place, the receipt preview, the previewed warranty document,
// the shared contract shown, the last export error; each setter signals only on a real change.
// Writes: the expiry warning toggles (saved at once, then the reminders and the widget follow)
// and the dossier export (a save panel and an atomic write).
class ItemDetailModel : public QObject
{
    Q_OBJECT
public:
    enum class Section {
        header,
        coverage,
        actions,
        information,
        manufacturer,
        vendor,
        buyer,
        warranties,
        contracts,
        notifications,
        documents,
        notes,
    };
    struct Row {
        QString key; // names the row's value on screen
        QString label; // looked up
        QString value; // shown verbatim
    };
    struct Toggle {
        qint64 days;
        QString label;
        bool on;
    };

    ItemDetailModel(AppServices& services, const QUuid& itemId, QObject* parent = nullptr);

    QUuid itemId() const { return m_itemId; }
    // Null once the item is deleted.
    VestaloomSchemaV5::WarrantyItem* item() const;
    QDateTime now() const;
    const Calendar& calendar() const;

    // --- Page state ---------------------------------------------------------------------
    bool showingEditor() const { return m_showingEditor; }
    void setShowingEditor(bool showing);
    bool showingDocument() const { return m_showingDocument; }
    void setShowingDocument(bool showing);
    std::optional<QUuid> selectedWarrantyDocument() const { return m_selectedWarrantyDocument; }
    void setSelectedWarrantyDocument(const std::optional<QUuid>& id);
    std::optional<QUuid> selectedSharedExtension() const { return m_selectedSharedExtension; }
    void setSelectedSharedExtension(const std::optional<QUuid>& id);
    std::optional<QString> exportError() const { return m_exportError; }
    void setExportError(const std::optional<QString>& message);

    // --- What the page shows --------------------------------------------------------------
    QList<WarrantyActionSuggestion> suggestions() const;
    // The sections shown, in page order.
    QList<Section> sections() const;
    static QList<Section> sections(
        const VestaloomSchemaV5::WarrantyItem& item, const QList<WarrantyActionSuggestion>& suggestions);
    // The brand name and, when there is one, " · " and the model number; an empty brand is dropped.
    QString headerSubtitle() const;

    QList<Row> coverageRows() const;
    // "Expirée depuis 3 jours", "0 jours", "45 jours".
    static QString timeRemaining(qint64 days);
    // The vendor record's e-mail when it has one (no link when it is no plain address, and the
    // phone is then not tried), else its phone; none without a vendor record.
    static std::optional<QUrl> vendorContactURL(const VestaloomSchemaV5::WarrantyItem& item);
    QString claimShareText() const;
    QList<Row> informationRows() const;

    // Earliest end first; equal ends keep the stored order.
    static QList<VestaloomSchemaV5::DeviceWarranty*> sortedWarranties(const VestaloomSchemaV5::WarrantyItem& item);
    static QList<VestaloomSchemaV5::SharedWarrantyExtension*> sortedContracts(
        const VestaloomSchemaV5::WarrantyItem& item);
    // The warranty row's texts: kind and provider, period, contract number, state, bell label.
    struct WarrantyTexts {
        QString title;
        QString period;
        std::optional<QString> contract;
        QString state;
        bool expired;
        std::optional<QString> bell;
    };
    WarrantyTexts warrantyTexts(const VestaloomSchemaV5::DeviceWarranty& warranty) const;
    QString contractSubtitle(const VestaloomSchemaV5::SharedWarrantyExtension& contract) const;
    // "Couvre aussi : …" with the other covered items' titles in plain code-point order; none
    // unless the contract covers at least two items.
    static std::optional<QString> coversAlso(
        const VestaloomSchemaV5::SharedWarrantyExtension& contract, const QUuid& itemId);

    QString notificationsExplanation() const;
    QList<Toggle> toggles() const;
    // The list after pressing the toggle of `days`: its first occurrence removed, or appended.
    static QList<qint64> toggled(QList<qint64> leadDays, qint64 days);
    // Stores and saves the toggled list; a failed save goes to the failed-save reporter (which
    // rolls back). After a successful save the reminders and the widget snapshot follow on the
    // next turn of the event loop. True when saved.
    bool toggleAlertLead(qint64 days, QWidget* dialogParent);

    QString documentTitle() const;
    // "N caractères extraits par OCR" (user-perceived characters) while recognised text exists.
    std::optional<QString> recognisedTextCount() const;

    // Renders the dossier at now() and writes it where the save panel says, atomically; a
    // dossier that cannot be made or a failed write sets exportError(); a cancelled panel does
    // nothing.
    void exportDossier(QWidget* dialogParent);

    // While itemChanged() is sent: whether the item's title is all that changed.
    bool onlyRetitled() const { return m_announcingTitleOnly; }
    // The change noted and not yet announced, which is then not announced: for a page that shows
    // it at once (the editor closing after its save). None while a write of the page is under way.
    enum class PendingChange { nothing, title, more };
    PendingChange takePendingChange();

signals:
    void itemChanged();
    void itemRemoved();
    void showingEditorChanged(bool showing);
    void showingDocumentChanged(bool showing);
    void selectedWarrantyDocumentChanged(const std::optional<QUuid>& id);
    void selectedSharedExtensionChanged(const std::optional<QUuid>& id);
    void exportErrorChanged(const std::optional<QString>& message);

private:
    class WriteScope
    {
    public:
        explicit WriteScope(ItemDetailModel& model);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;

    private:
        ItemDetailModel& m_model;
    };

    void onStoreChanged(const ChangeNotice& notice);
    void announceChange();

    AppServices& m_services;
    QUuid m_itemId;
    mutable VestaloomSchemaV5::WarrantyItem* m_item = nullptr;
    bool m_removed = false;
    bool m_changePending = false;
    bool m_pendingTitleOnly = true; // every change noted since the last announcement renamed the item alone
    bool m_announcingTitleOnly = false;
    int m_writing = 0;
    bool m_showingEditor = false;
    bool m_showingDocument = false;
    std::optional<QUuid> m_selectedWarrantyDocument;
    std::optional<QUuid> m_selectedSharedExtension;
    std::optional<QString> m_exportError;
};
