// The widget snapshot's file in the folder shared by the application and the widget.
#include "plans/WidgetSnapshotStore.h"

#include "files/AppGroupContainer.h"
#include "files/AtomicFile.h"
#include "text/TextKit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace
{

// --- Writing ---------------------------------------------------------------------------------

void appendText(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    // Goes byte by byte over the UTF-8 form. The bytes of a multi-byte character are all 0x80 or
    // above, so they match no case and pass through unchanged.
    for (const char ch : utf8) {
        // Where char is signed, such a byte would be negative and be taken for a control character
        // by the test against 0x20.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Whole seconds, the fraction dropped toward the past (as a formatter of seconds does);
// nothing for a date the format cannot carry.
std::optional<QString> isoText(const QDateTime& instant)
{
    if (!instant.isValid())
        return std::nullopt;
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Integer division rounds toward zero, which for instants before 1970 would be toward the
    // future. So -1500 ms gives -(2499 / 1000) = -2, while -1000 ms stays -1 and 1500 ms gives 1.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // Checked on the UTC date, since the change of zone can move an instant into the neighbouring
    // year. Outside this range the year would not fit the four digits parseIso() expects.
    if (utc.date().year() < 1 || utc.date().year() > 9999)
        return std::nullopt;
    return utc.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// The key is written without escaping, so it must be plain text free of quotes, backslashes and
// control characters, as the literals in encode() are.
void appendKey(QByteArray& out, const char* key)
{
    out += '"';
    out += key;
    out += "\":";
}

// --- Reading ---------------------------------------------------------------------------------

std::optional<QDateTime> parseIso(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // Fixes the shape only: no fraction, no offset other than Z. It is compiled once and shared by
    // later calls.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"));
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The digits may still name no real moment: 2023-02-30, month 13 or hour 24 match the pattern
    // and are refused here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

std::optional<int> parseWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. 12.0 passes as 12, 12.5 is refused, and negative whole numbers are accepted.
    if (!std::isfinite(d) || d != std::trunc(d) || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(d);
}

std::optional<WidgetSnapshot::Entry> parseEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("id"));
    const QJsonValue title = o.value(QLatin1String("title"));
    const QJsonValue detail = o.value(QLatin1String("detail"));
    const QJsonValue overdue = o.value(QLatin1String("isOverdue"));
    // A missing key gives an undefined value, which fails these tests just as a wrong type does;
    // isOverdue must be true or false, not 0 or 1. Keys not asked for are ignored.
    if (!id.isString() || !title.isString() || !detail.isString() || !overdue.isBool())
        return std::nullopt;
    const std::optional<QUuid> uuid = TextKit::parseUuid(id.toString());
    const std::optional<QDateTime> date = parseIso(o.value(QLatin1String("date")));
    if (!uuid || !date)
        return std::nullopt;
    return WidgetSnapshot::Entry { *uuid, title.toString(), detail.toString(), *date, overdue.toBool() };
}

} // namespace

// The text is put together by hand because QJsonObject would order the keys by name. Fractions of
// a second do not survive: an instant at 12:00:00.750 is read back as 12:00:00.
std::optional<QByteArray> WidgetSnapshotStore::encode(const WidgetSnapshot& snapshot)
{
    const std::optional<QString> generatedAt = isoText(snapshot.generatedAt);
    if (!generatedAt)
        return std::nullopt;
    QByteArray out;
    // Only an estimate to spare reallocations: 736 bytes for three entries. Longer titles simply
    // make the array grow.
    out.reserve(256 + 160 * snapshot.upcoming.size());
    out += '{';
    appendKey(out, "generatedAt");
    appendText(out, *generatedAt);
    out += ',';
    appendKey(out, "activeCount");
    out += QByteArray::number(snapshot.activeCount);
    out += ',';
    appendKey(out, "expiringWithin30Days");
    out += QByteArray::number(snapshot.expiringWithin30Days);
    out += ',';
    appendKey(out, "replacementsWithin12Months");
    out += QByteArray::number(snapshot.replacementsWithin12Months);
    out += ',';
    appendKey(out, "upcoming");
    out += '[';
    for (qsizetype i = 0; i < snapshot.upcoming.size(); ++i) {
        const WidgetSnapshot::Entry& e = snapshot.upcoming[i];
        const std::optional<QString> date = isoText(e.date);
        // One entry whose date cannot be written gives up the whole snapshot, rather than leaving
        // that entry out of a list whose counts would still include it.
        if (!date)
            return std::nullopt;
        if (i > 0)
            out += ',';
        out += '{';
        appendKey(out, "id");
        appendText(out, TextKit::uuidText(e.id));
        out += ',';
        appendKey(out, "title");
        appendText(out, e.title);
        out += ',';
        appendKey(out, "detail");
        appendText(out, e.detail);
        out += ',';
        appendKey(out, "date");
        appendText(out, *date);
        out += ',';
        appendKey(out, "isOverdue");
        out += e.isOverdue ? "true" : "false";
        out += '}';
    }
    out += ']';
    // The key is left out altogether when no locale is set, and decode() reads its absence as
    // none.
    if (snapshot.localeIdentifier) {
        out += ',';
        appendKey(out, "localeIdentifier");
        appendText(out, *snapshot.localeIdentifier);
    }
    out += '}';
    return out;
}

std::optional<WidgetSnapshot> WidgetSnapshotStore::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON is not enough: an array at the top level is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();

    WidgetSnapshot snapshot;
    const std::optional<QDateTime> generatedAt = parseIso(o.value(QLatin1String("generatedAt")));
    const std::optional<int> active = parseWholeNumber(o.value(QLatin1String("activeCount")));
    const std::optional<int> expiring = parseWholeNumber(o.value(QLatin1String("expiringWithin30Days")));
    const std::optional<int> replacements = parseWholeNumber(o.value(QLatin1String("replacementsWithin12Months")));
    const QJsonValue upcoming = o.value(QLatin1String("upcoming"));
    if (!generatedAt || !active || !expiring || !replacements || !upcoming.isArray())
        return std::nullopt;
    snapshot.generatedAt = *generatedAt;
    snapshot.activeCount = *active;
    snapshot.expiringWithin30Days = *expiring;
    snapshot.replacementsWithin12Months = *replacements;
    const QJsonArray entries = upcoming.toArray();
    snapshot.upcoming.reserve(entries.size());
    // Entries keep the order of the file. They are neither sorted again nor checked against the
    // counts, so the order is the one finish() gave them before writing.
    for (const QJsonValue& value : entries) {
        std::optional<WidgetSnapshot::Entry> entry = parseEntry(value);
        // Entries already read are dropped with the rest, so a caller never gets a shortened list.
        if (!entry)
            return std::nullopt;
        snapshot.upcoming.append(std::move(*entry));
    }
    // Optional key: absent and null both mean no locale; anything but a text is a flaw.
    const QJsonValue locale = o.value(QLatin1String("localeIdentifier"));
    if (locale.isString())
        snapshot.localeIdentifier = locale.toString();
    else if (!locale.isUndefined() && !locale.isNull())
        return std::nullopt;
    return snapshot;
}

std::optional<QString> WidgetSnapshotStore::filePath()
{
    const std::optional<QString> folder = AppGroupContainer::path(appGroupIdentifier());
    if (!folder)
        return std::nullopt;
    // Only puts the path together; whether the file exists shows when it is opened.
    return QDir(*folder).filePath(fileName());
}

bool WidgetSnapshotStore::write(const WidgetSnapshot& snapshot)
{
    const std::optional<QString> path = filePath();
    if (!path)
        return false;
    // Encoding comes before the file is touched, so a snapshot that cannot be written leaves the
    // former one in place.
    const std::optional<QByteArray> bytes = encode(snapshot);
    if (!bytes)
        return false;
    // The snapshot is the user's own business.
    return AtomicFile::write(*path, *bytes, { QFileDevice::ReadOwner | QFileDevice::WriteOwner }) == 0;
}

std::optional<WidgetSnapshot> WidgetSnapshotStore::read()
{
    const std::optional<QString> path = filePath();
    if (!path)
        return std::nullopt;
    QFile file(*path);
    // Before the first write there is no file, and opening it fails: that is the ordinary way to
    // get no snapshot.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file needs no test of its own, since empty bytes are not a JSON document and
    // decode() returns nothing for them.
    return decode(file.readAll());
}
