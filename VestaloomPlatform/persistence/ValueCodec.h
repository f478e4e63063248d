// Conversion of attribute values between QVariant and SQLite columns.
#pragma once

#include "persistence/EntityDescriptor.h"

#include <QVariant>

class SqliteStatement;

namespace ValueCodec
{

// Reads column `column` as the property's type; NULL is an absent value.
QVariant read(const SqliteStatement& st, int column, PropertyType type);
// The same for a column known not to be NULL.
QVariant readPresent(const SqliteStatement& st, int column, PropertyType type);
// Binds a value of the property's type; an absent value binds NULL.
void bind(SqliteStatement& st, int index, PropertyType type, const QVariant& value);

} // namespace ValueCodec
