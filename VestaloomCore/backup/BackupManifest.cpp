// BackupManifest: the content of one backup file and its JSON form, version 1.
#include "backup/BackupManifest.h"

#include "base/CoreStrings.h"
#include "text/TextKit.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/InternetDate.h"
#include "transfer/JsonReader.h"
#include "transfer/JsonWriter.h"

#include <functional>
#include <string_view>

BackupManifest::ManifestError::ManifestError(qint64 found, qint64 supported)
    : m_found(found)
    , m_supported(supported)
    , m_utf8(message().toStdString())
{
}

QString BackupManifest::ManifestError::message() const
{
    return LP("Cette sauvegarde vient d’une version plus récente de Vestaloom (format %1, cette version lit "
              "jusqu’au format %2).",
        { QString::number(m_found), QString::number(m_supported) });
}

// Takes no version: the member keeps its default, and decodeManifest sets the number it read
// afterwards.
BackupManifest::BackupManifest(
    QDateTime createdAt, BackupReason reason, DataTransferService::Archive archive, QList<BackupAttachment> attachments)
    : createdAt(std::move(createdAt))
    , reason(reason)
    , archive(std::move(archive))
    , attachments(std::move(attachments))
{
}

QSet<BlobDigest> BackupManifest::digests() const
{
    QSet<BlobDigest> set;
    // An upper bound, since several attachments may share a digest.
    set.reserve(attachments.size());
    for (const BackupAttachment& attachment : attachments)
        set.insert(attachment.digest);
    return set;
}

// With attachments A of 100 bytes, A again and B of 50, the total is 150: the second A is already
// in `counted` and is skipped.
qint64 BackupManifest::attachmentBytes() const
{
    QSet<BlobDigest> counted;
    qint64 total = 0;
    for (const BackupAttachment& attachment : attachments) {
        if (counted.contains(attachment.digest))
            continue;
        counted.insert(attachment.digest);
        total += attachment.byteCount;
    }
    return total;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace
{

// The members after "archive", in their order; the archive itself is the caller's.
void writeRest(JsonWriter& w, const QList<BackupAttachment>& attachments, const QDateTime& createdAt,
    BackupReason reason, qint64 version, const std::function<void()>& flush)
{
    // The calls follow the ascending key order of the format, here and inside each attachment, so
    // a new member has to be inserted at its alphabetical place.
    w.key("attachments");
    w.beginArray();
    for (const BackupAttachment& a : attachments) {
        w.beginObject();
        w.key("byteCount");
        w.value(a.byteCount);
        w.key("digest");
        w.beginObject();
        w.key("value");
        w.value(a.digest.value());
        w.endObject();
        // An absent extension is left out rather than written as null; readAttachment accepts both
        // forms.
        if (a.fileExtension) {
            w.key("fileExtension");
            w.value(*a.fileExtension);
        }
        w.key("owner");
        w.value(rawValue(a.owner));
        w.key("ownerID");
        w.value(a.ownerID);
        w.endObject();
        // Called between attachments, so a long list also leaves in pieces.
        flush();
    }
    w.endArray();
    w.key("createdAt");
    w.value(createdAt);
    w.key("reason");
    w.value(rawValue(reason));
    w.key("version");
    w.value(version);
    // Closes the top-level object, which the caller opened before writing "archive".
    w.endObject();
}

} // namespace

QByteArray BackupManifest::encode(const BackupManifest& manifest)
{
    JsonWriter w;
    // An estimate that spares reallocations; it sets no limit on the text.
    w.reserve(manifest.archive.items.size() * 1200 + manifest.attachments.size() * 260 + 4096);
    w.beginObject();
    w.key("archive");
    DataTransferService::writeArchive(w, manifest.archive);
    // The flush does nothing here because take() must return the whole document.
    writeRest(w, manifest.attachments, manifest.createdAt, manifest.reason, manifest.version, [] {});
    return w.take();
}

qint64 BackupManifest::write(QIODevice& device, const QDateTime& createdAt, BackupReason reason,
    const DataTransferService::Archive& references, const DataTransferService::ItemSource& items,
    const std::function<const QList<BackupAttachment>&()>& attachments)
{
    // The threshold is 1,048,576. Twice that is reserved because a flush happens only between
    // records, so the text passes the threshold by part of a record before it leaves.
    constexpr qsizetype piece = qsizetype(1) << 20;
    JsonWriter w;
    w.reserve(2 * piece);
    qint64 written = 0;
    bool refused = false;
    // Sends the text once it has reached a piece. The size is added before flushTo, and the count
    // relies on flushTo emptying the writer. After a refusal it does nothing more, and the
    // function ends with -1.
    const auto flush = [&] {
        if (w.text().size() < piece || refused)
            return;
        written += w.text().size();
        refused = !w.flushTo(device);
    };
    // Wraps the caller's source so that asking for an item first flushes what the previous ones
    // produced. It refers to local variables and must not outlive this call.
    DataTransferService::ItemSource flushing { items.count, [&](qsizetype i) -> const DataTransferService::ItemRecord& {
                                                  flush();
                                                  return items.item(i);
                                              } };
    w.beginObject();
    w.key("archive");
    DataTransferService::writeArchive(w, references, flushing);
    // attachments() has to be called after writeArchive has returned: a list gathered while the
    // items are read would be incomplete any earlier.
    writeRest(w, attachments(), createdAt, reason, currentVersion, flush);
    // The remainder is sent whatever its size. After a refusal the test below does not touch the
    // device again.
    written += w.text().size();
    if (refused || !w.flushTo(device))
        return -1;
    return written;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace
{

// Throws the same error type as a malformed document, so inside decodeManifest an absent member
// also leads to the look at the version.
[[noreturn]] void missing(const char* member)
{
    throw ArchiveCodingError(
        QStringLiteral("Sauvegarde illisible : le membre « %1 » manque.").arg(QString::fromLatin1(member)));
}

BlobDigest readDigest(JsonReader& r)
{
    std::optional<QString> value;
    std::string key;
    r.beginObject();
    // Members are taken in any order and unknown ones skipped, so presence can be judged only
    // after the loop.
    while (r.nextMember(key)) {
        if (key == "value")
            value = r.readString();
        else
            r.skipValue();
    }
    if (!value)
        missing("value");
    // Taken as written: the blob store decides whether the text names a blob.
    return BlobDigest(*value);
}

BackupAttachment readAttachment(JsonReader& r)
{
    BackupAttachment a;
    // The fields of `a` have no state for "not read", so these flags record which members
    // appeared; fileExtension has none because it is optional.
    bool hasOwner = false, hasOwnerID = false, hasDigest = false, hasByteCount = false;
    std::string key;
    r.beginObject();
    while (r.nextMember(key)) {
        if (key == "byteCount") {
            a.byteCount = r.readInteger();
            hasByteCount = true;
        } else if (key == "digest") {
            a.digest = readDigest(r);
            hasDigest = true;
        } else if (key == "fileExtension") {
            // Null means the same as an absent extension.
            if (r.consumeNull())
                a.fileExtension.reset();
            else
                a.fileExtension = r.readString();
        } else if (key == "owner") {
            const QString text = r.readString();
            const auto owner = BackupAttachment::ownerFromRawValue(text);
            // The dereference that follows relies on r.fail not returning; the identifier and the
            // top-level date and reason are read the same way.
            if (!owner)
                r.fail(QStringLiteral("propriétaire inconnu « %1 »").arg(text));
            a.owner = *owner;
            hasOwner = true;
        } else if (key == "ownerID") {
            const QString text = r.readString();
            const auto id = TextKit::parseUuid(text);
            if (!id)
                r.fail(QStringLiteral("identifiant mal formé « %1 »").arg(text));
            a.ownerID = *id;
            hasOwnerID = true;
        } else {
            r.skipValue();
        }
    }
    if (!hasByteCount)
        missing("byteCount");
    if (!hasDigest)
        missing("digest");
    if (!hasOwner)
        missing("owner");
    if (!hasOwnerID)
        missing("ownerID");
    return a;
}

// The top-level "version" of a document that did not read as a whole, when it has one.
std::optional<qint64> versionOnly(const QByteArray& bytes)
{
    // Reads the document again from its start and skips everything but the version, so an archive
    // or attachment of an unfamiliar shape does not matter. Broken syntax met on the way still
    // gives nothing, and the caller then reports its first error.
    try {
        JsonReader r(std::string_view(bytes.constData(), size_t(bytes.size())));
        std::optional<qint64> version;
        std::string key;
        r.beginObject();
        while (r.nextMember(key)) {
            if (key == "version")
                version = r.readInteger();
            else
                r.skipValue();
        }
        return version;
    } catch (const ArchiveCodingError&) {
        return std::nullopt;
    }
}

BackupManifest decodeManifest(const QByteArray& bytes, bool keepingItems)
{
    using ManifestError = BackupManifest::ManifestError;
    constexpr qint64 currentVersion = BackupManifest::currentVersion;
    // Each stays empty until its member is read, which tells an absent member from an empty one:
    // "attachments": [] is accepted, no "attachments" is not.
    std::optional<DataTransferService::Archive> archive;
    std::optional<QList<BackupAttachment>> attachments;
    std::optional<QDateTime> createdAt;
    std::optional<BackupReason> reason;
    std::optional<qint64> version;
    try {
        JsonReader r(std::string_view(bytes.constData(), size_t(bytes.size())));
        std::string key;
        r.beginObject();
        while (r.nextMember(key)) {
            if (key == "archive") {
                // Without items, the callback receives each record and lets it go; the archive
                // still passes through readArchive, so its errors are still raised.
                archive = keepingItems ? DataTransferService::readArchive(r)
                                       : DataTransferService::readArchive(r, [](DataTransferService::ItemRecord&&) {});
            } else if (key == "attachments") {
                QList<BackupAttachment> list;
                r.beginArray();
                while (r.nextElement())
                    list.append(readAttachment(r));
                attachments = std::move(list);
            } else if (key == "createdAt") {
                std::string text;
                r.readUtf8String(text);
                createdAt = InternetDate::parse(text);
                if (!createdAt)
                    r.fail(QStringLiteral("date mal formée « %1 »").arg(QString::fromStdString(text)));
            } else if (key == "reason") {
                const QString text = r.readString();
                reason = backupReasonFromRawValue(text);
                if (!reason)
                    r.fail(QStringLiteral("motif inconnu « %1 »").arg(text));
            } else if (key == "version") {
                version = r.readInteger();
            } else {
                r.skipValue();
            }
        }
        // Refuses text left after the closing brace.
        r.expectEnd();
        if (!archive)
            missing("archive");
        if (!attachments)
            missing("attachments");
        if (!createdAt)
            missing("createdAt");
        if (!reason)
            missing("reason");
        if (!version)
            missing("version");
    } catch (const ArchiveCodingError&) {
        // A later format may not read as this one: say so rather than "unreadable".
        if (const auto found = versionOnly(bytes); found && *found > currentVersion)
            throw ManifestError::futureVersion(*found, currentVersion);
        // The version is known and supported, or could not be found: the first error, which says
        // what is wrong with the document, goes on unchanged.
        throw;
    }
    // A later format may still read without error as this one. A version 2 file with all five
    // members gets here and is refused all the same, since its meaning may have changed.
    if (*version > currentVersion)
        throw ManifestError::futureVersion(*version, currentVersion);
    // All five values are present here, because missing() throws for each absent one.
    BackupManifest manifest(*createdAt, *reason, std::move(*archive), std::move(*attachments));
    manifest.version = *version;
    return manifest;
}

} // namespace

BackupManifest BackupManifest::decode(const QByteArray& bytes)
{
    return decodeManifest(bytes, true);
}

BackupManifest BackupManifest::decodeWithoutItems(const QByteArray& bytes)
{
    return decodeManifest(bytes, false);
}
