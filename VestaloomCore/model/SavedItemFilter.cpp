// A saved search over the item list.
#include "model/SavedItemFilter.h"

#include "model/SchemaBuilding.h"

// Describes a saved search to the store and converts between its stored values and typed ones. The
// two enumerated attributes treat unknown text differently: status() reports no status, whereas
// sort() falls back to a default order. Optional identifiers go through two private helpers, which
// represent absence as an invalid QVariant.
const EntityDescriptor& SavedItemFilter::descriptor()
{
    using namespace SchemaBuilding;
    // The default "expirationAscending" repeats the raw value of that sort case and has to follow
    // it if it changes. Status, category, brand, vendor and window have no recorded default, so
    // they start without one.
    static const EntityDescriptor d = describeEntity("SavedItemFilter",
        {
            attribute("id", PropertyType::Uuid, false, newUuid()),
            attribute("name", PropertyType::Text, false, text("")),
            attribute("searchText", PropertyType::Text, false, text("")),
            attribute("statusRawValue", PropertyType::Text, true),
            attribute("categoryID", PropertyType::Uuid, true),
            attribute("brandID", PropertyType::Uuid, true),
            attribute("vendorID", PropertyType::Uuid, true),
            attribute("tagIDs", PropertyType::UuidList, false, emptyUuidList()),
            attribute("expirationWindowDays", PropertyType::Integer, true),
            attribute("sortRawValue", PropertyType::Text, false, text("expirationAscending")),
            attribute("createdAt", PropertyType::Instant, false, currentInstant()),
            attribute("updatedAt", PropertyType::Instant, false, currentInstant()),
        },
        [] { return std::unique_ptr<PersistentModel>(new SavedItemFilter(Materialize::FromStore)); });
    return d;
}

SavedItemFilter::SavedItemFilter()
    : PersistentModel(descriptor())
{
}

SavedItemFilter::SavedItemFilter(const QUuid& id, const QString& name, const QString& searchText,
    const std::optional<WarrantyStatus>& status, const std::optional<QUuid>& categoryID,
    const std::optional<QUuid>& brandID, const std::optional<QUuid>& vendorID, const QList<QUuid>& tagIDs,
    const std::optional<qint64>& expirationWindowDays, SavedItemFilterSort sort, const QDateTime& createdAt,
    const QDateTime& updatedAt)
    : SavedItemFilter()
{
    // The dates are written as given too; the current instant recorded as their default does not
    // survive.
    setId(id);
    setName(name);
    setSearchText(searchText);
    setStatus(status);
    setCategoryID(categoryID);
    setBrandID(brandID);
    setVendorID(vendorID);
    setTagIDs(tagIDs);
    setExpirationWindowDays(expirationWindowDays);
    setSort(sort);
    setCreatedAt(createdAt);
    setUpdatedAt(updatedAt);
}

std::optional<WarrantyStatus> SavedItemFilter::status() const
{
    const std::optional<QString> text = statusRawValue();
    if (!text)
        return std::nullopt;
    // Unknown text also yields an absent status here, so a caller that must tell it from "none
    // stored" reads statusRawValue().
    return fromRawValue<WarrantyStatus>(*text);
}

void SavedItemFilter::setStatus(const std::optional<WarrantyStatus>& value)
{
    // The explicit std::optional<QString> gives both branches of the conditional a common type,
    // which std::nullopt alone would not provide.
    setStatusRawValue(value ? std::optional<QString>(rawValue(*value)) : std::nullopt);
}

SavedItemFilterSort SavedItemFilter::sort() const
{
    return fromRawValue<SavedItemFilterSort>(sortRawValue()).value_or(SavedItemFilterSort::expirationAscending);
}

std::optional<QUuid> SavedItemFilter::optionalUuid(int property) const
{
    const QVariant stored = value(property);
    // Tests for validity, not for a null UUID: a QVariant that holds a null QUuid is still valid
    // and would be returned as a present identifier.
    if (!stored.isValid())
        return std::nullopt;
    return stored.toUuid();
}

void SavedItemFilter::setOptionalUuid(int property, const std::optional<QUuid>& uuid)
{
    // An empty QVariant is what optionalUuid() reads back as absent.
    setValue(property, uuid ? QVariant::fromValue(*uuid) : QVariant());
}
