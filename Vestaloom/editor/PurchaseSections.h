// The item editor's first two sections: "Achat" (when, how much, from whom) and "Équipement" (what it is).
#pragma once

#include "calendar/Calendar.h"
#include "design/DSFormSection.h"
#include "editor/ItemFormViewModel.h"
#include "shell/ScreenFactories.h"

class DSAmountField;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct ItemEditorRecords;

// Each control edits one property of the form; refresh() draws the property back after a change
// made elsewhere (a receipt's suggestions, a quick creation), refreshRecords() after the lists
// changed. The "Créer…" buttons only ask: the editor opens the sheets.
class PurchaseSection : public DSFormSection
{
    Q_OBJECT
public:
    PurchaseSection(ItemFormViewModel& form, const ItemEditorRecords& records, const Calendar& calendar, bool canCreate,
        QWidget* parent = nullptr);

    void refresh(ItemFormViewModel::Field field);
    void refreshRecords();

signals:
    void createRequested(ScreenFactories::ReferenceKind kind);

private:
    ItemFormViewModel& m_form;
    const ItemEditorRecords& m_records;
    Calendar m_calendar;
    QDateEdit* m_purchaseDate;
    QSpinBox* m_duration;
    DSAmountField* m_price;
    DSAmountField* m_replacementValue;
    QComboBox* m_currency;
    QComboBox* m_vendor;
    QComboBox* m_buyer;
};

class EquipmentSection : public DSFormSection
{
    Q_OBJECT
public:
    EquipmentSection(ItemFormViewModel& form, const ItemEditorRecords& records, QWidget* parent = nullptr);

    void refresh(ItemFormViewModel::Field field);
    void refreshRecords();
    QLineEdit* titleField() const { return m_title; }

signals:
    void scanSerialRequested();

private:
    ItemFormViewModel& m_form;
    const ItemEditorRecords& m_records;
    QLineEdit* m_title;
    QComboBox* m_category;
    QComboBox* m_brand;
    QLineEdit* m_modelNumber;
    QLineEdit* m_serialNumber;
    QComboBox* m_repairability;
};
