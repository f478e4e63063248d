// The item editor's sections "Cycle de vie", "Fabricant & SAV", "Tags" and "Notes".
#pragma once

#include "calendar/Calendar.h"
#include "design/DSFormSection.h"
#include "editor/ItemFormViewModel.h"
#include "shell/ScreenFactories.h"

#include <functional>

class DSAmountField;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class FlowLayout;
struct ItemEditorRecords;

// The exit date and the resale price appear with the states that have them; values entered stay
// in the form when the state changes back.
class LifecycleSection : public DSFormSection
{
    Q_OBJECT
public:
    LifecycleSection(
        ItemFormViewModel& form, const Calendar& calendar, std::function<QDateTime()> now, QWidget* parent = nullptr);

    void refresh(ItemFormViewModel::Field field);

private:
    ItemFormViewModel& m_form;
    Calendar m_calendar;
    std::function<QDateTime()> m_now;
    QFormLayout* m_rows;
    QComboBox* m_state;
    QDateEdit* m_exitDate;
    DSAmountField* m_resalePrice;
};

class MakerSection : public DSFormSection
{
    Q_OBJECT
public:
    MakerSection(ItemFormViewModel& form, const ItemEditorRecords& records, bool canCreate, QWidget* parent = nullptr);

    void refresh(ItemFormViewModel::Field field);
    void refreshRecords();

signals:
    void createRequested(ScreenFactories::ReferenceKind kind);

private:
    ItemFormViewModel& m_form;
    const ItemEditorRecords& m_records;
    QComboBox* m_manufacturer;
};

// One chip per tag, by identifier: pressing one adds its id to the chosen set or takes it out.
class TagsSection : public DSFormSection
{
    Q_OBJECT
public:
    TagsSection(ItemFormViewModel& form, const ItemEditorRecords& records, bool canCreate, QWidget* parent = nullptr);

    void refreshRecords();

signals:
    void createRequested(ScreenFactories::ReferenceKind kind);

private:
    ItemFormViewModel& m_form;
    const ItemEditorRecords& m_records;
    QWidget* m_chips;
    FlowLayout* m_flow;
    QLabel* m_none;
};

class NotesSection : public DSFormSection
{
    Q_OBJECT
public:
    NotesSection(ItemFormViewModel& form, QWidget* parent = nullptr);

    void refresh();

private:
    ItemFormViewModel& m_form;
    QPlainTextEdit* m_notes;
};
