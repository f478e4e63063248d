// DeviceEntity.
#include "shortcuts/DeviceEntity.h"

#include "base/VestaloomClock.h"
#include "format/Formatting.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "shortcuts/IntentText.h"

DeviceEntity DeviceEntity::placeholder()
{
    const QDateTime now = VestaloomClock::now();
    return { QUuid::createUuid(), QString(), QString(), std::nullopt, now, 24, now, std::nullopt };
}

DeviceEntity DeviceEntity::from(const VestaloomSchemaV5::WarrantyItem& item, const Calendar& calendar)
{
    // The item's own text is the fallback; a linked vendor record replaces it.
    std::optional<QString> vendorName = item.vendor();
    if (const Vendor* vendor = item.vendorEntity())
        vendorName = vendor->companyName();
    return { item.id(), item.title(), item.brandName(), item.serialNumber(), item.purchaseDate(),
        item.warrantyDurationMonths(), item.effectiveExpirationDate(calendar), vendorName };
}

QString DeviceEntity::typeName()
{
    return IntentText::text("Appareil");
}

DisplayRepresentation DeviceEntity::displayRepresentation() const
{
    return { name, brandName + QStringLiteral(" · fin ") + Formatting::mediumDate(expirationDate) };
}
