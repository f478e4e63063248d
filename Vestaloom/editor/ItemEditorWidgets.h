// Small pieces the item editor's sections share: labels, pickers of records, day editing, form bands.
#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QList>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <functional>

class Calendar;
class DSFormSection;
class QLabel;
class QWidget;

namespace ItemEditorWidgets
{

// A label that never reads its text as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent);
// A caption in the secondary colour (hints, notes under a row).
QLabel* secondaryCaption(const QString& text, QWidget* parent);
// A note in the callout font and the secondary colour (the warranties' legal texts).
QLabel* secondaryCallout(const QString& text, QWidget* parent);

// Gives a picker's choice the symbol as its image, drawn in the picker's text colour and drawn
// again whenever the picker's palette changes (light ↔ dark), as button symbols are.
void setChoiceSymbol(QComboBox* box, int index, const QString& symbol);

// The pickers, steppers and date fields under `root` leave the wheel to the scrolling form unless
// they hold the keyboard focus: scrolling past them never changes what they hold. Call again after
// adding controls (repeated calls keep one guard per control).
void guardWheel(QWidget* root);

// A section of the form with its header, holding one band whose rows are laid out by the
// returned form layout (rows can then be shown and hidden without leaving dividers behind).
QFormLayout* formBand(DSFormSection* section);

// The instant of `day` at the time of day `current` has, in the calendar; `current` when the
// calendar has no such instant.
QDateTime withDay(const QDateTime& current, const QDate& day, const Calendar& calendar);

// A picker followed, when `create` is given, by a "Créer…" button named `createIdentifier` that
// calls it, on one row.
QWidget* pickerWithCreate(QComboBox* picker, const char* createIdentifier, const std::function<void()>& create);

// A picker of records may hold thousands of choices: its width comes from the form, never from
// measuring every choice.
void sizeRecordPicker(QComboBox* box);

// Fills a picker with a first choice for none and one choice per record, then selects `selected`
// (the none choice when it is absent or not listed). Signals are held back meanwhile.
template <class T>
void fillPicker(
    QComboBox* box, const QString& none, const QList<T*>& records, const std::function<QString(T*)>& text, T* selected)
{
    const QSignalBlocker block(box);
    sizeRecordPicker(box);
    QStringList texts;
    texts.reserve(records.size() + 1);
    texts.append(none);
    for (T* record : records)
        texts.append(text(record));
    // Held as plain texts: a model of one item object per choice would cost as much again to make
    // with each editor, and to destroy with it.
    auto* model = qobject_cast<QStringListModel*>(box->model());
    if (!model) {
        model = new QStringListModel(box);
        box->setModel(model);
    }
    model->setStringList(texts);
    box->setCurrentIndex(selected ? int(records.indexOf(selected)) + 1 : 0);
}

// Selects `selected` in a picker filled by fillPicker, without signalling.
template <class T> void selectInPicker(QComboBox* box, const QList<T*>& records, T* selected)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(selected ? int(records.indexOf(selected)) + 1 : 0);
}

// The record a picker's index names; nullptr for the none choice.
template <class T> T* pickedRecord(const QList<T*>& records, int index)
{
    return index > 0 && index <= records.size() ? records[index - 1] : nullptr;
}

} // namespace ItemEditorWidgets
