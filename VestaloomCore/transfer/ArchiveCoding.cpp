// The JSON document form of the archive: its strict writer and reader.
#include "transfer/ArchiveCoding.h"

#include "base/CoreStrings.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/InternetDate.h"
#include "transfer/JsonReader.h"
#include "transfer/JsonWriter.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace DataTransferService
{

// ---------------------------------------------------------------------------------------------
// Writing. Each record writes its keys in ascending order; absent optionals are left out.

namespace
{

// An engaged optional is written whatever it holds, so an empty text comes out as a member with an
// empty string and reads back as present. Absence is expressed by leaving the key out, never by
// writing null here.
template <class T> void writeOptional(JsonWriter& w, std::string_view key, const std::optional<T>& value)
{
    if (value) {
        w.key(key);
        w.value(*value);
    }
}

// The required members are written unconditionally and match the list given to requireAll() in
// readManufacturer(). Making one of them optional on this side would produce archives that the
// reader below refuses.
void write(JsonWriter& w, const ManufacturerRecord& r)
{
    w.beginObject();
    w.key("id");
    w.value(r.id);
    w.key("name");
    w.value(r.name);
    writeOptional(w, "notes", r.notes);
    writeOptional(w, "supportPhone", r.supportPhone);
    writeOptional(w, "websiteURL", r.websiteURL);
    w.endObject();
}

void write(JsonWriter& w, const BrandRecord& r)
{
    w.beginObject();
    w.key("id");
    w.value(r.id);
    w.key("name");
    w.value(r.name);
    writeOptional(w, "websiteURL", r.websiteURL);
    w.endObject();
}

// The key order is kept by hand: a new member has to be inserted at its alphabetical place, as
// "address" stands before "companyName" although it is optional. The position in the record's
// declaration does not matter.
void write(JsonWriter& w, const VendorRecord& r)
{
    w.beginObject();
    writeOptional(w, "address", r.address);
    w.key("companyName");
    w.value(r.companyName);
    writeOptional(w, "contactName", r.contactName);
    writeOptional(w, "email", r.email);
    w.key("id");
    w.value(r.id);
    writeOptional(w, "notes", r.notes);
    writeOptional(w, "phone", r.phone);
    w.endObject();
}

void write(JsonWriter& w, const BuyerRecord& r)
{
    w.beginObject();
    writeOptional(w, "address", r.address);
    w.key("firstName");
    w.value(r.firstName);
    w.key("id");
    w.value(r.id);
    w.key("lastName");
    w.value(r.lastName);
    w.endObject();
}

void write(JsonWriter& w, const CategoryRecord& r)
{
    w.beginObject();
    w.key("colorHex");
    w.value(r.colorHex);
    w.key("id");
    w.value(r.id);
    w.key("name");
    w.value(r.name);
    w.key("symbol");
    w.value(r.symbol);
    w.endObject();
}

void write(JsonWriter& w, const TagRecord& r)
{
    w.beginObject();
    w.key("colorHex");
    w.value(r.colorHex);
    w.key("id");
    w.value(r.id);
    w.key("name");
    w.value(r.name);
    w.endObject();
}

// Durations are written as plain month counts and the next renewal date as its own member. Nothing
// is derived from the start date here, so the three values are stored even if they disagree.
void write(JsonWriter& w, const ExtensionRecord& r)
{
    w.beginObject();
    writeOptional(w, "cost", r.cost);
    w.key("durationMonths");
    w.value(r.durationMonths);
    w.key("id");
    w.value(r.id);
    w.key("isRenewable");
    w.value(r.isRenewable);
    writeOptional(w, "nextRenewalDate", r.nextRenewalDate);
    writeOptional(w, "notes", r.notes);
    w.key("provider");
    w.value(r.provider);
    writeOptional(w, "renewalFrequencyMonths", r.renewalFrequencyMonths);
    w.key("startDate");
    w.value(r.startDate);
    w.endObject();
}

// Here "alertLeadDays" is a single optional number, whereas the item's member of the same name is
// a list. The two readers differ in the same way, so neither side can be copied from the other.
void write(JsonWriter& w, const WarrantyRecord& r)
{
    w.beginObject();
    writeOptional(w, "alertLeadDays", r.alertLeadDays);
    writeOptional(w, "contractNumber", r.contractNumber);
    w.key("endDate");
    w.value(r.endDate);
    w.key("id");
    w.value(r.id);
    w.key("kind");
    w.value(r.kind);
    writeOptional(w, "notes", r.notes);
    w.key("providerName");
    w.value(r.providerName);
    w.key("startDate");
    w.value(r.startDate);
    w.endObject();
}

void write(JsonWriter& w, const ItemRecord& r);

// Ordinary name lookup for write() sees just the overloads declared above this template. The
// record writers therefore precede it, and a list of a new record type needs its write() declared
// up there as well.
template <class T> void writeList(JsonWriter& w, const QList<T>& list)
{
    w.beginArray();
    for (const T& element : list) {
        // Records are class types and go to their write() overload. QUuid is a class too but is a
        // single JSON value, so it is excluded and joins the plain numbers in the other branch. A
        // list of QString would take the record branch and not compile until the condition also
        // excluded it.
        if constexpr (std::is_class_v<T> && !std::is_same_v<T, QUuid>)
            write(w, element);
        else
            w.value(element);
    }
    w.endArray();
}

// An absent list and an empty one stay distinct: absent leaves the key out, while empty writes the
// key with []. The reader keeps the difference, since optional() stores an engaged empty list for
// [].
template <class T> void writeOptionalList(JsonWriter& w, std::string_view key, const std::optional<QList<T>>& list)
{
    if (list) {
        w.key(key);
        writeList(w, *list);
    }
}

void write(JsonWriter& w, const ItemRecord& r)
{
    // A key that begins another comes first, hence "brand" before "brandID" and "lifecycle" before
    // "lifecycleDate". Near the end "warranties" precedes "warrantyDurationMonths" because the
    // first difference is i against y.
    w.beginObject();
    writeOptionalList(w, "alertLeadDays", r.alertLeadDays);
    w.key("brand");
    w.value(r.brand);
    writeOptional(w, "brandID", r.brandID);
    writeOptional(w, "buyerID", r.buyerID);
    w.key("category");
    w.value(r.category);
    writeOptional(w, "categoryID", r.categoryID);
    w.key("currency");
    w.value(r.currency);
    // Written even when the list is empty, because readItem() demands the key. The warranties
    // further down are optional on both sides and may be missing.
    w.key("extensions");
    writeList(w, r.extensions);
    w.key("id");
    w.value(r.id);
    writeOptional(w, "isSampleData", r.isSampleData);
    writeOptional(w, "lifecycle", r.lifecycle);
    writeOptional(w, "lifecycleDate", r.lifecycleDate);
    writeOptional(w, "manufacturerID", r.manufacturerID);
    writeOptional(w, "modelNumber", r.modelNumber);
    writeOptional(w, "notes", r.notes);
    w.key("purchaseDate");
    w.value(r.purchaseDate);
    writeOptional(w, "purchasePrice", r.purchasePrice);
    writeOptional(w, "receiptOCRText", r.receiptOCRText);
    writeOptional(w, "repairability", r.repairability);
    writeOptional(w, "replacementValue", r.replacementValue);
    writeOptional(w, "resalePrice", r.resalePrice);
    writeOptional(w, "serialNumber", r.serialNumber);
    writeOptionalList(w, "tagIDs", r.tagIDs);
    w.key("title");
    w.value(r.title);
    writeOptional(w, "vendor", r.vendor);
    writeOptional(w, "vendorID", r.vendorID);
    writeOptionalList(w, "warranties", r.warranties);
    w.key("warrantyDurationMonths");
    w.value(r.warrantyDurationMonths);
    w.endObject();
}

} // namespace

// The items come one by one from the source, and references.items is not looked at, so a caller
// can write a large store without holding all its records in one list. If a record fails, the
// exception leaves the writer in the middle of the document and its content must be discarded.
void writeArchive(JsonWriter& w, const Archive& references, const ItemSource& items)
{
    w.beginObject();
    writeOptionalList(w, "brands", references.brands);
    writeOptionalList(w, "buyers", references.buyers);
    writeOptionalList(w, "categories", references.categories);
    w.key("items");
    w.beginArray();
    for (qsizetype i = 0; i < items.count; ++i) {
        // The reference is still used in the handler below to name the title, so the source has to
        // keep this record alive and unchanged until the iteration ends. A source that refills one
        // record on the next call meets that.
        const ItemRecord& item = items.item(i);
        // The guard covers the item alone. A failure in a brand, a tag or another reference record
        // leaves with its original message, as does an exception of another type.
        try {
            write(w, item);
        } catch (const ArchiveCodingError& error) {
            // One record stops the whole archive: the user must know which one to correct.
            throw ArchiveCodingError(LP(QT_TRANSLATE_NOOP("VestaloomCore", "%1 Équipement en cause : « %2 »."),
                { error.message(), item.title }));
        }
    }
    w.endArray();
    // This member has no optional wrapper: an archive without manufacturers still carries an empty
    // array, because the reader treats the missing key as an error.
    w.key("manufacturers");
    writeList(w, references.manufacturers);
    writeOptionalList(w, "tags", references.tags);
    writeOptionalList(w, "vendors", references.vendors);
    w.endObject();
}

namespace
{

// The source refers to the archive instead of copying it, so it must not outlive it. Both callers
// pass it as a temporary that lasts just for the call, while their archive parameter is still
// alive.
ItemSource itemsOf(const Archive& archive)
{
    // The explicit return type matters: without it the lambda would deduce ItemRecord and return a
    // copy of the record instead of a reference into the list.
    return ItemSource { archive.items.size(), [&](qsizetype i) -> const ItemRecord& { return archive.items[i]; } };
}

} // namespace

void writeArchive(JsonWriter& w, const Archive& archive)
{
    writeArchive(w, archive, itemsOf(archive));
}

QByteArray encodeArchive(const Archive& archive)
{
    return encodeArchive(archive, itemsOf(archive));
}

// The writer is local, so when a record cannot be written the exception discards the partial text
// and the caller receives no bytes. The size reserved for 100 items is 100 * 1800 + 4096 = 184096.
QByteArray encodeArchive(const Archive& references, const ItemSource& items)
{
    JsonWriter writer;
    // About 1.7 KB per item with two warranties and an extension: one allocation for most stores.
    writer.reserve(items.count * 1800 + 4096);
    writeArchive(writer, references, items);
    return writer.take();
}

// ---------------------------------------------------------------------------------------------
// Reading.

namespace
{

// Gives 0 to 15 for a digit of either case, for example 10 for 'a' and 15 for 'F', and -1 for
// other characters. The negative value is what uuid() tests, so it must stay outside the digit
// range.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the values of one object's members; knows the scratch buffer and which keys were seen.
class ObjectReader
{
public:
    // One reader serves one JSON object: the seen bits are never cleared, so reusing it for a
    // second object would let the first object's keys satisfy requireAll().
    explicit ObjectReader(JsonReader& reader)
        : r(reader)
    {
    }

    JsonReader& r;

    QString string() { return r.readString(); }
    qint64 integer() { return r.readInteger(); }
    double number() { return r.readDouble(); }
    bool boolean() { return r.readBoolean(); }

    // Checks the form alone, not the version digits inside the identifier. Text in braces is
    // refused because it has 38 characters instead of 36.
    QUuid uuid()
    {
        const std::string_view text = r.readUtf8String();
        // 8-4-4-4-12 hexadecimal digits joined by hyphens, either case.
        uchar bytes[16];
        // The length is settled before the loop, which is what keeps text[i + 1] within the text.
        // A text of another length skips the loop entirely.
        bool ok = text.size() == 36;
        for (size_t i = 0, b = 0; ok && i < 36;) {
            // These are the hyphen positions of the 8-4-4-4-12 form. The groups all have an even
            // length, so the pairs read below never straddle a hyphen, and the 32 digits fill
            // exactly 16 bytes.
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                ok = text[i++] == '-';
                continue;
            }
            const int high = hexDigit(text[i]);
            const int low = hexDigit(text[i + 1]);
            ok = high >= 0 && low >= 0;
            // The pair "3F" gives 3 * 16 + 15 = 63. With an invalid digit the stored byte is
            // meaningless, but ok is already false, so the loop stops and the array is not used.
            bytes[b++] = uchar(high * 16 + low);
            i += 2;
        }
        // The array may be partly unset at this point, so the code relies on fail() not returning.
        if (!ok)
            r.fail(QStringLiteral("identifiant (UUID) invalide"));
        // RFC 4122 order is the order of the digits in the text, so the bytes can be handed over
        // as they were read, without swapping the first three groups.
        return QUuid::fromRfc4122(QByteArrayView(bytes, 16));
    }

    // The optional is dereferenced right after the check, so this too depends on fail() leaving
    // the function by an exception.
    QDateTime date()
    {
        const std::optional<QDateTime> instant = InternetDate::parse(r.readUtf8String());
        if (!instant)
            r.fail(QStringLiteral("date invalide (la forme AAAA-MM-JJTHH:MM:SSZ est attendue)"));
        return *instant;
    }

    // This overload is for lists of single values, such as tag identifiers, read by a method of
    // this same reader. Array elements have no keys, so the seen bits stay untouched.
    template <class T> QList<T> list(T (ObjectReader::*element)())
    {
        QList<T> out;
        r.beginArray();
        while (r.nextElement())
            out.append((this->*element)());
        return out;
    }
    // This overload is for lists of records. The element function creates its own ObjectReader
    // over the shared JsonReader, so the keys seen in a nested object cannot count for the
    // enclosing one.
    template <class T> QList<T> list(T (*element)(JsonReader&))
    {
        QList<T> out;
        r.beginArray();
        while (r.nextElement())
            out.append(element(r));
        return out;
    }

    // A required member: null is an error.
    template <class T, class F> void required(const char* key, T& out, F read)
    {
        // The null test comes before the value is read, so that the message can name the key
        // instead of reporting a mismatched type. An empty text or an empty list is not null and
        // is accepted here.
        if (r.consumeNull())
            r.fail(QStringLiteral("la clé obligatoire « %1 » est nulle").arg(QLatin1String(key)));
        out = read();
        // Marked after the read, so a value that throws never counts as given. Should the same key
        // be delivered twice, the later value replaces the earlier one and the bit simply stays
        // set.
        seen |= bit(key);
    }
    // An optional member: null gives absent.
    template <class T, class F> void optional(std::optional<T>& out, F read)
    {
        // Null resets the field instead of leaving it alone, so it also wins over a value the
        // field already holds. No bit is recorded, since an optional member is never asked for
        // afterwards.
        if (r.consumeNull())
            out.reset();
        else
            out = read();
    }

    // Called after the object's end: every required key must have been given.
    void requireAll(std::initializer_list<const char*> keys)
    {
        // The first missing key in the list order is the one reported. Take a buyer holding
        // "lastName" and then "id": they get bits 1 and 2, so seen is 3. The check finds "id",
        // then gives the unknown "firstName" bit 4, and since 3 & 4 is 0 that key is reported as
        // absent.
        for (const char* key : keys)
            if (!(seen & bit(key)))
                r.fail(QStringLiteral("la clé obligatoire « %1 » est absente").arg(QLatin1String(key)));
    }

private:
    // One bit per required key, numbered in the order of first mention (at most 16 keys).
    quint32 bit(const char* key)
    {
        // Equal literals at different places in the program need not share an address, so the
        // pointer comparison is a shortcut and strcmp decides. Without it, "id" in required() and
        // "id" in requireAll() could get different bits.
        for (int i = 0; i < m_keyCount; ++i)
            if (m_keys[i] == key || std::strcmp(m_keys[i], key) == 0)
                return quint32(1) << i;
        // The assertion disappears in release builds, where a seventeenth key would be written
        // past the array. The item reader needs the most with eight required keys. Beyond sixteen,
        // both this limit and the array must grow, and the 32 bits of the mask set the ceiling.
        Q_ASSERT(m_keyCount < 16);
        m_keys[m_keyCount] = key;
        // The increment applies after the shift, so the new key gets the bit of the slot it was
        // just stored in: the first key gives 1, the second 2, the third 4.
        return quint32(1) << m_keyCount++;
    }
    quint32 seen = 0;
    // Pointers are kept, not copies, so the names must outlive the reader. The callers pass string
    // literals, never the key view delivered by nextMember().
    const char* m_keys[16] = {};
    int m_keyCount = 0;
};

// The record readers share this pattern: members are accepted in whatever order they arrive,
// unknown ones are skipped with their whole value, and the required ones are checked at the end.
// Extra members in a document therefore do not prevent it from being read.
ManufacturerRecord readManufacturer(JsonReader& reader)
{
    ManufacturerRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "name")
            o.required("name", rec.name, [&] { return o.string(); });
        else if (key == "websiteURL")
            o.optional(rec.websiteURL, [&] { return o.string(); });
        else if (key == "supportPhone")
            o.optional(rec.supportPhone, [&] { return o.string(); });
        else if (key == "notes")
            o.optional(rec.notes, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    // This has to follow the loop, since a required key may be the last member of the object. The
    // list must name the same keys as the required() calls above.
    o.requireAll({ "id", "name" });
    return rec;
}

BrandRecord readBrand(JsonReader& reader)
{
    BrandRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "name")
            o.required("name", rec.name, [&] { return o.string(); });
        else if (key == "websiteURL")
            o.optional(rec.websiteURL, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "name" });
    return rec;
}

// The identifier and the company name are enough for a vendor. The contact details may be missing
// or null, and both cases give the same absent field.
VendorRecord readVendor(JsonReader& reader)
{
    VendorRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "companyName")
            o.required("companyName", rec.companyName, [&] { return o.string(); });
        else if (key == "address")
            o.optional(rec.address, [&] { return o.string(); });
        else if (key == "contactName")
            o.optional(rec.contactName, [&] { return o.string(); });
        else if (key == "phone")
            o.optional(rec.phone, [&] { return o.string(); });
        else if (key == "email")
            o.optional(rec.email, [&] { return o.string(); });
        else if (key == "notes")
            o.optional(rec.notes, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "companyName" });
    return rec;
}

BuyerRecord readBuyer(JsonReader& reader)
{
    BuyerRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "firstName")
            o.required("firstName", rec.firstName, [&] { return o.string(); });
        else if (key == "lastName")
            o.required("lastName", rec.lastName, [&] { return o.string(); });
        else if (key == "address")
            o.optional(rec.address, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "firstName", "lastName" });
    return rec;
}

// All four members are required, so a category without its symbol or colour stops the reading. The
// colour is taken as text and its form is not checked here.
CategoryRecord readCategory(JsonReader& reader)
{
    CategoryRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "name")
            o.required("name", rec.name, [&] { return o.string(); });
        else if (key == "symbol")
            o.required("symbol", rec.symbol, [&] { return o.string(); });
        else if (key == "colorHex")
            o.required("colorHex", rec.colorHex, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "name", "symbol", "colorHex" });
    return rec;
}

TagRecord readTag(JsonReader& reader)
{
    TagRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "name")
            o.required("name", rec.name, [&] { return o.string(); });
        else if (key == "colorHex")
            o.required("colorHex", rec.colorHex, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "name", "colorHex" });
    return rec;
}

// The renewal members are independent of "isRenewable": a renewable extension without frequency or
// next date is accepted, and so is the reverse. Code that uses the record has to cope with both.
ExtensionRecord readExtension(JsonReader& reader)
{
    ExtensionRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "provider")
            o.required("provider", rec.provider, [&] { return o.string(); });
        else if (key == "cost")
            o.optional(rec.cost, [&] { return o.number(); });
        else if (key == "durationMonths")
            o.required("durationMonths", rec.durationMonths, [&] { return o.integer(); });
        else if (key == "startDate")
            o.required("startDate", rec.startDate, [&] { return o.date(); });
        else if (key == "isRenewable")
            o.required("isRenewable", rec.isRenewable, [&] { return o.boolean(); });
        else if (key == "renewalFrequencyMonths")
            o.optional(rec.renewalFrequencyMonths, [&] { return o.integer(); });
        else if (key == "nextRenewalDate")
            o.optional(rec.nextRenewalDate, [&] { return o.date(); });
        else if (key == "notes")
            o.optional(rec.notes, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "provider", "durationMonths", "startDate", "isRenewable" });
    return rec;
}

// The kind is kept as text and not compared with a list of known kinds, and the end date is not
// compared with the start date. Such checks are left to whoever uses the record.
WarrantyRecord readWarranty(JsonReader& reader)
{
    WarrantyRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "kind")
            o.required("kind", rec.kind, [&] { return o.string(); });
        else if (key == "providerName")
            o.required("providerName", rec.providerName, [&] { return o.string(); });
        else if (key == "startDate")
            o.required("startDate", rec.startDate, [&] { return o.date(); });
        else if (key == "endDate")
            o.required("endDate", rec.endDate, [&] { return o.date(); });
        else if (key == "contractNumber")
            o.optional(rec.contractNumber, [&] { return o.string(); });
        else if (key == "alertLeadDays")
            o.optional(rec.alertLeadDays, [&] { return o.integer(); });
        else if (key == "notes")
            o.optional(rec.notes, [&] { return o.string(); });
        else
            reader.skipValue();
    }
    o.requireAll({ "id", "kind", "providerName", "startDate", "endDate" });
    return rec;
}

// The brand and category texts are required while the matching identifiers are optional. An
// identifier is checked for its form alone, not for whether the archive's lists contain such a
// record.
ItemRecord readItem(JsonReader& reader)
{
    ItemRecord rec;
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "id")
            o.required("id", rec.id, [&] { return o.uuid(); });
        else if (key == "title")
            o.required("title", rec.title, [&] { return o.string(); });
        else if (key == "category")
            o.required("category", rec.category, [&] { return o.string(); });
        else if (key == "brand")
            o.required("brand", rec.brand, [&] { return o.string(); });
        else if (key == "manufacturerID")
            o.optional(rec.manufacturerID, [&] { return o.uuid(); });
        else if (key == "modelNumber")
            o.optional(rec.modelNumber, [&] { return o.string(); });
        else if (key == "serialNumber")
            o.optional(rec.serialNumber, [&] { return o.string(); });
        else if (key == "purchaseDate")
            o.required("purchaseDate", rec.purchaseDate, [&] { return o.date(); });
        else if (key == "warrantyDurationMonths")
            o.required("warrantyDurationMonths", rec.warrantyDurationMonths, [&] { return o.integer(); });
        else if (key == "purchasePrice")
            o.optional(rec.purchasePrice, [&] { return o.number(); });
        else if (key == "currency")
            o.required("currency", rec.currency, [&] { return o.string(); });
        else if (key == "vendor")
            o.optional(rec.vendor, [&] { return o.string(); });
        else if (key == "notes")
            o.optional(rec.notes, [&] { return o.string(); });
        else if (key == "receiptOCRText")
            o.optional(rec.receiptOCRText, [&] { return o.string(); });
        else if (key == "extensions")
            o.required("extensions", rec.extensions, [&] { return o.list(&readExtension); });
        else if (key == "warranties")
            o.optional(rec.warranties, [&] { return o.list(&readWarranty); });
        else if (key == "brandID")
            o.optional(rec.brandID, [&] { return o.uuid(); });
        else if (key == "vendorID")
            o.optional(rec.vendorID, [&] { return o.uuid(); });
        else if (key == "buyerID")
            o.optional(rec.buyerID, [&] { return o.uuid(); });
        else if (key == "categoryID")
            o.optional(rec.categoryID, [&] { return o.uuid(); });
        else if (key == "tagIDs")
            o.optional(rec.tagIDs, [&] { return o.list(&ObjectReader::uuid); });
        else if (key == "alertLeadDays")
            o.optional(rec.alertLeadDays, [&] { return o.list(&ObjectReader::integer); });
        else if (key == "isSampleData")
            o.optional(rec.isSampleData, [&] { return o.boolean(); });
        else if (key == "repairability")
            o.optional(rec.repairability, [&] { return o.string(); });
        else if (key == "replacementValue")
            o.optional(rec.replacementValue, [&] { return o.number(); });
        else if (key == "lifecycle")
            o.optional(rec.lifecycle, [&] { return o.string(); });
        else if (key == "lifecycleDate")
            o.optional(rec.lifecycleDate, [&] { return o.date(); });
        else if (key == "resalePrice")
            o.optional(rec.resalePrice, [&] { return o.number(); });
        else
            reader.skipValue();
    }
    // The extensions belong to the required keys, so an item without any must carry an empty
    // array. A new required member needs an entry here too, otherwise its absence would leave the
    // record's initial value unnoticed.
    o.requireAll(
        { "id", "title", "category", "brand", "purchaseDate", "warrantyDurationMonths", "currency", "extensions" });
    return rec;
}

} // namespace

namespace
{

// The archive object; the "items" member is read by `items`.
Archive readArchiveWith(JsonReader& reader, const std::function<void(ObjectReader&, Archive&)>& items)
{
    Archive archive;
    // This reader is passed to the items handler, which has to call required() on it under the
    // name "items". The check after the loop looks for that bit, and a handler that merely
    // consumed the value would make the archive fail.
    ObjectReader o(reader);
    std::string_view key;
    reader.beginObject();
    while (reader.nextMember(key)) {
        if (key == "manufacturers")
            o.required("manufacturers", archive.manufacturers, [&] { return o.list(&readManufacturer); });
        else if (key == "items")
            items(o, archive);
        else if (key == "brands")
            o.optional(archive.brands, [&] { return o.list(&readBrand); });
        else if (key == "vendors")
            o.optional(archive.vendors, [&] { return o.list(&readVendor); });
        else if (key == "buyers")
            o.optional(archive.buyers, [&] { return o.list(&readBuyer); });
        else if (key == "categories")
            o.optional(archive.categories, [&] { return o.list(&readCategory); });
        else if (key == "tags")
            o.optional(archive.tags, [&] { return o.list(&readTag); });
        else
            reader.skipValue();
    }
    // By now the items handler has already run, so a missing "manufacturers" is reported after the
    // items have been read.
    o.requireAll({ "manufacturers", "items" });
    return archive;
}

} // namespace

// Reads one archive object and stops there: text after it is not examined, which is why
// decodeJSON() calls expectEnd() itself.
Archive readArchive(JsonReader& reader)
{
    return readArchiveWith(reader, [](ObjectReader& o, Archive& archive) {
        o.required("items", archive.items, [&] { return o.list(&readItem); });
    });
}

// Hands over each item as soon as it is read, and the returned archive's own item list is not
// filled. In the order written above, manufacturers, tags and vendors follow the items, so the
// callback runs before they are known. A later error still throws after items were delivered, so
// the caller must be ready to discard them.
Archive readArchive(JsonReader& reader, const std::function<void(ItemRecord&&)>& item)
{
    return readArchiveWith(reader, [&](ObjectReader& o, Archive&) {
        // There is no list to assign, so this flag stands in as the target. Going through
        // required() keeps the refusal of null and the seen bit the same as in the other overload,
        // and an empty array also counts as given.
        bool read = false;
        o.required("items", read, [&] {
            reader.beginArray();
            while (reader.nextElement())
                item(readItem(reader));
            return true;
        });
    });
}

Archive decodeJSON(const QByteArray& data)
{
    // The reader works on a view of the caller's bytes without copying them. The length is passed
    // explicitly, so a zero byte inside the data does not cut the document short.
    JsonReader reader(std::string_view(data.constData(), size_t(data.size())));
    Archive archive = readArchive(reader);
    // Run after the archive is complete, so a valid object followed by further content is refused
    // instead of being returned as if it were the whole document.
    reader.expectEnd();
    return archive;
}

} // namespace DataTransferService
