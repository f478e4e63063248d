/*
 * Builds the value that tells the generic reference table how to fetch, search, sort, draw and
 * word itself for one kind of record. A builder ties its spec to a record class with frameOf,
 * shapes columns with the column helpers, gives each one its cell, then copies them into the spec;
 * referenceTableSpec picks the builder for a kind. The lambdas keep no record: they are handed a
 * base reference and cast it, so the fetch, search and columns of one spec must all name the same
 * class. Columns are known by their position, which the initial orders rely on.
 */
#include "reference/ReferenceTableSpecs.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "format/Formatting.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "reference/BuyerDefault.h"
#include "reference/ReferenceCells.h"
#include "reference/ReferenceIdentifiers.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FormHelpers.h"
#include "store/VestaloomDisplayFormatting.h"

#include <algorithm>

namespace
{
using Browsed = MainWindowState::Browsed;
using Kind = ScreenFactories::ReferenceKind;
using Sort = ReferenceColumn::Sort;
using namespace ReferenceCells;

// The cast is not checked at run time, so the caller must know that the record is a T. That holds
// here because a spec's lambdas receive the records its own fetch returned, and both are written
// for the same class.
template <class T> const T& as(const PersistentModel& record)
{
    return static_cast<const T&>(record);
}

// Fills the members that follow from the record class alone. The builder sets the rest itself, and
// its later lambdas must use the same T as this call.
template <class T> void frameOf(ReferenceTableSpec& spec)
{
    spec.entity = &T::descriptor();
    spec.fetch = [](ModelContext& context) {
        const QList<T*> records = context.fetch<T>();
        // A list of T pointers does not convert to a list of base pointers, so the range
        // constructor converts them one by one. The fetch order is kept, which matters because it
        // settles the last ties of a sort.
        return QList<PersistentModel*>(records.begin(), records.end());
    };
    spec.id = [](const PersistentModel& r) { return as<T>(r).id(); };
}

// A column sorted by a text property.
template <class T> ReferenceColumn textColumn(const char* header, QString (T::*property)() const)
{
    // The cell is left unset, as what a column shows may differ from what it sorts on; the builder
    // must assign one. The member pointer is captured by value, so the lambda outlives this call.
    ReferenceColumn column;
    column.header = appText(header);
    column.sort = Sort::text;
    column.sortText = [property](const PersistentModel& r) { return (as<T>(r).*property)(); };
    return column;
}

// Sorts on milliseconds since the epoch, so an earlier date has a smaller key: midnight UTC on 2
// January 1970 gives 86400000. A double holds whole numbers exactly up to 2^53, far beyond the
// milliseconds of any ordinary date. The cell is left for the builder to set.
template <class T> ReferenceColumn dateColumn(const char* header, QDateTime (T::*property)() const)
{
    ReferenceColumn column;
    column.header = appText(header);
    column.sort = Sort::number;
    column.sortNumber
        = [property](const PersistentModel& r) { return double((as<T>(r).*property)().toMSecsSinceEpoch()); };
    column.minimumWidth = 120;
    column.idealWidth = 190;
    return column;
}

// The sort stays none, so a click on this header leaves the order alone. A fixed width of 0 means
// the column is not fixed.
ReferenceColumn plainColumn(const char* header, int fixedWidth = 0)
{
    ReferenceColumn column;
    column.header = appText(header);
    column.fixedWidth = fixedWidth;
    return column;
}

// "Appareils": every linked item.
template <class T> ReferenceColumn countColumn(QList<WarrantyItem*> (T::*items)() const)
{
    ReferenceColumn column = plainColumn("Appareils", 90);
    // The list is asked for each time the cell is, so the number follows the relation at the next
    // redraw with nothing stored in the spec. The role goes along because the helper answers for
    // roles other than the text too.
    column.cell = [items](const PersistentModel& r, int role, const AppServices&) {
        return count((as<T>(r).*items)().size(), role);
    };
    return column;
}

// Wraps one property as the whole list of searched texts, so the table's other columns are shown
// but never searched. T is given explicitly by the callers.
template <class T> QStringList nameOf(const PersistentModel& r, QString (T::*property)() const)
{
    return { (as<T>(r).*property)() };
}
} // namespace

ReferenceTableSpec brandTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<Brand>(spec);
    spec.storageKey = QStringLiteral("brands");
    spec.title = appText("Marques");
    spec.subtitle = appText("Marques et fabricants");
    spec.browsed = Browsed::brand;
    spec.kind = Kind::brand;
    spec.searchTexts = [](const PersistentModel& r) { return nameOf<Brand>(r, &Brand::name); };
    ReferenceColumn name = textColumn<Brand>("Nom", &Brand::name);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return label(as<Brand>(r).name(), QStringLiteral("building.2.crop.circle"), role);
    };
    ReferenceColumn site = plainColumn("Site web");
    site.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return optionalText(as<Brand>(r).websiteURL(), role);
    };
    // The columns are copied here, so each cell must be assigned before this line; a later change
    // to the local variable would not reach the table.
    spec.columns = { name, countColumn<Brand>(&Brand::items), site };
    // The 0 is a position in the list above, here the name, ascending. Putting another column
    // first means changing this number too.
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer cette marque ?");
    spec.deleteMessage = appText("Les appareils associés sont conservés, mais leur marque devient vide.");
    return spec;
}

ReferenceTableSpec tagTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<ItemTag>(spec);
    spec.storageKey = QStringLiteral("tags");
    spec.title = appText("Tags");
    spec.subtitle = appText("Étiquettes libres");
    spec.browsed = Browsed::tag;
    spec.kind = Kind::tag;
    spec.searchTexts = [](const PersistentModel& r) { return nameOf<ItemTag>(r, &ItemTag::name); };
    ReferenceColumn name = textColumn<ItemTag>("Nom", &ItemTag::name);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const ItemTag& tag = as<ItemTag>(r);
        // The two parts of the cell come from different helpers: the decoration role gets a swatch
        // in the tag's colour, and every other role is passed to the text helper with the name.
        return role == Qt::DecorationRole ? swatch(colorFromHex(tag.colorHex()), role) : plainText(tag.name(), role);
    };
    spec.columns = { name, countColumn<ItemTag>(&ItemTag::items) };
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer ce tag ?");
    spec.deleteMessage = appText("Les appareils restent dans la base.");
    return spec;
}

ReferenceTableSpec buyerTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<Buyer>(spec);
    spec.storageKey = QStringLiteral("buyers");
    spec.title = appText("Acheteurs");
    spec.subtitle = appText("Identités d’achat");
    spec.browsed = Browsed::buyer;
    spec.kind = Kind::buyer;
    // Searches the same name the cell shows, not just the last name the column sorts on.
    spec.searchTexts = [](const PersistentModel& r) { return QStringList { as<Buyer>(r).displayName() }; };
    // Shows both names, sorts by the last name alone.
    ReferenceColumn name = textColumn<Buyer>("Nom", &Buyer::lastName);
    name.cell = [](const PersistentModel& r, int role, const AppServices& services) {
        const Buyer& buyer = as<Buyer>(r);
        // Worked out each time the cell is asked for, so the icon follows the setting at the next
        // redraw. The null test comes first because the next call dereferences the defaults;
        // without them no buyer is marked.
        const bool isDefault = services.defaults && BuyerDefault::isDefault(*services.defaults, buyer.id());
        return label(buyer.displayName(),
            isDefault ? QStringLiteral("person.crop.circle.badge.checkmark") : QStringLiteral("person.crop.circle"),
            role);
    };
    ReferenceColumn address = plainColumn("Adresse");
    address.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return optionalText(as<Buyer>(r).address(), role);
    };
    spec.columns = { name, countColumn<Buyer>(&Buyer::items), address };
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer cet acheteur ?");
    spec.deleteMessage = appText("Les appareils associés sont conservés, mais leur acheteur devient vide.");
    return spec;
}

// The first detail that is present wins: contact name, then email, then phone. With no contact
// name and no email the phone is shown, and with none of the three the text is empty. Presence
// alone is tested, so a contact name that is set but empty still hides the others.
QString vendorContactText(const PersistentModel& record)
{
    const Vendor& vendor = as<Vendor>(record);
    if (const auto contact = vendor.contactName())
        return *contact;
    if (const auto email = vendor.email())
        return *email;
    return vendor.phone().value_or(QString());
}

ReferenceTableSpec vendorTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<Vendor>(spec);
    spec.storageKey = QStringLiteral("vendors");
    spec.title = appText("Vendeurs");
    spec.subtitle = appText("Magasins et enseignes");
    spec.browsed = Browsed::vendor;
    spec.kind = Kind::vendor;
    spec.searchTexts = [](const PersistentModel& r) { return nameOf<Vendor>(r, &Vendor::companyName); };
    ReferenceColumn name = textColumn<Vendor>("Nom", &Vendor::companyName);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return label(as<Vendor>(r).companyName(), QStringLiteral("storefront"), role);
    };
    ReferenceColumn contact = plainColumn("Contact");
    contact.cell
        = [](const PersistentModel& r, int role, const AppServices&) { return plainText(vendorContactText(r), role); };
    spec.columns = { name, countColumn<Vendor>(&Vendor::items), contact };
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer ce vendeur ?");
    spec.deleteMessage = appText("Les appareils associés sont conservés, mais leur vendeur devient vide.");
    return spec;
}

ReferenceTableSpec manufacturerTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<Manufacturer>(spec);
    spec.storageKey = QStringLiteral("manufacturers");
    spec.title = appText("Fabricants & SAV");
    spec.subtitle = appText("Marques et assistance");
    spec.browsed = Browsed::manufacturer;
    spec.kind = Kind::manufacturer;
    spec.searchTexts = [](const PersistentModel& r) { return nameOf<Manufacturer>(r, &Manufacturer::name); };
    ReferenceColumn name = textColumn<Manufacturer>("Nom", &Manufacturer::name);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const Manufacturer& maker = as<Manufacturer>(r);
        // Answered before the label helper, which is not given the identifier. The name is part of
        // the identifier, so renaming a manufacturer changes it, and two with the same name share
        // one.
        if (role == ReferenceRoles::identifier)
            return QVariant(ReferenceIds::manufacturerRow + maker.name());
        return label(maker.name(), QStringLiteral("building.2"), role);
    };
    ReferenceColumn value = plainColumn("Valeur couverte", 130);
    value.cell = [](const PersistentModel& r, int role, const AppServices& services) {
        if (role == Qt::FontRole)
            return QVariant(DSFont::numericCaption());
        // The font was answered above and needs no services. Beyond this point only the display
        // role has a value, and without the defaults the currency is unknown, so the cell stays
        // blank rather than showing an amount without its unit.
        if (role != Qt::DisplayRole || !services.defaults)
            return QVariant();
        // Read for each display rather than kept in the spec, so a change of the remembered
        // currency shows at the next redraw.
        const QString code = VestaloomDisplayFormatting::rememberedParkCurrency(*services.defaults, QLocale());
        return QVariant(Formatting::currency(as<Manufacturer>(r).coveredValue(), code));
    };
    ReferenceColumn phone = plainColumn("Téléphone SAV");
    phone.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return optionalText(as<Manufacturer>(r).supportPhone(), role);
    };
    spec.columns = { name, countColumn<Manufacturer>(&Manufacturer::items), value, phone };
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer ce fabricant ?");
    spec.deleteMessage = appText("Les équipements associés sont conservés, mais leur fabricant devient vide.");
    return spec;
}

ReferenceTableSpec categoryTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<EquipmentCategory>(spec);
    spec.storageKey = QStringLiteral("categories-management");
    spec.title = appText("Catégories");
    spec.subtitle = appText("Familles d’équipements");
    spec.browsed = Browsed::category;
    spec.kind = Kind::category;
    spec.searchTexts = [](const PersistentModel& r) { return nameOf<EquipmentCategory>(r, &EquipmentCategory::name); };
    ReferenceColumn name = textColumn<EquipmentCategory>("Nom", &EquipmentCategory::name);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const EquipmentCategory& category = as<EquipmentCategory>(r);
        return label(category.name(), category.symbol(), role, colorFromHex(category.colorHex()));
    };
    // Only the active devices count here.
    ReferenceColumn devices = plainColumn("Appareils", 90);
    devices.cell = [](const PersistentModel& r, int role, const AppServices&) {
        // Kept in a local so that begin() and end() below belong to one and the same list. With
        // five linked items of which two are not active, the cell counts 3, where countColumn
        // would give 5.
        const QList<WarrantyItem*> items = as<EquipmentCategory>(r).items();
        return count(
            std::count_if(items.begin(), items.end(), [](const WarrantyItem* i) { return i->isActive(); }), role);
    };
    ReferenceColumn lifetime = plainColumn("Durée de vie attendue");
    lifetime.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const auto months = as<EquipmentCategory>(r).expectedLifespanMonths();
        if (role == Qt::FontRole)
            return QVariant(DSFont::figureSmall());
        // A category with no expected lifespan gets a blank cell, not a zero.
        if (role != Qt::DisplayRole || !months)
            return QVariant();
        // Shown in whole years, the division dropping the odd months: 60 months read as 5 and 30
        // as 2.
        return QVariant(appText("%lld an(s)", { QString::number(*months / 12) }));
    };
    spec.columns = { name, devices, lifetime };
    spec.initialOrder = { { 0, true } };
    spec.deleteTitle = appText("Supprimer cette catégorie ?");
    spec.deleteMessage = appText("Les appareils associés sont conservés, mais leur catégorie devient vide.");
    return spec;
}

ReferenceTableSpec deviceWarrantyTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<DeviceWarranty>(spec);
    spec.storageKey = QStringLiteral("warranties");
    spec.title = appText("Garanties");
    spec.subtitle = appText("Une garantie par appareil");
    spec.browsed = Browsed::warranty;
    spec.kind = Kind::deviceWarranty;
    // The item's title is searched but belongs to another record. Naming that kind here makes the
    // model refold its texts when an item changes; without it the search would go on matching the
    // old title.
    spec.searchedRelation = &WarrantyItem::descriptor();
    spec.searchTexts = [](const PersistentModel& r) {
        const DeviceWarranty& warranty = as<DeviceWarranty>(r);
        const WarrantyItem* item = warranty.item();
        // A warranty without an item gives an empty text here, so the replacement wording its cell
        // shows is not something the search can find.
        return QStringList { item ? item->title() : QString(), warranty.providerName() };
    };
    ReferenceColumn device = plainColumn("Appareil");
    device.minimumWidth = 180;
    device.idealWidth = 240;
    device.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const DeviceWarranty& warranty = as<DeviceWarranty>(r);
        const WarrantyItem* item = warranty.item();
        return label(item ? item->title() : appText("Appareil inconnu"), symbol(warranty.kind()), role);
    };
    // Sorts on the stored raw value while the cell shows the localized name, so rows of one type
    // stay together but the types need not follow the alphabetical order of the names on screen.
    ReferenceColumn type = textColumn<DeviceWarranty>("Type", &DeviceWarranty::kindRawValue);
    type.minimumWidth = 160;
    type.idealWidth = 170;
    type.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return plainText(localizedName(as<DeviceWarranty>(r).kind()), role);
    };
    ReferenceColumn provider = textColumn<DeviceWarranty>("Organisme", &DeviceWarranty::providerName);
    provider.minimumWidth = 120;
    provider.cell = [](const PersistentModel& r, int role, const AppServices&) {
        return plainText(as<DeviceWarranty>(r).providerName(), role);
    };
    ReferenceColumn end = dateColumn<DeviceWarranty>("Fin", &DeviceWarranty::endDate);
    end.cell = [](const PersistentModel& r, int role, const AppServices& services) {
        return endDateCell(as<DeviceWarranty>(r).endDate(), dsInkSecondary(), role, services);
    };
    spec.columns = { device, type, provider, end };
    // Position 3 is the end date, so the warranties that end first come first; equal dates keep
    // the fetch order. Adding a column before it means changing this number.
    spec.initialOrder = { { 3, true } };
    spec.deleteTitle = appText("Supprimer cette garantie ?");
    spec.deleteMessage = appText("L’appareil est conservé ; seule la garantie disparaît.");
    return spec;
}

ReferenceTableSpec sharedContractTableSpec()
{
    ReferenceTableSpec spec;
    frameOf<SharedWarrantyExtension>(spec);
    spec.storageKey = QStringLiteral("warranty-extensions");
    spec.title = appText("Contrats de garantie");
    spec.subtitle = appText("Couvertures mutualisées");
    spec.browsed = Browsed::sharedExtension;
    spec.kind = Kind::sharedContract;
    spec.searchTexts = [](const PersistentModel& r) {
        return nameOf<SharedWarrantyExtension>(r, &SharedWarrantyExtension::contractName);
    };
    ReferenceColumn name
        = textColumn<SharedWarrantyExtension>("Nom du contrat", &SharedWarrantyExtension::contractName);
    name.cell = [](const PersistentModel& r, int role, const AppServices&) {
        // The identifier is the same for every contract, unlike the manufacturers' rows, which add
        // the name.
        if (role == ReferenceRoles::identifier)
            return QVariant(ReferenceIds::sharedExtensionRow);
        return label(as<SharedWarrantyExtension>(r).contractName(), QStringLiteral("doc.text"), role);
    };
    ReferenceColumn provider = textColumn<SharedWarrantyExtension>("Organisme", &SharedWarrantyExtension::providerName);
    provider.cell = [](const PersistentModel& r, int role, const AppServices&) {
        const QString name = as<SharedWarrantyExtension>(r).providerName();
        // The replacement wording is for display only. The column still sorts on the empty name,
        // so these contracts group together as empty texts and not under the first letter of the
        // wording.
        return plainText(name.isEmpty() ? appText("Organisme à préciser") : name, role);
    };
    ReferenceColumn end = dateColumn<SharedWarrantyExtension>("Fin", &SharedWarrantyExtension::endDate);
    end.cell = [](const PersistentModel& r, int role, const AppServices& services) {
        return endDateCell(as<SharedWarrantyExtension>(r).endDate(), dsStatusExpired(), role, services);
    };
    spec.columns
        = { name, provider, countColumn<SharedWarrantyExtension>(&SharedWarrantyExtension::coveredItems), end };
    // Position 3 is again the end date, earliest first, and depends on the order of the columns
    // just above.
    spec.initialOrder = { { 3, true } };
    spec.deleteTitle = appText("Supprimer ce contrat de garantie ?");
    spec.deleteMessage
        = appText("Les appareils couverts sont conservés ; ils perdent simplement le lien vers ce contrat.");
    return spec;
}

// Builds a fresh spec at each call and returns it by value, so the caller may keep or change its
// copy without touching another table's.
ReferenceTableSpec referenceTableSpec(ScreenFactories::ReferenceKind kind)
{
    // There is no default case, which lets compilers warn when a new kind is added without a
    // builder.
    switch (kind) {
    case Kind::brand:
        return brandTableSpec();
    case Kind::tag:
        return tagTableSpec();
    case Kind::buyer:
        return buyerTableSpec();
    case Kind::vendor:
        return vendorTableSpec();
    case Kind::manufacturer:
        return manufacturerTableSpec();
    case Kind::category:
        return categoryTableSpec();
    case Kind::deviceWarranty:
        return deviceWarrantyTableSpec();
    case Kind::sharedContract:
        return sharedContractTableSpec();
    }
    // Reached only by a value that matches no case above; it gives the function a result on every
    // path.
    return brandTableSpec();
}
