// The vendor intents.
#include "shortcuts/VendorIntents.h"

#include "base/VestaloomClock.h"
#include "model/Vendor.h"
#include "persistence/ModelContext.h"
#include "shortcuts/EntityIdentifiers.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "shortcuts/VestaloomShortcuts.h"

namespace
{
// Carries out the four vendor intents, each ending in a French dialogue. Create and update open a
// context of their own, check and trim the input, save, and only then copy the record into a
// VendorEntity for the result; listing and deleting are handed to the ReferenceIntentStore. A
// required name that fails its check throws before the save, so nothing is written. The contexts
// are local, so a record pointer must not be kept past the perform that obtained it.
const char* const vendorNameField = "nom du vendeur";

// Takes the setter as a member pointer so that the five optional fields share one rule: "  Paris "
// is stored as "Paris", while an absent or blank value leaves the stored one alone. An update
// therefore cannot clear a field.
void setWhenGiven(
    Vendor* vendor, void (Vendor::*setter)(const std::optional<QString>&), const std::optional<QString>& value)
{
    if (const std::optional<QString> trimmed = IntentText::trimmedOrNil(value))
        (vendor->*setter)(trimmed);
}
} // namespace

QString ListVendorsIntent::title()
{
    return IntentText::text("Lister les vendeurs");
}

IntentResult<QList<VendorEntity>> ListVendorsIntent::perform(ReferenceIntentStore& store) const
{
    QList<VendorEntity> vendors = store.vendorEntities();
    // Counted before the list is moved into the result, since a moved-from list no longer has a
    // dependable size.
    const qint64 count = vendors.size();
    return { std::move(vendors),
        { IntentText::agreed("Vestaloom a trouvé ^[%lld vendeur](inflect: true).", { count }), std::nullopt } };
}

QString CreateVendorIntent::title()
{
    return IntentText::text("Créer un vendeur");
}

IntentResult<VendorEntity> CreateVendorIntent::perform(ReferenceIntentStore& store) const
{
    // Checked before a context is opened, so a missing name costs no work on the store.
    const QString trimmedName = IntentText::trimmedRequired(companyName, vendorNameField);
    const std::unique_ptr<ModelContext> context = store.openContext();
    // The context takes ownership and hands back a plain pointer, which is good only while the
    // context lives.
    Vendor* vendor = context->insert(std::make_unique<Vendor>(QUuid::createUuid(), trimmedName,
        IntentText::trimmedOrNil(address), IntentText::trimmedOrNil(contactName), IntentText::trimmedOrNil(phone),
        IntentText::trimmedOrNil(email), IntentText::trimmedOrNil(notes), VestaloomClock::now()));
    context->save();

    // Read back from the record, so the result and the dialogue show the trimmed name, not the one
    // typed.
    VendorEntity entity = VendorEntity::from(*vendor);
    VestaloomShortcuts::updateAppShortcutParameters();
    // Built before the entity is moved into the result, as it reads the company name from it.
    const QString dialog = IntentText::format("Le vendeur %@ a été créé.", { entity.companyName });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString UpdateVendorIntent::title()
{
    return IntentText::text("Modifier un vendeur");
}

IntentResult<VendorEntity> UpdateVendorIntent::perform(ReferenceIntentStore& store) const
{
    const std::unique_ptr<ModelContext> context = store.openContext();
    // Fetched through this very context, because the save below writes the changes of this
    // context. Only the identifier of the given entity is used; its other fields may be out of
    // date.
    Vendor* stored = store.vendor(vendor.id, *context);
    // The argument is evaluated first, so a blank name throws before any field of the record has
    // been set.
    stored->setCompanyName(IntentText::trimmedRequired(companyName, vendorNameField));
    setWhenGiven(stored, &Vendor::setAddress, address);
    setWhenGiven(stored, &Vendor::setContactName, contactName);
    setWhenGiven(stored, &Vendor::setPhone, phone);
    setWhenGiven(stored, &Vendor::setEmail, email);
    setWhenGiven(stored, &Vendor::setNotes, notes);
    context->save();

    VendorEntity entity = VendorEntity::from(*stored);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("Le vendeur %@ a été modifié.", { entity.companyName });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString DeleteVendorsIntent::title()
{
    return IntentText::text("Supprimer des vendeurs");
}

IntentDialog DeleteVendorsIntent::perform(ReferenceIntentStore& store) const
{
    // The dialogue gives the number that deleteRecords returns, not the number of entities passed
    // in.
    const qint64 deleted = store.deleteRecords<Vendor>(identifiersOf(entities));
    VestaloomShortcuts::updateAppShortcutParameters();
    return { IntentText::agreed("^[%lld vendeur supprimé](inflect: true).", { deleted }), std::nullopt };
}
