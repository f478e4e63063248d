// VendorEntity.
#include "shortcuts/VendorEntity.h"

#include "model/Vendor.h"
#include "shortcuts/IntentText.h"

// Copies a stored vendor into an independent value and gives its display text; a placeholder gets
// a fresh random identifier, so it matches no stored vendor.
VendorEntity VendorEntity::placeholder()
{
    return { QUuid::createUuid(), QString(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt };
}

VendorEntity VendorEntity::from(const VestaloomSchemaV5::Vendor& vendor)
{
    // Values follow the field order of the struct; the five optional texts share one type, so
    // swapping two would still compile.
    return { vendor.id(), vendor.companyName(), vendor.address(), vendor.contactName(), vendor.phone(), vendor.email(),
        vendor.notes() };
}

QString VendorEntity::typeName()
{
    return IntentText::text("Vendeur");
}

DisplayRepresentation VendorEntity::displayRepresentation() const
{
    return { companyName, contactName };
}
