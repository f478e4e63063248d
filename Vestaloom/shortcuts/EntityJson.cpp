// The entities as JSON.
#include "shortcuts/EntityJson.h"

#include "text/TextKit.h"

namespace
{
// Turns each kind of entity into a flat JSON object with a fixed set of keys. Optional texts pass
// through this helper, which writes null for an absent one, so scripts find the key either way; an
// empty text that is present stays an empty string. Dates pass through instant(), and the list
// template in the header calls the overload for its element type.
QJsonValue optional(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Conversion to UTC can change the day: 00:30 on 1 March 2024 at +01:00 becomes
// "2024-02-29T23:30:00Z". Fractions of a second are dropped.
QString instant(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}
} // namespace

QJsonObject EntityJson::toJson(const BrandEntity& entity)
{
    return { { QStringLiteral("id"), TextKit::uuidText(entity.id) }, { QStringLiteral("name"), entity.name },
        { QStringLiteral("website"), optional(entity.website) } };
}

QJsonObject EntityJson::toJson(const ManufacturerEntity& entity)
{
    return { { QStringLiteral("id"), TextKit::uuidText(entity.id) }, { QStringLiteral("name"), entity.name },
        { QStringLiteral("website"), optional(entity.website) },
        { QStringLiteral("supportPhone"), optional(entity.supportPhone) },
        { QStringLiteral("notes"), optional(entity.notes) } };
}

// The name's key is "companyName" here, where the other kinds use "name".
QJsonObject EntityJson::toJson(const VendorEntity& entity)
{
    return { { QStringLiteral("id"), TextKit::uuidText(entity.id) },
        { QStringLiteral("companyName"), entity.companyName }, { QStringLiteral("address"), optional(entity.address) },
        { QStringLiteral("contactName"), optional(entity.contactName) },
        { QStringLiteral("phone"), optional(entity.phone) }, { QStringLiteral("email"), optional(entity.email) },
        { QStringLiteral("notes"), optional(entity.notes) } };
}

// The expiry is the one held by the entity and is not recomputed, so it need not equal the
// purchase date plus the months written beside it.
QJsonObject EntityJson::toJson(const DeviceEntity& entity)
{
    return { { QStringLiteral("id"), TextKit::uuidText(entity.id) }, { QStringLiteral("name"), entity.name },
        { QStringLiteral("brandName"), entity.brandName },
        { QStringLiteral("serialNumber"), optional(entity.serialNumber) },
        { QStringLiteral("purchaseDate"), instant(entity.purchaseDate) },
        { QStringLiteral("warrantyDurationMonths"), entity.warrantyDurationMonths },
        { QStringLiteral("expirationDate"), instant(entity.expirationDate) },
        { QStringLiteral("vendorName"), optional(entity.vendorName) } };
}
