/*
 * Builds the purchase and equipment parts of an item's form and keeps their widgets in step with
 * an ItemFormViewModel. Data goes both ways: a user's edit reaches the form's setters through the
 * connected signals, and refresh() brings one field's value back to its widget with signals
 * blocked, so that showing a value does not count as an edit. Pickers work by position in the
 * lists of ItemEditorRecords, so refreshRecords() has to run after a list changes and before its
 * rows are used again. Each constructor fills the widgets first and connects them last, so the
 * first filling writes nothing to the form.
 */
#include "editor/PurchaseSections.h"

#include "design/DSSymbol.h"
#include "editor/ItemEditorRecords.h"
#include "editor/ItemEditorTexts.h"
#include "editor/ItemEditorWidgets.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/Vendor.h"
#include "shell/AmountField.h"
#include "shell/ItemEditorIdentifiers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace ItemEditorWidgets;
using Field = ItemFormViewModel::Field;

namespace
{
// The field is made without a parent; trailing() gives it one when it is put in its row.
QLineEdit* optionalText(const char* identifier)
{
    auto* field = new QLineEdit;
    field->setObjectName(QLatin1String(identifier));
    field->setPlaceholderText(QStringLiteral("Facultatif"));
    field->setFixedWidth(160);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// Starts with no amount (std::nullopt); the form's value arrives with the constructor's first
// refresh().
DSAmountField* amount(const QString& label, const char* identifier)
{
    auto* field = new DSAmountField(label, std::nullopt);
    field->setObjectName(QLatin1String(identifier));
    field->setFixedWidth(96);
    field->setAlignment(Qt::AlignRight);
    return field;
}

// The stretch takes the spare width, which pushes a fixed-width field to the right edge of its
// row. The row becomes the field's parent, and has none itself until addRow() takes it. The
// template parameter hides the file's Field alias here: it is a widget type, not a form field.
template <class Field> QWidget* trailing(Field* field)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    field->setParent(row);
    layout->addWidget(field);
    return row;
}
} // namespace

// The widgets are made without parents in the initialiser list and are owned through the layout
// once added as rows.
PurchaseSection::PurchaseSection(ItemFormViewModel& form, const ItemEditorRecords& records, const Calendar& calendar,
    bool canCreate, QWidget* parent)
    : DSFormSection(QStringLiteral("Achat"), parent)
    , m_form(form)
    , m_records(records)
    , m_calendar(calendar)
    , m_purchaseDate(new QDateEdit)
    , m_duration(new QSpinBox)
    , m_price(amount(QStringLiteral("Prix"), ItemEditorIdentifiers::price))
    , m_replacementValue(amount(QStringLiteral("Valeur de remplacement"), ItemEditorIdentifiers::replacementValue))
    , m_currency(new QComboBox)
    , m_vendor(new QComboBox)
    , m_buyer(new QComboBox)
{
    QFormLayout* rows = formBand(this);
    m_purchaseDate->setObjectName(QLatin1String(ItemEditorIdentifiers::purchaseDate));
    m_purchaseDate->setCalendarPopup(true);
    rows->addRow(QString::fromUtf8("Date d’achat"), m_purchaseDate);
    m_duration->setObjectName(QLatin1String(ItemEditorIdentifiers::duration));
    // Has to come before the first refresh(Field::Duration): a QSpinBox starts with the range 0 to
    // 99, so a duration of 120 months would be cut to 99 on display.
    m_duration->setRange(1, 1200);
    m_duration->setPrefix(QStringLiteral("Durée de garantie : "));
    m_duration->setSuffix(QStringLiteral(" mois"));
    rows->addRow(m_duration);
    rows->addRow(QStringLiteral("Prix"), trailing(m_price));
    rows->addRow(QStringLiteral("Valeur de remplacement"), trailing(m_replacementValue));
    m_currency->setObjectName(QLatin1String(ItemEditorIdentifiers::currency));
    rows->addRow(QStringLiteral("Devise"), m_currency);

    // Gives the picker's create action, or an empty function when creating is not allowed. The
    // kind is captured by value because the action is called long after this lambda has returned.
    const auto create = [this, canCreate](ScreenFactories::ReferenceKind kind) {
        return canCreate ? std::function<void()>([this, kind] { emit createRequested(kind); }) : nullptr;
    };
    m_vendor->setObjectName(QLatin1String(ItemEditorIdentifiers::vendor));
    rows->addRow(QStringLiteral("Vendeur"),
        pickerWithCreate(
            m_vendor, ItemEditorIdentifiers::createVendor, create(ScreenFactories::ReferenceKind::vendor)));
    m_buyer->setObjectName(QLatin1String(ItemEditorIdentifiers::buyer));
    rows->addRow(QStringLiteral("Acheteur"),
        pickerWithCreate(m_buyer, ItemEditorIdentifiers::createBuyer, create(ScreenFactories::ReferenceKind::buyer)));

    refreshRecords();
    // Vendor and Buyer are not in the list because refreshRecords() has just selected them from
    // the form.
    for (Field f : { Field::PurchaseDate, Field::Duration, Field::Price, Field::ReplacementValue, Field::Currency })
        refresh(f);

    // The widget gives only a day, so the form's present instant and the calendar go in with it to
    // make the new purchase date.
    connect(m_purchaseDate, &QDateEdit::dateChanged, this,
        [this](const QDate& day) { m_form.setPurchaseDate(withDay(m_form.purchaseDate(), day, m_calendar)); });
    connect(m_duration, &QSpinBox::valueChanged, this, [this](int months) { m_form.setDuration(months); });
    connect(m_price, &DSAmountField::valueChanged, &m_form, &ItemFormViewModel::setPrice);
    connect(m_replacementValue, &DSAmountField::valueChanged, &m_form, &ItemFormViewModel::setReplacementValue);
    // The text is empty when no row is selected, for instance at index -1; that is not a choice of
    // currency, so the form keeps the one it has.
    connect(m_currency, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (!code.isEmpty())
            m_form.setCurrency(code);
    });
    connect(m_vendor, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setVendor(pickedRecord(m_records.vendors, index)); });
    connect(m_buyer, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setBuyer(pickedRecord(m_records.buyers, index)); });
}

// The selection is taken from the form and not from the row selected before, since a record's row
// can move when the list changes.
void PurchaseSection::refreshRecords()
{
    fillPicker<Vendor>(
        m_vendor, QStringLiteral("Aucun"), m_records.vendors, [](Vendor* v) { return v->companyName(); },
        m_form.vendor());
    fillPicker<Buyer>(
        m_buyer, QStringLiteral("Aucun"), m_records.buyers, [](Buyer* b) { return b->displayName(); }, m_form.buyer());
}

// Shows the form's value for one field. Vendor and Buyer only move the selection among the rows
// already there, so a record just added needs refreshRecords() first. A field this section does
// not show falls to the default and changes nothing.
void PurchaseSection::refresh(Field field)
{
    switch (field) {
    case Field::PurchaseDate: {
        // Unblocked, setDate() would emit dateChanged for a new day and send the form's own date
        // back through withDay(). The day shown is worked out with the same calendar that the
        // handler uses, so both directions agree on it.
        const QSignalBlocker block(m_purchaseDate);
        m_purchaseDate->setDate(m_calendar.date(m_form.purchaseDate()));
        break;
    }
    case Field::Duration: {
        const QSignalBlocker block(m_duration);
        m_duration->setValue(int(m_form.duration()));
        break;
    }
    case Field::Price:
        // An amount the field already holds is not set again, so a refresh that follows the user's
        // own typing leaves the field alone.
        if (m_price->value() != m_form.price()) {
            const QSignalBlocker block(m_price);
            m_price->setValue(m_form.price());
        }
        break;
    case Field::ReplacementValue:
        if (m_replacementValue->value() != m_form.replacementValue()) {
            const QSignalBlocker block(m_replacementValue);
            m_replacementValue->setValue(m_form.replacementValue());
        }
        break;
    case Field::Currency: {
        // Refilling moves the selection: clear() empties it and the first code added to an empty
        // combo box becomes current. Unblocked, that code would be written to the form before the
        // form's currency is looked up below.
        const QSignalBlocker block(m_currency);
        m_currency->clear();
        m_currency->addItems(ItemEditorTexts::currencyChoices(m_form.currency()));
        // An empty currency is no choice: the picker shows none rather than the first code.
        m_currency->setCurrentIndex(m_currency->findText(m_form.currency()));
        break;
    }
    case Field::Vendor:
        selectInPicker(m_vendor, m_records.vendors, m_form.vendor());
        break;
    case Field::Buyer:
        selectInPicker(m_buyer, m_records.buyers, m_form.buyer());
        break;
    default:
        break;
    }
}

EquipmentSection::EquipmentSection(ItemFormViewModel& form, const ItemEditorRecords& records, QWidget* parent)
    : DSFormSection(QString::fromUtf8("Équipement"), parent)
    , m_form(form)
    , m_records(records)
    , m_title(new QLineEdit)
    , m_category(new QComboBox)
    , m_brand(new QComboBox)
    , m_modelNumber(optionalText(ItemEditorIdentifiers::modelNumber))
    , m_serialNumber(optionalText(ItemEditorIdentifiers::serialNumber))
    , m_repairability(new QComboBox)
{
    QFormLayout* rows = formBand(this);
    m_title->setObjectName(QLatin1String(ItemEditorIdentifiers::title));
    m_title->setAccessibleName(QStringLiteral("Nom du matériel"));
    m_title->setPlaceholderText(QStringLiteral("Requis"));
    rows->addRow(QStringLiteral("Nom du matériel"), m_title);
    m_category->setObjectName(QLatin1String(ItemEditorIdentifiers::category));
    rows->addRow(QString::fromUtf8("Catégorie"), m_category);
    m_brand->setObjectName(QLatin1String(ItemEditorIdentifiers::brand));
    rows->addRow(QStringLiteral("Marque"), m_brand);
    rows->addRow(QString::fromUtf8("N° de modèle"), trailing(m_modelNumber));
    rows->addRow(QString::fromUtf8("N° de série"), trailing(m_serialNumber));
    auto* scan = new QPushButton(QString::fromUtf8("Lire un numéro depuis une image…"));
    DSSymbol::setButtonSymbol(scan, QStringLiteral("barcode.viewfinder"));
    scan->setObjectName(QLatin1String(ItemEditorIdentifiers::scanSerial));
    scan->setAccessibleName(scan->text());
    rows->addRow(scan);
    m_repairability->setObjectName(QLatin1String(ItemEditorIdentifiers::repairability));
    // Row 0 stands for no value and carries no data; the rows after it carry their Repairability
    // as an int, which is what the handler and refresh() go by, so the order of these rows is
    // free.
    m_repairability->addItem(QStringLiteral("Inconnue"));
    const QList<std::pair<Repairability, const char*>> repairabilities { { Repairability::notRepairable,
                                                                             "xmark.circle" },
        { Repairability::easy, "wrench" }, { Repairability::complex, "wrench.and.screwdriver" } };
    for (const auto& [value, symbol] : repairabilities) {
        m_repairability->addItem(localizedName(value), int(value));
        setChoiceSymbol(m_repairability, m_repairability->count() - 1, QLatin1String(symbol));
    }
    rows->addRow(QString::fromUtf8("Réparabilité"), m_repairability);

    refreshRecords();
    // Category and Brand are left out because refreshRecords() has already selected them.
    for (Field f : { Field::Title, Field::ModelNumber, Field::SerialNumber, Field::Repairability })
        refresh(f);

    // textEdited is emitted for the user's typing only, not for setText(), so a refreshed text
    // does not come back to the form.
    connect(m_title, &QLineEdit::textEdited, &m_form, &ItemFormViewModel::setTitle);
    connect(m_modelNumber, &QLineEdit::textEdited, &m_form, &ItemFormViewModel::setModelNumber);
    connect(m_serialNumber, &QLineEdit::textEdited, &m_form, &ItemFormViewModel::setSerialNumber);
    // The section only passes the request on; a number that is read comes back by way of the form
    // and refresh().
    connect(scan, &QPushButton::clicked, this, &EquipmentSection::scanSerialRequested);
    connect(m_category, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setCategory(pickedRecord(m_records.categories, index)); });
    connect(m_brand, &QComboBox::currentIndexChanged, this,
        [this](int index) { m_form.setBrand(pickedRecord(m_records.brands, index)); });
    connect(m_repairability, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Both row 0 and -1, no selection, give the form no value; the cast is reached only for
        // rows that carry one.
        m_form.setRepairability(index > 0
                ? std::optional<Repairability>(Repairability(m_repairability->itemData(index).toInt()))
                : std::nullopt);
    });
}

// The categories are filled in by hand because each row takes a symbol as well as a name.
void EquipmentSection::refreshRecords()
{
    {
        // Without the block, clear() and the first addItem() would change the index, and the
        // connected handler could replace the form's category before it is read for the selection
        // below.
        const QSignalBlocker block(m_category);
        m_category->clear();
        m_category->addItem(QString::fromUtf8("Non classé"));
        for (EquipmentCategory* category : m_records.categories) {
            m_category->addItem(category->name());
            setChoiceSymbol(m_category, m_category->count() - 1, category->symbol());
        }
        // Row 0 is the unclassified choice, so records are shifted by one: the category at
        // position 1 is at row 3 - 1 = 2. One that is no longer in the list has indexOf() -1,
        // which gives row 0; the form itself is not changed by this.
        m_category->setCurrentIndex(m_form.category() ? int(m_records.categories.indexOf(m_form.category())) + 1 : 0);
    }
    fillPicker<Brand>(
        m_brand, QStringLiteral("Aucune"), m_records.brands, [](Brand* b) { return b->name(); }, m_form.brand());
}

void EquipmentSection::refresh(Field field)
{
    // Setting a text, even the same one, moves the cursor to the end, which would disturb someone
    // typing in the middle of a word; hence the comparison first.
    const auto text = [](QLineEdit* edit, const QString& value) {
        if (edit->text() != value) {
            const QSignalBlocker block(edit);
            edit->setText(value);
        }
    };
    switch (field) {
    case Field::Title:
        text(m_title, m_form.title());
        break;
    case Field::ModelNumber:
        text(m_modelNumber, m_form.modelNumber());
        break;
    case Field::SerialNumber:
        text(m_serialNumber, m_form.serialNumber());
        break;
    case Field::Category:
        selectInPicker(m_category, m_records.categories, m_form.category());
        break;
    case Field::Brand:
        selectInPicker(m_brand, m_records.brands, m_form.brand());
        break;
    case Field::Repairability: {
        const QSignalBlocker block(m_repairability);
        const auto value = m_form.repairability();
        // The row is found by its data and not computed from the enum's value; a form without a
        // value shows row 0.
        m_repairability->setCurrentIndex(value ? m_repairability->findData(int(*value)) : 0);
        break;
    }
    default:
        break;
    }
}
