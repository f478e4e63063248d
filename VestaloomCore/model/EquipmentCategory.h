// A user's category of equipment, with its symbol, colour and expected lifespan.
#pragma once

#include "persistence/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;

class EquipmentCategory : public PersistentModel
{
public:
    enum Property { Id, Name, Symbol, ColorHex, CreatedAt, ExpectedLifespanMonths, Items };

    static const EntityDescriptor& descriptor();
    static std::vector<PropertyMetadata> schemaMetadata() { return descriptor().schemaMetadata(); }

    EquipmentCategory();
    EquipmentCategory(const QUuid& id, const QString& name, const QString& symbol, const QString& colorHex,
        const QDateTime& createdAt, const std::optional<qint64>& expectedLifespanMonths);

    QUuid id() const { return uuidValue(Id); }
    void setId(const QUuid& value) { setUuid(Id, value); }
    QString name() const { return textValue(Name); }
    void setName(const QString& value) { setText(Name, value); }
    // Name of the symbol image drawn for the category.
    QString symbol() const { return textValue(Symbol); }
    void setSymbol(const QString& value) { setText(Symbol, value); }
    // "#" and six hexadecimal digits, never checked.
    QString colorHex() const { return textValue(ColorHex); }
    void setColorHex(const QString& value) { setText(ColorHex, value); }
    QDateTime createdAt() const { return instantValue(CreatedAt); }
    void setCreatedAt(const QDateTime& value) { setInstant(CreatedAt, value); }
    // Expected lifespan of the category's items in whole months.
    std::optional<qint64> expectedLifespanMonths() const { return optionalInteger(ExpectedLifespanMonths); }
    void setExpectedLifespanMonths(const std::optional<qint64>& value)
    {
        setOptionalInteger(ExpectedLifespanMonths, value);
    }

    // The items whose categoryEntity is this category.
    QList<WarrantyItem*> items() const;
    void setItems(const QList<WarrantyItem*>& items);

private:
    explicit EquipmentCategory(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};
} // namespace VestaloomSchemaV5

using EquipmentCategory = VestaloomSchemaV5::EquipmentCategory;
