// ManufacturerEntity.
#include "shortcuts/ManufacturerEntity.h"

#include "model/Manufacturer.h"
#include "shortcuts/IntentText.h"

// Copies a stored manufacturer into a plain value, or makes an empty one under a fresh identifier,
// and words it for display.
ManufacturerEntity ManufacturerEntity::placeholder()
{
    return { QUuid::createUuid(), QString(), std::nullopt, std::nullopt, std::nullopt };
}

ManufacturerEntity ManufacturerEntity::from(const VestaloomSchemaV5::Manufacturer& manufacturer)
{
    return { manufacturer.id(), manufacturer.name(), manufacturer.websiteURL(), manufacturer.supportPhone(),
        manufacturer.notes() };
}

QString ManufacturerEntity::typeName()
{
    return IntentText::text("Fabricant");
}

DisplayRepresentation ManufacturerEntity::displayRepresentation() const
{
    // Presence decides, not content: an empty phone that is present still wins. With neither,
    // there is no subtitle.
    return { name, supportPhone ? supportPhone : website };
}
