// GoogleTest printers for the results the transfer and backup tests compare, so a failure shows values.
#pragma once

#include "backup/BackupAttachment.h"
#include "backup/BackupBlobStore.h"
#include "backup/BackupDestinationStore.h"
#include "backup/BackupFile.h"
#include "backup/BackupManifest.h"
#include "backup/BackupReason.h"
#include "backup/BackupStore.h"
#include "backup/BlobDigest.h"
#include "support/ModelPrinting.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/CSVImportService.h"
#include "transfer/DataTransferService.h"

#include <QMap>
#include <gtest/gtest-printers.h>
#include <ostream>

// Keys with their values (GoogleTest alone would print the values only).
template <class K, class V> void PrintTo(const QMap<K, V>& map, std::ostream* os)
{
    *os << '{';
    // The first entry is preceded by a space and later ones by a comma, so two entries read "{ a:
    // 1, b: 2 }" and an empty map reads "{ }".
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        *os << (it == map.cbegin() ? " " : ", ") << testing::PrintToString(it.key()) << ": "
            << testing::PrintToString(it.value());
    *os << " }";
}

namespace CSVImportService
{
// Declared in the namespace of its type, because GoogleTest looks the printer up there and would
// not find it at global scope.
inline void PrintTo(SkipReason reason, std::ostream* os)
{
    *os << rawValue(reason).toStdString();
}
// PrintToString hands the member back to GoogleTest, so a container and its elements are printed
// by whatever overloads fit their types.
inline void PrintTo(const Report& report, std::ostream* os)
{
    *os << "Report { created " << report.created << ", skipped " << testing::PrintToString(report.skipped) << " }";
}
// Lists the new names themselves and not just how many there are, so a failure shows which one
// differs.
inline void PrintTo(const Preview& preview, std::ostream* os)
{
    *os << "Preview { willCreate " << preview.willCreate << ", skipped " << testing::PrintToString(preview.skipped)
        << ", categories " << testing::PrintToString(preview.newCategories) << ", brands "
        << testing::PrintToString(preview.newBrands) << ", manufacturers "
        << testing::PrintToString(preview.newManufacturers) << ", vendors "
        << testing::PrintToString(preview.newVendors) << ", buyers " << testing::PrintToString(preview.newBuyers)
        << ", tags " << testing::PrintToString(preview.newTags) << " }";
}
} // namespace CSVImportService

namespace DataTransferService
{
// Like the import service's printers, this one has to stay in the namespace of its type to be
// found.
inline void PrintTo(DuplicateMatchReason reason, std::ostream* os)
{
    *os << rawValue(reason).toStdString();
}
inline void PrintTo(const ImportPreview& preview, std::ostream* os)
{
    *os << "ImportPreview { items " << preview.archiveItemCount << ", create " << preview.itemsToCreate << ", skip "
        << preview.itemsToSkip << ", reasons " << testing::PrintToString(preview.duplicateReasons) << ", warnings "
        << testing::PrintToString(preview.warnings) << " }";
}
inline void PrintTo(const ImportReport& report, std::ostream* os)
{
    *os << "ImportReport { created " << report.createdItems << ", skipped " << report.skippedItems << " }";
}
// Records as the archive document writes them (to the second).
inline void PrintTo(const Archive& archive, std::ostream* os)
{
    // Encoding can throw, and a printer runs while a failure is being reported. Catching the
    // exception keeps that report going, and nothing has been written yet when the encoding fails,
    // so the fallback text stands alone.
    try {
        *os << encodeArchive(archive).toStdString();
    } catch (const std::exception& e) {
        *os << "<archive that cannot be written: " << e.what() << '>';
    }
}
inline void PrintTo(const ItemRecord& item, std::ostream* os)
{
    // Wraps the record in an archive whose other lists are empty and reuses the printer above, its
    // fallback included. The braces fill the members by position, so the item list must remain the
    // second member of Archive.
    PrintTo(Archive { {}, { item }, {}, {}, {}, {}, {} }, os);
}
} // namespace DataTransferService

inline void PrintTo(BackupReason reason, std::ostream* os)
{
    *os << rawValue(reason).toStdString();
}
inline void PrintTo(const BlobDigest& digest, std::ostream* os)
{
    *os << "blob " << digest.value().toStdString();
}
inline void PrintTo(const BackupFile& file, std::ostream* os)
{
    *os << "BackupFile { " << file.url.toStdString() << ", " << testing::PrintToString(file.createdAt) << ", "
        << rawValue(file.reason).toStdString() << ", " << file.byteCount << " bytes }";
}
// An enumeration nested in a class is looked up in the namespace around that class, so this
// overload is found at global scope.
inline void PrintTo(BackupAttachment::Owner owner, std::ostream* os)
{
    *os << rawValue(owner).toStdString();
}
// The owner's id and the file extension go through PrintToString, which picks the form for their
// types; the digest is written as its bare value, without the "blob" prefix used when a digest is
// printed alone.
inline void PrintTo(const BackupAttachment& attachment, std::ostream* os)
{
    *os << "BackupAttachment { " << rawValue(attachment.owner).toStdString() << ' '
        << testing::PrintToString(attachment.ownerID) << ", " << attachment.digest.value().toStdString() << ", "
        << attachment.byteCount << " bytes, " << testing::PrintToString(attachment.fileExtension) << " }";
}
inline void PrintTo(const BackupManifest& manifest, std::ostream* os)
{
    // A manifest that cannot be encoded is described by its error, for the same reason as an
    // archive: the printer must not throw in the middle of a failure message.
    try {
        *os << BackupManifest::encode(manifest).toStdString();
    } catch (const std::exception& e) {
        *os << "<manifest that cannot be written: " << e.what() << '>';
    }
}
// The report is nested through PrintToString, so a change to its own printer shows up here too.
inline void PrintTo(const BackupRestoreResult& result, std::ostream* os)
{
    *os << "BackupRestoreResult { " << testing::PrintToString(result.report) << ", restored "
        << result.attachmentsRestored << ", missing " << result.attachmentsMissing << " }";
}
inline void PrintTo(const BackupBlobStore::StoreError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}
inline void PrintTo(const BackupManifest::ManifestError& error, std::ostream* os)
{
    *os << error.message().toStdString();
}
// Any kind other than appPrivate prints as "folder", so a new enumerator would need its own branch
// to be told apart.
inline void PrintTo(BackupDestinationStore::Kind kind, std::ostream* os)
{
    *os << (kind == BackupDestinationStore::Kind::appPrivate ? "appPrivate" : "folder");
}
