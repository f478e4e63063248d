// Conversion of attribute values between QVariant and SQLite columns.
#include "persistence/ValueCodec.h"

#include "persistence/SqliteDatabase.h"
#include "text/TextKit.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

namespace ValueCodec
{

namespace
{
using TextKit::uuidText;

// Lists are small JSON arrays written by us: numbers, or quoted UUIDs.
QList<qint64> parseIntegers(QLatin1String text)
{
    // One pass over the characters: digits build up value, and a character that is neither a digit
    // nor a minus ends the number. For "[12,-3]" the comma appends 12, the minus sets negative,
    // and the bracket appends -3. "[]" gives an empty list.
    QList<qint64> out;
    qint64 value = 0;
    bool inNumber = false;
    bool negative = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else if (c == '-') {
            negative = true;
        } else {
            if (inNumber)
                out.append(negative ? -value : value);
            // Reset even when no number was open, so that an opening bracket or a space leaves
            // nothing behind for the next number.
            value = 0;
            inNumber = false;
            negative = false;
        }
    }
    // Keeps a last number that runs to the end of the text without a closing bracket.
    if (inNumber)
        out.append(negative ? -value : value);
    return out;
}

QList<QUuid> parseUuids(QLatin1String text)
{
    QList<QUuid> out;
    // Index just after the opening quote, or -1 outside quotes. Each quote switches between the
    // two states, so commas and brackets are skipped, and an identifier whose closing quote is
    // missing is dropped.
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"')) {
            if (start < 0) {
                start = i + 1;
            } else {
                // Text between quotes that is no UUID still takes its place in the list, as a null
                // QUuid.
                out.append(QUuid::fromString(text.mid(start, i - start)));
                start = -1;
            }
        }
    }
    return out;
}
} // namespace

QVariant read(const SqliteStatement& st, int column, PropertyType type)
{
    // NULL has to be caught before the conversion, which would make a present 0, false or empty
    // text of it. The invalid QVariant returned here is what bind turns back into NULL.
    if (st.isNull(column))
        return {};
    return fromColumnValue(columnValue(st, column, type), type);
}

ColumnValue columnValue(const SqliteStatement& st, int column, PropertyType type)
{
    ColumnValue value;
    switch (type) {
    case PropertyType::Uuid:
    case PropertyType::Text:
    case PropertyType::IntegerList:
    case PropertyType::UuidList: {
        // No copy is made: bytes points into the statement's row, so the value must be converted
        // or copied before the statement steps on.
        const QLatin1String text = st.columnLatin1(column);
        value.bytes = text.data();
        value.size = text.size();
        break;
    }
    case PropertyType::Data: {
        const QByteArrayView blob = st.columnBlobView(column);
        value.bytes = blob.data();
        value.size = blob.size();
        break;
    }
    case PropertyType::Double:
        value.real = st.columnDouble(column);
        break;
    case PropertyType::Integer:
    case PropertyType::Boolean:
    case PropertyType::Instant:
    case PropertyType::ToOne:
        value.integer = st.columnInt(column);
        break;
    case PropertyType::ToMany:
        break;
    }
    return value;
}

QVariant fromColumnValue(const ColumnValue& value, PropertyType type)
{
    // Only a view of the bytes, whatever their encoding; for the numeric types it is empty and
    // unused. The QString and QByteArray made from it below copy, so the result outlives the row.
    const QLatin1String text(value.bytes, value.size);
    switch (type) {
    // The typed constructors, not fromValue: a load makes millions of these, and fromValue goes
    // through the generic construction by meta type.
    case PropertyType::Uuid:
        return QVariant(QUuid::fromString(text));
    case PropertyType::Text:
        // Text is decoded as UTF-8 despite the Latin-1 view, which would turn each accented letter
        // into two characters.
        return QVariant(QString::fromUtf8(text.data(), text.size()));
    case PropertyType::Integer:
        return QVariant(qlonglong(value.integer));
    case PropertyType::Double:
        return QVariant(value.real);
    case PropertyType::Boolean:
        return QVariant(value.integer != 0);
    case PropertyType::Instant:
        // Stored as milliseconds since 1970 in UTC, so 1000 reads as one second past the epoch.
        // The time zone a value had when bound is not kept.
        return QVariant(QDateTime::fromMSecsSinceEpoch(value.integer, Qt::UTC));
    case PropertyType::Data:
        return QVariant(QByteArray(text.data(), text.size()));
    case PropertyType::IntegerList:
        return QVariant::fromValue(parseIntegers(text));
    case PropertyType::UuidList:
        return QVariant::fromValue(parseUuids(text));
    case PropertyType::ToOne:
        return QVariant(qlonglong(value.integer));
    case PropertyType::ToMany:
        break;
    }
    return {};
}

void bind(SqliteStatement& st, int index, PropertyType type, const QVariant& value)
{
    if (!value.isValid()) {
        st.bindNull(index);
        return;
    }
    switch (type) {
    case PropertyType::Uuid:
        st.bindText(index, uuidText(value.toUuid()));
        return;
    case PropertyType::Text:
        st.bindText(index, value.toString());
        return;
    case PropertyType::Integer:
    case PropertyType::ToOne:
        st.bindInt(index, value.toLongLong());
        return;
    case PropertyType::Double:
        st.bindDouble(index, value.toDouble());
        return;
    case PropertyType::Boolean:
        st.bindInt(index, value.toBool() ? 1 : 0);
        return;
    case PropertyType::Instant: {
        const QDateTime dt = value.toDateTime();
        // A valid QVariant can still hold an invalid QDateTime, which has no meaningful
        // millisecond count; it is stored as absent.
        if (dt.isValid())
            st.bindInt(index, dt.toMSecsSinceEpoch());
        else
            st.bindNull(index);
        return;
    }
    case PropertyType::Data:
        st.bindBlob(index, value.toByteArray());
        return;
    case PropertyType::IntegerList: {
        // Writes the form parseIntegers reads: 12 and -3 become "[12,-3]". An empty list becomes
        // "[]", which stays distinct from the NULL of an absent one.
        QString text = QStringLiteral("[");
        const auto list = value.value<QList<qint64>>();
        for (qsizetype i = 0; i < list.size(); ++i)
            text += (i ? QStringLiteral(",") : QString()) + QString::number(list[i]);
        st.bindText(index, text + QLatin1Char(']'));
        return;
    }
    case PropertyType::UuidList: {
        // Each identifier is put in quotes, which parseUuids relies on to find where it starts and
        // ends; change both together.
        QString text = QStringLiteral("[");
        const auto list = value.value<QList<QUuid>>();
        for (qsizetype i = 0; i < list.size(); ++i)
            text += (i ? QStringLiteral(",\"") : QStringLiteral("\"")) + uuidText(list[i]) + QLatin1Char('"');
        st.bindText(index, text + QLatin1Char(']'));
        return;
    }
    case PropertyType::ToMany:
        // A to-many relationship has no column in its entity's table, so there is no value to
        // store.
        st.bindNull(index);
        return;
    }
}

} // namespace ValueCodec
