// ItemEditorView: the item editor (a new item or a stored one) over its form model.
#pragma once

#include "editor/ItemEditorRecords.h"
#include "editor/ItemFormViewModel.h"
#include "shell/ScreenFactories.h"

#include <QFuture>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class EquipmentSection;
class FocusedValues;
class LifecycleSection;
class MakerSection;
class NotesSection;
class PurchaseSection;
class QPushButton;
class ReceiptSection;
class SharedContractsSection;
class TagsSection;
class WarrantySection;
struct AppServices;
struct ChangeNotice;

// Lays out the sections, which draw the form model and forward input to it; every rule lives in
// the model. The editor holds what the sections only ask for: the file panels, the confirmations,
// the alerts, the quick-creation and contract sheets (the reference editors of ScreenFactories;
// without them no "Créer…" button is offered), and the serial number read from a photograph.
//
// It publishes its save action for the menu bar (ItemDocumentActions, only while the form can be
// saved) while shown, and reports its unsaved input to the application's registry (quit
// confirmation) and through unsavedInputChanged (the window's selection guard). Return saves and,
// as its own window, Escape cancels; files dropped on it, its text fields included, become the receipt.
class ItemEditorView : public QWidget
{
    Q_OBJECT
public:
    ItemEditorView(
        AppServices& services, std::optional<QUuid> itemId, std::function<void()> onClose, QWidget* parent = nullptr);
    ~ItemEditorView() override;

    ItemFormViewModel& form() { return *m_form; }
    bool hasUnsavedInput() const { return m_form->hasUnsavedChanges(); }
    WarrantySection* warrantySection() const { return m_warranties; }

    void save();
    void cancel();
    // The receipt section's choice of a file, and a warranty draft's.
    void chooseReceipt();
    void chooseWarrantyDocument(const QUuid& draftId);
    // Starts the receipt import of a file, as a drop or the file panel does.
    void importReceipt(const QString& filePath);
    // Fills the serial number with the first one read in the image and says so in the
    // "Numéro de série" alert. The future finishes once the alert was shown.
    QFuture<void> readSerialNumber(const QByteArray& imageData);

    QSize sizeHint() const override;

signals:
    void unsavedInputChanged(bool unsaved);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void onFormChanged(ItemFormViewModel::Field field);
    void onStoreChanged(const ChangeNotice& notice);
    void updateDirty();
    void publishActions();
    void close();
    void scanSerial();
    void showError();
    void confirmDeletion(const QUuid& draftId);
    void confirmDetach(const QUuid& contractId);
    void openContract(std::optional<QUuid> contractId);
    void quickCreate(ScreenFactories::ReferenceKind kind);
    void select(ScreenFactories::ReferenceKind kind, const QUuid& id);
    VestaloomSchemaV5::WarrantyItem* item() const;

    AppServices& m_services;
    std::optional<QUuid> m_itemId;
    VestaloomSchemaV5::WarrantyItem* m_item = nullptr;
    std::function<void()> m_onClose;
    std::unique_ptr<ItemFormViewModel> m_form;
    ItemEditorRecords m_records;
    bool m_lastDirty = false;
    bool m_focusedOnce = false;
    QPointer<FocusedValues> m_publishedTo; // the window's registry while the save action is published

    PurchaseSection* m_purchase = nullptr;
    EquipmentSection* m_equipment = nullptr;
    LifecycleSection* m_lifecycle = nullptr;
    MakerSection* m_maker = nullptr;
    WarrantySection* m_warranties = nullptr;
    SharedContractsSection* m_contracts = nullptr;
    ReceiptSection* m_receipt = nullptr;
    TagsSection* m_tags = nullptr;
    NotesSection* m_notes = nullptr;
    QPushButton* m_save = nullptr;
};
