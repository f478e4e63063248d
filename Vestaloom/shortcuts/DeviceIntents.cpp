// The device intents.
#include "shortcuts/DeviceIntents.h"

#include "model/Brand.h"
#include "model/DateRange.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shortcuts/EntityIdentifiers.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ReferenceIntentError.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "shortcuts/VestaloomShortcuts.h"

namespace
{
// Lists, creates, changes and deletes stored devices, and words each outcome in French. Creation
// and update open one context, look up the linked records in it, check the input and save once;
// only then do they copy the entity and refresh the shortcut parameters. Listing and deletion
// leave the work on records to the store.
const char* const deviceNameField = "nom de l’appareil";

// Both bounds are accepted: 1 and 1200 pass, 0 and 1201 throw.
void checkDuration(qint64 months)
{
    if (months < 1 || months > 1200)
        throw ReferenceIntentError::invalidWarrantyDuration();
}

// The date and the duration are judged as a pair, so callers pass the values the item will end up
// with. The problem's text travels on inside the error.
void checkDates(const QDateTime& purchaseDate, qint64 months)
{
    if (const std::optional<QString> problem = DateRange::purchaseProblem(purchaseDate, months))
        throw ReferenceIntentError::dateOutOfRange(*problem);
}

} // namespace

QString ListDevicesIntent::title()
{
    return IntentText::text("Lister les appareils");
}

namespace
{
// Shared by perform and countOnly, so that both give the same sentence for the same count.
IntentDialog foundDevices(qint64 count)
{
    return { IntentText::agreed("Vestaloom a trouvé ^[%lld appareil](inflect: true).", { count }), std::nullopt };
}
} // namespace

IntentResult<QList<DeviceEntity>> ListDevicesIntent::perform(ReferenceIntentStore& store) const
{
    QList<DeviceEntity> devices = store.deviceEntities();
    // Read before the list is moved into the result, since a moved-from list no longer gives a
    // reliable size.
    const qint64 count = devices.size();
    return { std::move(devices), foundDevices(count) };
}

IntentDialog ListDevicesIntent::countOnly(ReferenceIntentStore& store) const
{
    return foundDevices(store.deviceCount());
}

QString CreateDeviceIntent::title()
{
    return IntentText::text("Créer un appareil");
}

IntentResult<DeviceEntity> CreateDeviceIntent::perform(ReferenceIntentStore& store) const
{
    // The records used below are plain pointers obtained through this context, so it has to stay
    // open until the entity has been copied.
    const std::unique_ptr<ModelContext> context = store.openContext();
    // Only the identifier of the given brand is used; the name comes from the stored record.
    // Without a brand the pointer stays null.
    Brand* brandRecord = brand ? store.brand(brand->id, *context) : nullptr;
    Vendor* vendorRecord = vendor ? store.vendor(vendor->id, *context) : nullptr;
    const QString title = IntentText::trimmedRequired(name, deviceNameField);
    const std::optional<QString> serial = IntentText::trimmedOrNil(serialNumber);
    checkDuration(warrantyDurationMonths);
    checkDates(purchaseDate, warrantyDurationMonths);

    // The names are stored as text beside the links set below. Without a brand that text is empty,
    // while without a vendor it is absent.
    WarrantyItem* item = context->insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), title, ItemCategory::other,
        brandRecord ? brandRecord->name() : QString(), nullptr, std::nullopt, serial, purchaseDate,
        warrantyDurationMonths, std::nullopt, QStringLiteral("EUR"),
        vendorRecord ? std::optional<QString>(vendorRecord->companyName()) : std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QList<qint64>(), false));
    item->setBrandEntity(brandRecord);
    item->setVendorEntity(vendorRecord);
    context->save();

    // Copied from the item rather than from the parameters, so the result and the dialogue carry
    // the trimmed name.
    DeviceEntity entity = DeviceEntity::from(*item);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("L’appareil %@ a été créé.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString UpdateDeviceIntent::title()
{
    return IntentText::text("Modifier un appareil");
}

IntentResult<DeviceEntity> UpdateDeviceIntent::perform(ReferenceIntentStore& store) const
{
    const std::unique_ptr<ModelContext> context = store.openContext();
    WarrantyItem* item = store.item(device.id, *context);
    // An absent name keeps the title, but a name that is given and blank throws.
    if (name)
        item->setTitle(IntentText::trimmedRequired(*name, deviceNameField));
    if (brand) {
        Brand* record = store.brand(brand->id, *context);
        item->setBrandEntity(record);
        // The text is renewed together with the link, so that the two do not name different
        // brands.
        item->setBrand(record->name());
    }
    if (const std::optional<QString> serial = IntentText::trimmedOrNil(serialNumber))
        item->setSerialNumber(serial);
    if (purchaseDate)
        item->setPurchaseDate(*purchaseDate);
    if (warrantyDurationMonths) {
        // The range is checked before the value is set; the pair with the purchase date is judged
        // further down, once both have their final values.
        checkDuration(*warrantyDurationMonths);
        item->setWarrantyDurationMonths(*warrantyDurationMonths);
    }
    // A stored item left as it was is not judged: only a change of its dates is. The context
    // is dropped unsaved when this throws.
    if (purchaseDate || warrantyDurationMonths)
        checkDates(item->purchaseDate(), item->warrantyDurationMonths());
    if (vendor) {
        Vendor* record = store.vendor(vendor->id, *context);
        item->setVendorEntity(record);
        // DeviceEntity::from falls back on this text when no vendor is linked, so it follows the
        // link.
        item->setVendor(record->companyName());
    }
    context->save();

    DeviceEntity entity = DeviceEntity::from(*item);
    VestaloomShortcuts::updateAppShortcutParameters();
    const QString dialog = IntentText::format("L’appareil %@ a été modifié.", { entity.name });
    return { std::move(entity), { dialog, std::nullopt } };
}

QString DeleteDevicesIntent::title()
{
    return IntentText::text("Supprimer des appareils");
}

IntentDialog DeleteDevicesIntent::perform(ReferenceIntentStore& store) const
{
    // The dialogue counts what the store reports as deleted, not the length of the list: three
    // identifiers of which one is already gone give "2 appareils supprimés.".
    const qint64 deleted = store.deleteDevices(identifiersOf(entities));
    VestaloomShortcuts::updateAppShortcutParameters();
    return { IntentText::agreed("^[%lld appareil supprimé](inflect: true).", { deleted }), std::nullopt };
}
