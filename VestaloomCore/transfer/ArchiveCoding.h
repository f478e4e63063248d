// The JSON document form of the archive: its strict writer and reader.
#pragma once

#include "transfer/ArchiveRecords.h"

#include <QByteArray>
#include <functional>

class JsonReader;
class JsonWriter;

// Document form: one pretty-printed UTF-8 JSON object whose keys are sorted at every level;
// "/" written as "\/"; UUIDs as upper-case text (either case read); dates as
// yyyy-MM-ddTHH:mm:ssZ in UTC, the fraction of a second dropped (a numeric offset is also read);
// absent optional members left out on write, and a missing key or a null read as absent.
// Reading fails as a whole when the text is not JSON, the top level is not an object, a
// required key is missing or null, a value has the wrong type, an integer is not whole or does
// not fit in 64 bits, a number is not finite, or a UUID or date does not parse. Keys the format
// does not declare are ignored. Both directions throw ArchiveCodingError.
namespace DataTransferService
{

// The archive document. Throws when a double is not finite or a date is outside years 1–9999.
QByteArray encodeArchive(const Archive& archive);
// The same object written into a larger document (a backup manifest) at the writer's position.
void writeArchive(JsonWriter& writer, const Archive& archive);

// The items of an archive given one at a time: `item(i)` for i from 0 to count - 1, its result
// read before the next call. A large export then holds one item's record at a time.
struct ItemSource {
    qsizetype count = 0;
    std::function<const ItemRecord&(qsizetype)> item;
};
// The archive document of `references` (its items left unread) with the items of `items`.
QByteArray encodeArchive(const Archive& references, const ItemSource& items);
// The same object written into a larger document at the writer's position.
void writeArchive(JsonWriter& writer, const Archive& references, const ItemSource& items);

// Reads an archive document.
Archive decodeJSON(const QByteArray& data);
// Reads the archive object that comes next in a larger document.
Archive readArchive(JsonReader& reader);
// The same, each item checked as above, then handed to `item` instead of kept: the archive's
// items stay empty, so a reader of a large document's other members holds one item at a time.
Archive readArchive(JsonReader& reader, const std::function<void(ItemRecord&&)>& item);

} // namespace DataTransferService
