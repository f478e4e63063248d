// ItemEditorView: the item editor (new item or an existing one) over its form model.
#pragma once

#include "editor/ItemFormViewModel.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabBar;
class QVBoxLayout;
class DSAmountField;
struct AppServices;

// Draws the form model and forwards input to it; every rule lives in the model. Reports its
// unsaved input to the application's registry (quit confirmation) and through
// unsavedInputChanged (the window's selection guard). Files dropped on it become the receipt.
class ItemEditorView : public QWidget
{
    Q_OBJECT
public:
    ItemEditorView(
        AppServices& services, std::optional<QUuid> itemId, std::function<void()> onClose, QWidget* parent = nullptr);
    ~ItemEditorView() override;

    ItemFormViewModel& form() { return *m_form; }
    bool hasUnsavedInput() const { return m_form->hasUnsavedChanges(); }
    void save();
    void cancel();
    // Starts the receipt import of a file, as a drop or the file panel does.
    void importReceipt(const QString& filePath);

signals:
    void unsavedInputChanged(bool unsaved);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void refreshLists();
    void refreshFields();
    void refreshWarranties();
    void refreshReceipt();
    void updateDirty();
    void close();
    VestaloomSchemaV5::WarrantyItem* item() const;

    AppServices& m_services;
    std::optional<QUuid> m_itemId;
    std::function<void()> m_onClose;
    std::unique_ptr<ItemFormViewModel> m_form;
    bool m_lastDirty = false;
    WarrantyKind m_warrantyTab = WarrantyKind::manufacturer;

    QList<VestaloomSchemaV5::EquipmentCategory*> m_categories;
    QList<VestaloomSchemaV5::Brand*> m_brands;
    QList<VestaloomSchemaV5::Vendor*> m_vendors;
    QList<VestaloomSchemaV5::Buyer*> m_buyers;
    QList<VestaloomSchemaV5::Manufacturer*> m_manufacturers;
    QList<VestaloomSchemaV5::ItemTag*> m_tags;

    QLineEdit* m_title = nullptr;
    QDateEdit* m_purchaseDate = nullptr;
    QSpinBox* m_duration = nullptr;
    DSAmountField* m_price = nullptr;
    QComboBox* m_currency = nullptr;
    QComboBox* m_vendor = nullptr;
    QComboBox* m_buyer = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_brand = nullptr;
    QComboBox* m_manufacturer = nullptr;
    QLineEdit* m_modelNumber = nullptr;
    QLineEdit* m_serialNumber = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QTabBar* m_warrantyTabs = nullptr;
    QVBoxLayout* m_warrantyRows = nullptr;
    QLabel* m_warrantySummary = nullptr;
    QLabel* m_receiptProgress = nullptr;
    QProgressBar* m_receiptBar = nullptr;
    QLabel* m_receiptAttached = nullptr;
    QPlainTextEdit* m_ocrText = nullptr;
    QPushButton* m_save = nullptr;
};
