// The brand intents.
#include "shortcuts/BrandIntents.h"

#include "base/VestaloomClock.h"
#include "format/Formatting.h"
#include "model/Brand.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shortcuts/EntityIdentifiers.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "shortcuts/VestaloomShortcuts.h"
#include "text/TextKit.h"

namespace
{
const char* const brandNameField = "nom de la marque";
} // namespace

QString ListBrandsIntent::title()
{
    return IntentText::text("Lister les marques");
}

IntentResult<QList<BrandEntity>> ListBrandsIntent::perform(ReferenceIntentStore& store) const
{
    QList<BrandEntity> brands = store.brandEntities();
    // Counted before the list is moved into the result, because its size cannot be relied on
    // afterwards.
    const qint64 count = brands.size();
    return { std::move(brands),
        { IntentText::agreed("Vestaloom a trouvé ^[%lld marque](inflect: true).", { count }), std::nullopt } };
}

QString CreateBrandIntent::title()
{
    return IntentText::text("Créer une marque");
}

IntentResult<BrandEntity> CreateBrandIntent::perform(ReferenceIntentStore& store) const
{
    // Runs before a context is opened, so a rejected name leaves the store untouched.
    const QString trimmedName = IntentText::trimmedRequired(name, brandNameField);
    const std::unique_ptr<ModelContext> context = store.openContext();
    // The context takes over the new record; the plain pointer is for use only while that context
    // lives.
    Brand* brand = context->insert(std::make_unique<Brand>(
        QUuid::createUuid(), trimmedName, IntentText::trimmedOrNil(website), VestaloomClock::now()));
    context->save();

    // Copied out while the context is still open, since the result outlives it.
    BrandEntity entity = BrandEntity::from(*brand);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("La marque %@ a été créée.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString UpdateBrandIntent::title()
{
    return IntentText::text("Modifier une marque");
}

IntentResult<BrandEntity> UpdateBrandIntent::perform(ReferenceIntentStore& store) const
{
    const std::unique_ptr<ModelContext> context = store.openContext();
    // The record must come from this same context, because that is the one saved below.
    Brand* stored = store.brand(brand.id, *context);
    // The name is checked while the argument is evaluated, so a rejected one stops the update
    // before any setter has run.
    stored->setName(IntentText::trimmedRequired(name, brandNameField));
    // A blank text is skipped rather than stored, so this intent can replace a web site but not
    // remove it.
    if (const std::optional<QString> site = IntentText::trimmedOrNil(website))
        stored->setWebsiteURL(site);
    context->save();

    BrandEntity entity = BrandEntity::from(*stored);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("La marque %@ a été modifiée.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString DeleteBrandsIntent::title()
{
    return IntentText::text("Supprimer des marques");
}

IntentDialog DeleteBrandsIntent::perform(ReferenceIntentStore& store) const
{
    // The dialog reports the number the store returns, not the length of the list it was asked to
    // delete.
    const qint64 deleted = store.deleteRecords<Brand>(identifiersOf(entities));
    VestaloomShortcuts::updateAppShortcutParameters();
    return { IntentText::agreed("^[%lld marque supprimée](inflect: true).", { deleted }), std::nullopt };
}

QString BrandWarrantyExpirationsIntent::title()
{
    return IntentText::text("Fins de garantie par marque");
}

QList<WarrantyExpirationRecord> BrandWarrantyExpirationsIntent::records(
    ReferenceIntentStore& store, const QUuid& brandID)
{
    // The fetched items belong to this context, which ends with the function; the records returned
    // carry only a title and a date.
    const std::unique_ptr<ModelContext> context = store.container()->newContext();
    const Brand* stored = store.brand(brandID, *context);
    // Folded once before the loop; each item's brand text is folded the same way, so "ABC" matches
    // a brand named "abc".
    const QString foldedName = TextKit::foldCase(stored->name());
    const Calendar calendar = Calendar::current();
    QList<WarrantyExpirationRecord> records;
    for (const WarrantyItem* item : context->fetch<WarrantyItem>()) {
        const Brand* linked = item->brandEntity();
        // An item linked to another brand row of the same name counts too.
        const bool selected
            = (linked && linked->id() == stored->id()) || TextKit::foldCase(item->brandName()) == foldedName;
        // Both tests feed one condition, so an item that is linked and also has the same brand
        // text is listed once.
        if (selected)
            records.append({ item->title(), item->effectiveExpirationDate(calendar) });
    }
    WarrantyExpirationRecord::sort(records);
    return records;
}

IntentResult<QString> BrandWarrantyExpirationsIntent::perform(ReferenceIntentStore& store) const
{
    // The texts show the name the entity carries, while records() looks the brand up by its
    // identifier alone.
    const QString brandName = brand.name;
    const QList<WarrantyExpirationRecord> found = records(store, brand.id);
    if (found.isEmpty()) {
        // The same sentence serves as value and dialog, so a caller that reads only the value
        // still learns that nothing was found.
        const QString message
            = IntentText::format("Aucun appareil de la marque %@ n’a de garantie enregistrée.", { brandName });
        return { message, { message, std::nullopt } };
    }
    QStringList lines;
    for (const WarrantyExpirationRecord& record : found)
        lines.append(record.deviceName + QStringLiteral(" : ") + Formatting::longDate(record.expirationDate));
    const QString joined = lines.join(QLatin1Char('\n'));
    const QString summary
        = IntentText::agreed("^[%lld appareil trouvé](inflect: true) pour %@.", { qint64(found.size()), brandName });
    // With two records the value has two lines, the full dialog three (the summary, then the two
    // device lines), and the last field the summary alone.
    return { joined, { summary + QLatin1Char('\n') + joined, summary } };
}
