// A saved search over the item list, referring to reference rows by UUID.
#pragma once

#include "model/SavedItemFilterSort.h"
#include "model/WarrantyStatus.h"
#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// Attributes only: the category, brand, vendor and tags are named by `id`, so deleting them
// changes nothing here (the identifier then matches no item). No accessor touches updatedAt.
class SavedItemFilter : public PersistentModel
{
public:
    enum Property {
        Id,
        Name,
        SearchText,
        StatusRawValue,
        CategoryID,
        BrandID,
        VendorID,
        TagIDs,
        ExpirationWindowDays,
        SortRawValue,
        CreatedAt,
        UpdatedAt,
    };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    SavedItemFilter();
    // Stores its arguments unchanged: a blank name or a negative window is validated elsewhere.
    SavedItemFilter(const QUuid& id, const QString& name, const QString& searchText,
        const std::optional<WarrantyStatus>& status, const std::optional<QUuid>& categoryID,
        const std::optional<QUuid>& brandID, const std::optional<QUuid>& vendorID, const QList<QUuid>& tagIDs,
        const std::optional<qint64>& expirationWindowDays, SavedItemFilterSort sort, const QDateTime& createdAt,
        const QDateTime& updatedAt);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    QString searchText() const { return textValue(SearchText); }
    void setSearchText(const QString& value) { setText(SearchText, value); }
    std::optional<QString> statusRawValue() const { return optionalText(StatusRawValue); }
    void setStatusRawValue(const std::optional<QString>& value) { setOptionalText(StatusRawValue, value); }
    std::optional<QUuid> categoryID() const { return optionalUuid(CategoryID); }
    void setCategoryID(const std::optional<QUuid>& value) { setOptionalUuid(CategoryID, value); }
    std::optional<QUuid> brandID() const { return optionalUuid(BrandID); }
    void setBrandID(const std::optional<QUuid>& value) { setOptionalUuid(BrandID, value); }
    std::optional<QUuid> vendorID() const { return optionalUuid(VendorID); }
    void setVendorID(const std::optional<QUuid>& value) { setOptionalUuid(VendorID, value); }
    QList<QUuid> tagIDs() const { return uuidList(TagIDs); }
    void setTagIDs(const QList<QUuid>& value) { setUuidList(TagIDs, value); }
    std::optional<qint64> expirationWindowDays() const { return optionalInteger(ExpirationWindowDays); }
    void setExpirationWindowDays(const std::optional<qint64>& value)
    {
        setOptionalInteger(ExpirationWindowDays, value);
    }
    QString sortRawValue() const { return textValue(SortRawValue); }
    void setSortRawValue(const QString& value) { setText(SortRawValue, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }
    QDateTime updatedAt() const { return instantValue(UpdatedAt); }
    void setUpdatedAt(const QDateTime& value) { setInstant(UpdatedAt, value); }

    // The status filtered on: absent when none is stored or the text is no status's raw
    // value. Writing absent clears the text (it never stores an empty one).
    std::optional<WarrantyStatus> status() const;
    void setStatus(const std::optional<WarrantyStatus>& value);
    // The order of the results; an unrecognised text reads as expirationAscending.
    SavedItemFilterSort sort() const;
    void setSort(SavedItemFilterSort value) { setSortRawValue(rawValue(value)); }

private:
    explicit SavedItemFilter(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
    std::optional<QUuid> optionalUuid(int property) const;
    void setOptionalUuid(int property, const std::optional<QUuid>& uuid);
};
