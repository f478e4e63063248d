// The table of the intents' commands and how each reads its options.
#include "shortcuts/ShortcutCommands.h"

#include "shortcuts/BrandIntents.h"
#include "shortcuts/DeviceIntents.h"
#include "shortcuts/EntityJson.h"
#include "shortcuts/EntityQueries.h"
#include "shortcuts/EntityResolution.h"
#include "shortcuts/ManufacturerIntents.h"
#include "shortcuts/VendorIntents.h"
#include "shortcuts/WarrantyQueryIntents.h"

#include <QJsonObject>

namespace
{
using IntentText::text;
using Args = CommandLineArguments;

// For each kind, the sentence for no match comes first and the heading for several matches second.
// The order counts, as swapped texts would still compile. They are stored as keys, with no text()
// lookup here.
const EntityWords brandWords { "Aucune marque ne correspond à « %@ ».", "Plusieurs marques correspondent à « %@ » :" };
const EntityWords manufacturerWords { "Aucun fabricant ne correspond à « %@ ».",
    "Plusieurs fabricants correspondent à « %@ » :" };
const EntityWords vendorWords { "Aucun vendeur ne correspond à « %@ ».",
    "Plusieurs vendeurs correspondent à « %@ » :" };
const EntityWords deviceWords { "Aucun appareil ne correspond à « %@ ».",
    "Plusieurs appareils correspondent à « %@ » :" };

// An option that takes free text. The name is used as it stands, since the handlers look it up by
// that exact spelling, while the value's word and the title go through text().
CommandOption textOption(const char* name, const char* title)
{
    return { QString::fromUtf8(name), text("texte"), text(title) };
}

// As textOption(), for a value that is more than free text, such as a date, a number or a record,
// with its own word for the value.
CommandOption option(const char* name, const char* valueName, const char* title)
{
    return { QString::fromUtf8(name), text(valueName), text(title) };
}

// A date ("2026-03-15", local midnight) or a date and time ("2026-03-15T14:30", local unless an
// offset is given).
std::optional<QDateTime> dateOption(const Args& args, const QString& name)
{
    const std::optional<QString> word = args.value(name);
    if (!word)
        return std::nullopt;
    // Blanks around the value are ignored for parsing only; the error below quotes the word as it
    // was typed.
    const QString trimmed = word->trimmed();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    // The length test keeps a time from being lost: the ISO date parser can accept the day at the
    // front of a longer text. "2026-03-15" has 10 characters and is taken as a day, while
    // "2026-03-15T14:30" has 16 and goes on to the parser below.
    if (day.isValid() && trimmed.size() == 10) {
        if (const std::optional<QDateTime> midnight = Calendar::current().makeDate(day.year(), day.month(), day.day()))
            return midnight;
    }
    // Also reached by a plain day for which the calendar gave no midnight. Anything that is no ISO
    // date, such as "15/03/2026", is invalid here and ends in the usage error.
    const QDateTime instant = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!instant.isValid())
        throw UsageError(IntentText::format("Date illisible pour --%@ : %@ (attendu : AAAA-MM-JJ).", { name, *word }));
    return instant;
}

// An absent option gives no value, while a given one must be a whole decimal number: "24" and " 24
// " give 24, but "", "12 mois" and a number too large for 64 bits raise the usage error. Only the
// form is tested, so 0 and -3 reach the intent.
std::optional<qint64> integerOption(const Args& args, const QString& name)
{
    const std::optional<QString> word = args.value(name);
    if (!word)
        return std::nullopt;
    bool ok = false;
    const qint64 value = word->trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError(IntentText::format("Nombre entier attendu pour --%@ : %@", { name, *word }));
    return value;
}

// Tells an option that was not given, which yields nothing and runs no query, from one that was,
// whose word is handed to resolveEntity() with the sentences of its kind.
template <class Entity, class Query>
std::optional<Entity> entityOption(
    ReferenceIntentStore& store, const Args& args, const QString& name, EntityWords words)
{
    const std::optional<QString> word = args.value(name);
    if (!word)
        return std::nullopt;
    return resolveEntity<Entity>(Query(store), *word, words);
}

// The entities named by the further arguments and by each --<name>.
template <class Entity, class Query>
QList<Entity> entityList(ReferenceIntentStore& store, const Args& args, const QString& name, EntityWords words)
{
    QList<Entity> entities;
    // The values of the named option come first, then the further arguments, each group in its own
    // order: with --brand C and the arguments A and B, the list is C, A, B. A word given twice is
    // resolved and listed twice. All words are resolved before the caller performs its intent, so
    // an exception on the last one leaves the store as it was.
    for (const QString& word : args.options.value(name) + args.positional)
        entities.append(resolveEntity<Entity>(Query(store), word, words));
    return entities;
}

// An absent option and an empty one look the same afterwards. Nothing is refused here: the empty
// text goes on to the intent.
QString requiredText(const Args& args, const QString& name)
{
    return args.value(name).value_or(QString());
}

// The manufacturer's texts besides its name, shared by its creation and its update.
template <class Intent> void readManufacturerFields(Intent& intent, const Args& args)
{
    // These stay optional, so the intent can tell an option left out from one given. The names
    // must match those declared in the command table, or the value is never found.
    intent.website = args.value(QStringLiteral("website"));
    intent.supportPhone = args.value(QStringLiteral("support-phone"));
    intent.notes = args.value(QStringLiteral("notes"));
}

// The vendor's texts, shared by its creation and its update.
template <class Intent> void readVendorFields(Intent& intent, const Args& args)
{
    // The company name is the only text here that turns from absent into empty; the others remain
    // without a value. Both vendor commands therefore need no separate reading of the name.
    intent.companyName = requiredText(args, QStringLiteral("company-name"));
    intent.address = args.value(QStringLiteral("address"));
    intent.contactName = args.value(QStringLiteral("contact-name"));
    intent.phone = args.value(QStringLiteral("phone"));
    intent.email = args.value(QStringLiteral("email"));
    intent.notes = args.value(QStringLiteral("notes"));
}

// Also serves the lists: Entity is then a QList, and toJson() is called with the whole list. The
// JSON holds the value alone, without the dialogue.
template <class Entity> CommandOutcome answer(const IntentResult<Entity>& result)
{
    return { result.dialog, EntityJson::toJson(result.value) };
}

// For an intent that yields no value, such as a deletion: the JSON then carries the sentence
// itself under "dialog".
CommandOutcome answer(const IntentDialog& dialog)
{
    return { dialog, QJsonObject { { QStringLiteral("dialog"), dialog.text } } };
}

// Each entry gives, in order, the command's name, the intent's name, the title, the options, the
// title of the further arguments and the handler. Only the delete commands fill the fifth place,
// and only their handlers read the further arguments, through entityList(). The handlers capture
// nothing and build a new intent on each call, so no value carries over from one run to the next.
QList<ShortcutCommand> makeCommands()
{
    using S = ReferenceIntentStore;
    using C = ModelContainer*;
    QList<ShortcutCommand> commands;

    // The handlers all have the same parameters, though the intents differ in what they perform
    // on: this one takes the container, most others the store. The unused parameter is left
    // unnamed.
    commands.append(
        { QStringLiteral("warranty-summary"), QStringLiteral("WarrantySummaryIntent"), WarrantySummaryIntent::title(),
            {}, {}, [](S&, C shared, const Args&) { return answer(WarrantySummaryIntent().perform(shared)); } });
    commands.append(
        { QStringLiteral("find-warranty"), QStringLiteral("FindWarrantyIntent"), FindWarrantyIntent::title(),
            { textOption("search-term", "Appareil ou marque") }, {}, [](S&, C shared, const Args& args) {
                FindWarrantyIntent intent;
                // Without the option the intent is still performed, with an empty term.
                intent.searchTerm = requiredText(args, QStringLiteral("search-term"));
                return answer(intent.perform(shared));
            } });
    commands.append({ QStringLiteral("expiring-warranties"), QStringLiteral("ExpiringWarrantiesIntent"),
        ExpiringWarrantiesIntent::title(), {}, {},
        [](S&, C shared, const Args&) { return answer(ExpiringWarrantiesIntent().perform(shared)); } });
    // Unlike the other warranty queries around it, this intent performs on the store and not on
    // the container.
    commands.append({ QStringLiteral("upcoming-replacements"), QStringLiteral("UpcomingReplacementsIntent"),
        UpcomingReplacementsIntent::title(), {}, {},
        [](S& store, C, const Args&) { return answer(UpcomingReplacementsIntent().perform(store)); } });

    // Devices.
    commands.append({ QStringLiteral("list-devices"), QStringLiteral("ListDevicesIntent"), ListDevicesIntent::title(),
        {}, {}, [](S& store, C, const Args& args) {
            // The dialogue needs only the count: no device is read unless the list is printed.
            return args.json ? answer(ListDevicesIntent().perform(store))
                             : answer(ListDevicesIntent().countOnly(store));
        } });
    // Each option declared here is read under the same name in the handler; one added to a single
    // side would be either ignored or never offered.
    commands.append(
        { QStringLiteral("create-device"), QStringLiteral("CreateDeviceIntent"), CreateDeviceIntent::title(),
            { textOption("name", "Nom"), option("brand", "marque", "Marque"),
                textOption("serial-number", "Numéro de série"), option("purchase-date", "date", "Date d’achat"),
                option("warranty-duration-months", "nombre", "Durée de garantie en mois"),
                option("vendor", "vendeur", "Vendeur") },
            {}, [](S& store, C, const Args& args) {
                CreateDeviceIntent intent;
                intent.name = requiredText(args, QStringLiteral("name"));
                intent.brand
                    = entityOption<BrandEntity, BrandEntityQuery>(store, args, QStringLiteral("brand"), brandWords);
                intent.serialNumber = args.value(QStringLiteral("serial-number"));
                // Assigned only when given, so that otherwise the value the new intent starts with
                // stands. A date that cannot be read throws here, before anything is created.
                if (const auto date = dateOption(args, QStringLiteral("purchase-date")))
                    intent.purchaseDate = *date;
                // The same rule: 24 replaces the intent's starting duration, and leaving the
                // option out keeps it.
                if (const auto months = integerOption(args, QStringLiteral("warranty-duration-months")))
                    intent.warrantyDurationMonths = *months;
                intent.vendor
                    = entityOption<VendorEntity, VendorEntityQuery>(store, args, QStringLiteral("vendor"), vendorWords);
                return answer(intent.perform(store));
            } });
    commands.append(
        { QStringLiteral("update-device"), QStringLiteral("UpdateDeviceIntent"), UpdateDeviceIntent::title(),
            { option("device", "appareil", "Appareil"), textOption("name", "Nouveau nom"),
                option("brand", "marque", "Nouvelle marque"), textOption("serial-number", "Nouveau numéro de série"),
                option("purchase-date", "date", "Nouvelle date d’achat"),
                option("warranty-duration-months", "nombre", "Nouvelle durée de garantie en mois"),
                option("vendor", "vendeur", "Nouveau vendeur") },
            {}, [](S& store, C, const Args& args) {
                UpdateDeviceIntent intent;
                // Without --device the intent keeps the device it was constructed with, and it is
                // still performed.
                if (auto device
                    = entityOption<DeviceEntity, DeviceEntityQuery>(store, args, QStringLiteral("device"), deviceWords))
                    intent.device = *device;
                // Passed on as an optional, unlike in the brand and manufacturer updates, so a
                // name left out stays distinct from an empty one.
                intent.name = args.value(QStringLiteral("name"));
                intent.brand
                    = entityOption<BrandEntity, BrandEntityQuery>(store, args, QStringLiteral("brand"), brandWords);
                intent.serialNumber = args.value(QStringLiteral("serial-number"));
                // No test is needed as in the creation: the optional is assigned as it is, and a
                // date left out arrives as no value.
                intent.purchaseDate = dateOption(args, QStringLiteral("purchase-date"));
                intent.warrantyDurationMonths = integerOption(args, QStringLiteral("warranty-duration-months"));
                intent.vendor
                    = entityOption<VendorEntity, VendorEntityQuery>(store, args, QStringLiteral("vendor"), vendorWords);
                return answer(intent.perform(store));
            } });
    commands.append(
        { QStringLiteral("delete-devices"), QStringLiteral("DeleteDevicesIntent"), DeleteDevicesIntent::title(),
            { option("device", "appareil", "Appareils") }, text("Appareils"), [](S& store, C, const Args& args) {
                DeleteDevicesIntent intent;
                // Devices can be named by repeating --device, by further arguments or by both.
                intent.entities
                    = entityList<DeviceEntity, DeviceEntityQuery>(store, args, QStringLiteral("device"), deviceWords);
                return answer(intent.perform(store));
            } });

    // Brands.
    commands.append({ QStringLiteral("list-brands"), QStringLiteral("ListBrandsIntent"), ListBrandsIntent::title(), {},
        {}, [](S& store, C, const Args&) { return answer(ListBrandsIntent().perform(store)); } });
    commands.append({ QStringLiteral("create-brand"), QStringLiteral("CreateBrandIntent"), CreateBrandIntent::title(),
        { textOption("name", "Nom"), textOption("website", "Site web") }, {}, [](S& store, C, const Args& args) {
            CreateBrandIntent intent;
            intent.name = requiredText(args, QStringLiteral("name"));
            intent.website = args.value(QStringLiteral("website"));
            return answer(intent.perform(store));
        } });
    commands.append({ QStringLiteral("update-brand"), QStringLiteral("UpdateBrandIntent"), UpdateBrandIntent::title(),
        { option("brand", "marque", "Marque"), textOption("name", "Nouveau nom"),
            textOption("website", "Nouveau site web") },
        {}, [](S& store, C, const Args& args) {
            UpdateBrandIntent intent;
            // Without --brand the intent keeps the brand it was constructed with; the name is read
            // all the same.
            if (auto brand
                = entityOption<BrandEntity, BrandEntityQuery>(store, args, QStringLiteral("brand"), brandWords))
                intent.brand = *brand;
            // A name left out arrives as an empty text, so this command cannot tell "no new name"
            // from a blank one.
            intent.name = requiredText(args, QStringLiteral("name"));
            intent.website = args.value(QStringLiteral("website"));
            return answer(intent.perform(store));
        } });
    commands.append(
        { QStringLiteral("delete-brands"), QStringLiteral("DeleteBrandsIntent"), DeleteBrandsIntent::title(),
            { option("brand", "marque", "Marques") }, text("Marques"), [](S& store, C, const Args& args) {
                DeleteBrandsIntent intent;
                intent.entities
                    = entityList<BrandEntity, BrandEntityQuery>(store, args, QStringLiteral("brand"), brandWords);
                return answer(intent.perform(store));
            } });
    commands.append({ QStringLiteral("brand-warranty-expirations"), QStringLiteral("BrandWarrantyExpirationsIntent"),
        BrandWarrantyExpirationsIntent::title(), { option("brand", "marque", "Marque") }, {},
        [](S& store, C, const Args& args) {
            BrandWarrantyExpirationsIntent intent;
            if (auto brand
                = entityOption<BrandEntity, BrandEntityQuery>(store, args, QStringLiteral("brand"), brandWords))
                intent.brand = *brand;
            // The value is a text and no entity, so answer() is not used: the JSON is built here
            // and carries both the sentence and the value. The type is named in the return because
            // a lambda cannot deduce it from braces alone.
            const IntentResult<QString> result = intent.perform(store);
            return CommandOutcome { result.dialog,
                QJsonObject {
                    { QStringLiteral("dialog"), result.dialog.text }, { QStringLiteral("value"), result.value } } };
        } });

    // Manufacturers.
    commands.append({ QStringLiteral("list-manufacturers"), QStringLiteral("ListManufacturersIntent"),
        ListManufacturersIntent::title(), {}, {},
        [](S& store, C, const Args&) { return answer(ListManufacturersIntent().perform(store)); } });
    // Used by the creation only, as the update words its titles differently ("Nouveau site web").
    // An option added here also has to be added to the update's list and to
    // readManufacturerFields(), which both commands share.
    const QList<CommandOption> manufacturerFields { textOption("website", "Site web"),
        textOption("support-phone", "Téléphone SAV"), textOption("notes", "Notes") };
    // The name is put in front of the shared options. Its type is written out because a bare brace
    // list cannot stand on the left of the + operator.
    commands.append({ QStringLiteral("create-manufacturer"), QStringLiteral("CreateManufacturerIntent"),
        CreateManufacturerIntent::title(), QList<CommandOption> { textOption("name", "Nom") } + manufacturerFields, {},
        [](S& store, C, const Args& args) {
            CreateManufacturerIntent intent;
            intent.name = requiredText(args, QStringLiteral("name"));
            readManufacturerFields(intent, args);
            return answer(intent.perform(store));
        } });
    commands.append({ QStringLiteral("update-manufacturer"), QStringLiteral("UpdateManufacturerIntent"),
        UpdateManufacturerIntent::title(),
        { option("manufacturer", "fabricant", "Fabricant"), textOption("name", "Nouveau nom"),
            textOption("website", "Nouveau site web"), textOption("support-phone", "Nouveau téléphone SAV"),
            textOption("notes", "Nouvelles notes") },
        {}, [](S& store, C, const Args& args) {
            UpdateManufacturerIntent intent;
            // Without --manufacturer the placeholder stays in place. It is perform() that checks
            // it, before the name, so when both are missing the manufacturer is the one reported.
            if (auto manufacturer = entityOption<ManufacturerEntity, ManufacturerEntityQuery>(
                    store, args, QStringLiteral("manufacturer"), manufacturerWords))
                intent.manufacturer = *manufacturer;
            intent.name = requiredText(args, QStringLiteral("name"));
            readManufacturerFields(intent, args);
            return answer(intent.perform(store));
        } });
    commands.append({ QStringLiteral("delete-manufacturers"), QStringLiteral("DeleteManufacturersIntent"),
        DeleteManufacturersIntent::title(), { option("manufacturer", "fabricant", "Fabricants") }, text("Fabricants"),
        [](S& store, C, const Args& args) {
            DeleteManufacturersIntent intent;
            // Every word is looked up among the manufacturers before the first one is deleted.
            intent.entities = entityList<ManufacturerEntity, ManufacturerEntityQuery>(
                store, args, QStringLiteral("manufacturer"), manufacturerWords);
            return answer(intent.perform(store));
        } });

    // Vendors.
    commands.append({ QStringLiteral("list-vendors"), QStringLiteral("ListVendorsIntent"), ListVendorsIntent::title(),
        {}, {}, [](S& store, C, const Args&) { return answer(ListVendorsIntent().perform(store)); } });
    // Used by both the creation and the update, with the same titles. The company name is part of
    // it, since readVendorFields() reads it for both.
    const QList<CommandOption> vendorFields { textOption("company-name", "Entreprise"),
        textOption("address", "Adresse"), textOption("contact-name", "Contact"), textOption("phone", "Téléphone"),
        textOption("email", "E-mail"), textOption("notes", "Notes") };
    commands.append({ QStringLiteral("create-vendor"), QStringLiteral("CreateVendorIntent"),
        CreateVendorIntent::title(), vendorFields, {}, [](S& store, C, const Args& args) {
            CreateVendorIntent intent;
            readVendorFields(intent, args);
            return answer(intent.perform(store));
        } });
    // The vendor to change comes first, followed by the same options as for the creation.
    commands.append({ QStringLiteral("update-vendor"), QStringLiteral("UpdateVendorIntent"),
        UpdateVendorIntent::title(), QList<CommandOption> { option("vendor", "vendeur", "Vendeur") } + vendorFields, {},
        [](S& store, C, const Args& args) {
            UpdateVendorIntent intent;
            // The option selects the existing vendor; its new name comes from --company-name, read
            // just below.
            if (auto vendor
                = entityOption<VendorEntity, VendorEntityQuery>(store, args, QStringLiteral("vendor"), vendorWords))
                intent.vendor = *vendor;
            readVendorFields(intent, args);
            return answer(intent.perform(store));
        } });
    commands.append(
        { QStringLiteral("delete-vendors"), QStringLiteral("DeleteVendorsIntent"), DeleteVendorsIntent::title(),
            { option("vendor", "vendeur", "Vendeurs") }, text("Vendeurs"), [](S& store, C, const Args& args) {
                DeleteVendorsIntent intent;
                intent.entities
                    = entityList<VendorEntity, VendorEntityQuery>(store, args, QStringLiteral("vendor"), vendorWords);
                return answer(intent.perform(store));
            } });
    return commands;
}
} // namespace

const QList<ShortcutCommand>& ShortcutCommands::all()
{
    // Built on the first call and kept until the program ends, so the titles stay in the language
    // in which they were looked up then. C++ runs this initialisation once even when several
    // threads arrive together.
    static const QList<ShortcutCommand> commands = makeCommands();
    return commands;
}

// Compares the intent's name exactly, case included: "ListBrandsIntent" is found, while the
// command name "list-brands" is not. The pointer leads into the table that all() keeps, so it
// stays valid and must not be deleted.
const ShortcutCommand* ShortcutCommands::forIntent(const QString& intent)
{
    for (const ShortcutCommand& command : all())
        if (command.intent == intent)
            return &command;
    // An unknown name is no error here; the caller has to test for null.
    return nullptr;
}
