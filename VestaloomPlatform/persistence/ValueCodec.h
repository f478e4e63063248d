// Conversion of attribute values between QVariant and SQLite columns.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVariant>

class SqliteStatement;

namespace ValueCodec
{

// A column's value as SQLite gives it for a property's type: its integer or real, or its bytes
// (texts and blobs, never a null pointer), valid until the statement moves on.
struct ColumnValue {
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    qsizetype size = 0;
};
// Whether the property's type is stored as text (columnValue gives its bytes as such).
constexpr bool storedAsText(PropertyType type)
{
    return type == PropertyType::Text || type == PropertyType::Uuid || type == PropertyType::IntegerList
        || type == PropertyType::UuidList;
}
// Reads a column that is not NULL as the property's type asks, without making a value of it.
ColumnValue columnValue(const SqliteStatement& st, int column, PropertyType type);
// The value of a column read by columnValue.
QVariant fromColumnValue(const ColumnValue& value, PropertyType type);

// Reads column `column` as the property's type; NULL is an absent value.
QVariant read(const SqliteStatement& st, int column, PropertyType type);
// Binds a value of the property's type; an absent value binds NULL.
void bind(SqliteStatement& st, int index, PropertyType type, const QVariant& value);

} // namespace ValueCodec
