// The manufacturer intents.
#include "shortcuts/ManufacturerIntents.h"

#include "model/Manufacturer.h"
#include "persistence/ModelContext.h"
#include "shortcuts/EntityIdentifiers.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "shortcuts/VestaloomShortcuts.h"

namespace
{
// Lists, creates, changes and deletes stored manufacturers, and words each outcome in French.
// Creation and update save once in a context of their own, then copy the entity from the record
// and refresh the shortcut parameters, so a failed check reaches neither step. Listing and
// deletion go straight to the store.
const char* const manufacturerNameField = "nom du fabricant";
} // namespace

QString ListManufacturersIntent::title()
{
    return IntentText::text("Lister les fabricants");
}

IntentResult<QList<ManufacturerEntity>> ListManufacturersIntent::perform(ReferenceIntentStore& store) const
{
    QList<ManufacturerEntity> manufacturers = store.manufacturerEntities();
    // Taken before the move on the next line empties the list.
    const qint64 count = manufacturers.size();
    return { std::move(manufacturers),
        { IntentText::agreed("Vestaloom a trouvé ^[%lld fabricant](inflect: true).", { count }), std::nullopt } };
}

QString CreateManufacturerIntent::title()
{
    return IntentText::text("Créer un fabricant");
}

IntentResult<ManufacturerEntity> CreateManufacturerIntent::perform(ReferenceIntentStore& store) const
{
    // Checked before a context is opened, so a blank name fails without touching the store.
    const QString trimmedName = IntentText::trimmedRequired(name, manufacturerNameField);
    const std::unique_ptr<ModelContext> context = store.openContext();
    // Blank optional texts are stored as absent. The returned pointer is read again after the
    // save, so the context must still be alive then.
    Manufacturer* manufacturer = context->insert(std::make_unique<Manufacturer>(QUuid::createUuid(), trimmedName,
        IntentText::trimmedOrNil(website), IntentText::trimmedOrNil(supportPhone), IntentText::trimmedOrNil(notes)));
    context->save();

    ManufacturerEntity entity = ManufacturerEntity::from(*manufacturer);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("Le fabricant %@ a été créé.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString UpdateManufacturerIntent::title()
{
    return IntentText::text("Modifier un fabricant");
}

IntentResult<ManufacturerEntity> UpdateManufacturerIntent::perform(ReferenceIntentStore& store) const
{
    const std::unique_ptr<ModelContext> context = store.openContext();
    // Looked up in the same context that is saved below; a record from another context would not
    // be covered by that save.
    Manufacturer* stored = store.manufacturer(manufacturer.id, *context);
    // Unlike the device update, this one needs a name each time: a blank one throws, and the save
    // is not reached.
    stored->setName(IntentText::trimmedRequired(name, manufacturerNameField));
    // A blank text keeps the stored value, here and for the two fields below, so an update can
    // replace these texts but not clear them.
    if (const std::optional<QString> value = IntentText::trimmedOrNil(website))
        stored->setWebsiteURL(value);
    if (const std::optional<QString> value = IntentText::trimmedOrNil(supportPhone))
        stored->setSupportPhone(value);
    if (const std::optional<QString> value = IntentText::trimmedOrNil(notes))
        stored->setNotes(value);
    context->save();

    // Read from the record after the changes, so fields that were left blank show their stored
    // values in the result.
    ManufacturerEntity entity = ManufacturerEntity::from(*stored);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("Le fabricant %@ a été modifié.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString DeleteManufacturersIntent::title()
{
    return IntentText::text("Supprimer des fabricants");
}

IntentDialog DeleteManufacturersIntent::perform(ReferenceIntentStore& store) const
{
    // The store's count chooses the wording: 1 gives "1 fabricant supprimé." and 2 gives "2
    // fabricants supprimés.".
    const qint64 deleted = store.deleteRecords<Manufacturer>(identifiersOf(entities));
    VestaloomShortcuts::updateAppShortcutParameters();
    return { IntentText::agreed("^[%lld fabricant supprimé](inflect: true).", { deleted }), std::nullopt };
}
