// BrandEntity.
#include "shortcuts/BrandEntity.h"

#include "model/Brand.h"
#include "shortcuts/IntentText.h"

BrandEntity BrandEntity::placeholder()
{
    // The identifier is new on each call, so two placeholders do not compare equal.
    return { QUuid::createUuid(), QString(), std::nullopt };
}

BrandEntity BrandEntity::from(const VestaloomSchemaV5::Brand& brand)
{
    // Holds values only, so the entity stays usable after the record's context is gone.
    return { brand.id(), brand.name(), brand.websiteURL() };
}

QString BrandEntity::typeName()
{
    return IntentText::text("Marque");
}

DisplayRepresentation BrandEntity::displayRepresentation() const
{
    return { name, website };
}
