/*
 * Builds the form sheets that create or edit one brand, tag, buyer, vendor or manufacturer. Each
 * constructor looks the record up in services.context to choose the title and fill the fields,
 * then ties a check lambda to the required text so that setMissingRequired follows what is typed.
 * Each write looks the record up again in the context it is given, inserts a new one when there is
 * none, copies the fields over it and returns its id. Only the id is kept between the two steps,
 * not the record's pointer.
 */
#include "reference/SimpleReferenceEditors.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSText.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "reference/ColorField.h"
#include "reference/ReferenceEditorIds.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceRecords.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"
#include "text/TrimmedOrNil.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{
// Takes the looked-up record rather than the id, so an id whose record is not found gets the title
// of a new record, just as its fields start empty. It is called while the base class is being
// built, before the sheet has any member to rely on; that is why the constructors look the record
// up a second time.
template <class T> QString editTitle(const T* record, const char* edit, const char* create)
{
    return appText(record ? edit : create);
}

// QPlainTextEdit has no text() as QLineEdit does; this gives the multi-line fields an equally
// short reading for write.
QString textOf(const QPlainTextEdit* area)
{
    return area->toPlainText();
}
} // namespace

// --- Brand -----------------------------------------------------------------------------------

BrandEditor::BrandEditor(AppServices& services, std::optional<QUuid> brand, QWidget* parent)
    : ReferenceEditorSheet(services,
        editTitle(recordById<Brand>(services.context, brand), "Modifier la marque", "Nouvelle marque"), parent)
    , m_brand(brand)
{
    // Null for a new brand, so each use of it below needs its empty alternative.
    const Brand* stored = recordById<Brand>(services.context, brand);
    m_name = textField(EditorFieldIds::name, stored ? stored->name() : QString(), appText("Requis"));
    m_website = textField(EditorFieldIds::website, stored ? stored->websiteURL().value_or(QString()) : QString());
    QFormLayout* form = addSection();
    form->addRow(appText("Nom"), m_name);
    form->addRow(appText("Site web"), m_website);
    body()->addStretch();
    // Used twice, for each change of the name and once by hand. A name of blanks only counts as
    // missing, since write would trim it to nothing.
    const auto check = [this] { setMissingRequired(trimmedText(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, check);
    // The field was filled before the connection was made, so no signal told its first text.
    // Without this call a new sheet would not be marked as missing its name until something was
    // typed.
    check();
    setSheetSize({ 420, 260 }, { 480, 300 });
}

QUuid BrandEditor::write(ModelContext& context)
{
    const QString name = trimmedText(m_name->text());
    // Looked up in the context given here, which need not be the one the constructor read from; a
    // pointer kept from there could belong to another context or to a record deleted since.
    Brand* brand = recordById<Brand>(&context, m_brand);
    // Covers both a new brand and one that has gone since the sheet opened. The inserted record
    // gets a fresh id, so the id returned can differ from m_brand.
    if (!brand)
        brand = context.insert(std::make_unique<Brand>(QUuid::createUuid(), name, std::nullopt, services().now()));
    // The setters run for new and stored brands alike. The web site of a new brand is set only
    // here, as it was inserted without one.
    brand->setName(name);
    brand->setWebsiteURL(trimmedOrNil(m_website->text()));
    return brand->id();
}

// --- Tag -------------------------------------------------------------------------------------

TagEditor::TagEditor(AppServices& services, std::optional<QUuid> tag, QWidget* parent)
    : ReferenceEditorSheet(
        services, editTitle(recordById<ItemTag>(services.context, tag), "Modifier le tag", "Nouveau tag"), parent)
    , m_tag(tag)
{
    const ItemTag* stored = recordById<ItemTag>(services.context, tag);
    m_name = textField(EditorFieldIds::name, stored ? stored->name() : QString(), appText("Requis"));
    // The starting colour of a new tag must stay the same text as the one write inserts with.
    m_color = new ColorField(colorFromHex(stored ? stored->colorHex() : QStringLiteral("#6C5CE7")), this);
    m_color->setObjectName(EditorFieldIds::color);
    m_color->setAccessibleName(appText("Couleur"));
    QFormLayout* form = addSection();
    form->addRow(appText("Nom"), m_name);
    form->addRow(appText("Couleur"), m_color);
    body()->addStretch();
    // Only the name can block the sheet: the colour field starts with a colour, stored or default,
    // and is not checked.
    const auto check = [this] { setMissingRequired(trimmedText(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 420, 260 }, { 480, 300 });
}

QUuid TagEditor::write(ModelContext& context)
{
    const QString name = trimmedText(m_name->text());
    ItemTag* tag = recordById<ItemTag>(&context, m_tag);
    // The default colour given here is only a starting value; setColorHex replaces it just below
    // with the colour of the field.
    if (!tag)
        tag = context.insert(
            std::make_unique<ItemTag>(QUuid::createUuid(), name, QStringLiteral("#6C5CE7"), services().now()));
    tag->setName(name);
    tag->setColorHex(hexText(m_color->color()));
    return tag->id();
}

// --- Buyer -----------------------------------------------------------------------------------

BuyerEditor::BuyerEditor(AppServices& services, std::optional<QUuid> buyer, QWidget* parent)
    : ReferenceEditorSheet(services,
        editTitle(recordById<Buyer>(services.context, buyer), "Modifier l’acheteur", "Nouvel acheteur"), parent)
    , m_buyer(buyer)
{
    // The sheet carries its own hint label instead, shown while both names are blank.
    setSaveHelp(false);
    const Buyer* stored = recordById<Buyer>(services.context, buyer);
    m_first = textField(EditorFieldIds::firstName, stored ? stored->firstName() : QString());
    m_last = textField(EditorFieldIds::lastName, stored ? stored->lastName() : QString());
    m_address = textArea(EditorFieldIds::address, stored ? stored->address().value_or(QString()) : QString(), 3);
    // Lets the address grow to about six lines, with 12 pixels to spare for the frame and margins:
    // a line spacing of 16 gives 16 * 6 + 12 = 108 pixels. Following the font's metrics keeps the
    // count of lines when the font changes.
    m_address->setMaximumHeight(m_address->fontMetrics().lineSpacing() * 6 + 12);
    m_hint = new QLabel(appText("Saisissez au moins un prénom ou un nom de famille pour enregistrer."), this);
    m_hint->setObjectName(ReferenceIds::editorMissing);
    // QLabel otherwise guesses from the content whether the text is rich text.
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    QFormLayout* form = addSection();
    form->addRow(appText("Prénom"), m_first);
    form->addRow(appText("Nom de famille"), m_last);
    form->addRow(appText("Adresse"), m_address);
    // A row made of one widget spans both the label and the field columns.
    form->addRow(m_hint);
    body()->addStretch();
    // Missing only when both names are blank: a blank first name with the last name "Martin" can
    // be saved. The hint and the required state come from the same value, so they can't disagree.
    const auto check = [this] {
        const bool missing = trimmedText(m_first->text()).isEmpty() && trimmedText(m_last->text()).isEmpty();
        m_hint->setVisible(missing);
        setMissingRequired(missing);
    };
    // Either field can make the sheet valid or not, so both must run the check.
    connect(m_first, &QLineEdit::textChanged, this, check);
    connect(m_last, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 440, 300 }, { 500, 330 });
}

QUuid BuyerEditor::write(ModelContext& context)
{
    const QString first = trimmedText(m_first->text());
    const QString last = trimmedText(m_last->text());
    Buyer* buyer = recordById<Buyer>(&context, m_buyer);
    // The address is left out here and set below, in the same way as for a stored buyer.
    if (!buyer)
        buyer
            = context.insert(std::make_unique<Buyer>(QUuid::createUuid(), first, last, std::nullopt, services().now()));
    buyer->setFirstName(first);
    buyer->setLastName(last);
    buyer->setAddress(trimmedOrNil(textOf(m_address)));
    return buyer->id();
}

// --- Vendor ----------------------------------------------------------------------------------

VendorEditor::VendorEditor(AppServices& services, std::optional<QUuid> vendor, QWidget* parent)
    : ReferenceEditorSheet(services,
        editTitle(recordById<Vendor>(services.context, vendor), "Modifier le vendeur", "Nouveau vendeur"), parent)
    , m_vendor(vendor)
{
    const Vendor* stored = recordById<Vendor>(services.context, vendor);
    // Reads one optional text through a pointer to its getter, giving an empty text both when
    // there is no record and when the record has no value. The company name is not optional, so
    // its getter doesn't fit this type and is read apart.
    const auto value = [stored](std::optional<QString> (Vendor::*property)() const) {
        return stored ? (stored->*property)().value_or(QString()) : QString();
    };
    m_company = textField(EditorFieldIds::name, stored ? stored->companyName() : QString(), appText("Requis"));
    m_address = textArea(EditorFieldIds::address, value(&Vendor::address), 2);
    // About four lines here: a line spacing of 16 gives 16 * 4 + 12 = 76 pixels.
    m_address->setMaximumHeight(m_address->fontMetrics().lineSpacing() * 4 + 12);
    m_contact = textField(EditorFieldIds::contactName, value(&Vendor::contactName));
    m_phone = textField(EditorFieldIds::phone, value(&Vendor::phone));
    m_email = textField(EditorFieldIds::email, value(&Vendor::email));
    m_notes = textArea(EditorFieldIds::notes, value(&Vendor::notes), 4);
    m_notes->setMinimumHeight(90);
    QFormLayout* company = addSection(appText("Entreprise"));
    company->addRow(appText("Nom de l’entreprise"), m_company);
    company->addRow(appText("Adresse"), m_address);
    QFormLayout* contact = addSection(appText("Contact"));
    contact->addRow(appText("Nom du contact"), m_contact);
    contact->addRow(appText("Téléphone"), m_phone);
    contact->addRow(appText("E-mail"), m_email);
    QFormLayout* notes = addSection(appText("Commentaires"));
    notes->addRow(m_notes);
    const auto check = [this] { setMissingRequired(trimmedText(m_company->text()).isEmpty()); };
    connect(m_company, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 460, 420 }, { 540, 500 });
}

QUuid VendorEditor::write(ModelContext& context)
{
    const QString company = trimmedText(m_company->text());
    Vendor* vendor = recordById<Vendor>(&context, m_vendor);
    // The absent values stand for the optional texts, which the setters below fill for both cases;
    // a field added to the vendor needs its setter there, or edits to it would be lost.
    if (!vendor)
        vendor = context.insert(std::make_unique<Vendor>(QUuid::createUuid(), company, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, services().now()));
    vendor->setCompanyName(company);
    vendor->setAddress(trimmedOrNil(textOf(m_address)));
    vendor->setContactName(trimmedOrNil(m_contact->text()));
    vendor->setPhone(trimmedOrNil(m_phone->text()));
    vendor->setEmail(trimmedOrNil(m_email->text()));
    vendor->setNotes(trimmedOrNil(textOf(m_notes)));
    return vendor->id();
}

// --- Manufacturer ----------------------------------------------------------------------------

ManufacturerEditor::ManufacturerEditor(AppServices& services, std::optional<QUuid> manufacturer, QWidget* parent)
    : ReferenceEditorSheet(services,
        editTitle(
            recordById<Manufacturer>(services.context, manufacturer), "Modifier le fabricant", "Nouveau fabricant"),
        parent)
    , m_manufacturer(manufacturer)
{
    const Manufacturer* stored = recordById<Manufacturer>(services.context, manufacturer);
    // Same reading as in the vendor sheet: no record and no value both show as an empty field.
    const auto value = [stored](std::optional<QString> (Manufacturer::*property)() const) {
        return stored ? (stored->*property)().value_or(QString()) : QString();
    };
    m_name = textField(EditorFieldIds::name, stored ? stored->name() : QString(), appText("Requis"));
    m_website = textField(EditorFieldIds::website, value(&Manufacturer::websiteURL));
    m_phone = textField(EditorFieldIds::phone, value(&Manufacturer::supportPhone));
    m_notes = textArea(EditorFieldIds::notes, value(&Manufacturer::notes), 6);
    m_notes->setMinimumHeight(140);
    QFormLayout* maker = addSection(appText("Fabricant"));
    maker->addRow(appText("Nom"), m_name);
    maker->addRow(appText("Site web / support"), m_website);
    maker->addRow(appText("Téléphone SAV"), m_phone);
    QFormLayout* notes = addSection(appText("Notes et procédures SAV"));
    notes->addRow(m_notes);
    // Trims only to decide whether there is a name; the trimmed text is not what gets stored.
    const auto check = [this] { setMissingRequired(trimmedBlanks(m_name->text()).isEmpty()); };
    connect(m_name, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 460, 380 }, { 520, 430 });
}

QUuid ManufacturerEditor::write(ModelContext& context)
{
    // The name is stored as typed; only the optional texts are trimmed.
    const QString name = m_name->text();
    // A name typed as "  Acme " passes the check and reaches the record with its blanks.
    Manufacturer* maker = recordById<Manufacturer>(&context, m_manufacturer);
    // Unlike the other records here, a manufacturer is made without the time from
    // services().now().
    if (!maker)
        maker = context.insert(
            std::make_unique<Manufacturer>(QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt));
    maker->setName(name);
    maker->setWebsiteURL(trimmedOrNil(m_website->text()));
    maker->setSupportPhone(trimmedOrNil(m_phone->text()));
    maker->setNotes(trimmedOrNil(textOf(m_notes)));
    // For a new record this is the only way the caller learns the id made above.
    return maker->id();
}
