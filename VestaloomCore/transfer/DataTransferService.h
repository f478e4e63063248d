// The JSON archive's export, duplicate rule, import and preview, and the CSV export of items.
#pragma once

#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/ArchiveRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ModelContext;
namespace VestaloomSchemaV5
{
class Brand;
class Buyer;
class DeviceWarranty;
class EquipmentCategory;
class ItemTag;
class Manufacturer;
class Vendor;
class WarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Stateless operations on the record book's exchange formats. The screens export with json()
// and csv(), read archive files with decodeJSON() (ArchiveCoding.h) and import them with
// importArchive(); the backups embed the archive of json() in their manifests and restore with
// applyArchive(). An import adds what is missing and changes nothing present: reference rows
// by identifier, items unless duplicateReason() finds them already there.
namespace DataTransferService
{

// Why an archived item counts as already present.
enum class DuplicateMatchReason { identifier, serialNumber, businessFingerprint };

const QList<DuplicateMatchReason>& allDuplicateMatchReasons();
QString rawValue(DuplicateMatchReason reason); // "identifier", "serialNumber", "businessFingerprint"
std::optional<DuplicateMatchReason> duplicateMatchReasonFromRawValue(const QString& text);

// The dry run of an import: counts of item records created and skipped, and warnings.
struct ImportPreview {
    qint64 archiveItemCount = 0;
    qint64 itemsToCreate = 0;
    qint64 itemsToSkip = 0;
    QMap<DuplicateMatchReason, qint64> duplicateReasons; // reasons that occurred only
    QStringList warnings;

    bool isValid() const { return warnings.isEmpty(); }
    bool operator==(const ImportPreview&) const = default;
};

struct ImportReport {
    qint64 createdItems = 0;
    qint64 skippedItems = 0;

    bool operator==(const ImportReport&) const = default;
};

// --- Export ------------------------------------------------------------------------------

// The archive document of the given rows, each list written in its order, every row once per
// occurrence. Throws ArchiveCodingError when an amount is not finite; no bytes then.
QByteArray json(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers, const QList<VestaloomSchemaV5::Brand*>& brands,
    const QList<VestaloomSchemaV5::Vendor*>& vendors, const QList<VestaloomSchemaV5::Buyer*>& buyers,
    const QList<VestaloomSchemaV5::EquipmentCategory*>& categories, const QList<VestaloomSchemaV5::ItemTag*>& tags);

// The archive value of the same rows (what json() encodes).
Archive archive(const QList<VestaloomSchemaV5::WarrantyItem*>& items,
    const QList<VestaloomSchemaV5::Manufacturer*>& manufacturers, const QList<VestaloomSchemaV5::Brand*>& brands,
    const QList<VestaloomSchemaV5::Vendor*>& vendors, const QList<VestaloomSchemaV5::Buyer*>& buyers,
    const QList<VestaloomSchemaV5::EquipmentCategory*>& categories, const QList<VestaloomSchemaV5::ItemTag*>& tags);

// --- Duplicate rule ----------------------------------------------------------------------

// Folded without case and diacritics in the current locale, trimmed of white space and line
// breaks, lower case.
QString normalizedComparisonText(const QString& text);

// "title|brand|model|y-m-d" of the normalised texts and the purchase day in GMT (no leading
// zeros); absent when the title, brand or model normalises to the empty text.
std::optional<QString> fingerprint(const QString& title, const QString& brand,
    const std::optional<QString>& modelNumber, const QDateTime& purchaseDate);

// The first ground on which the record matches an item of the list: identifier, then
// normalised serial number, then fingerprint (the item side uses its brandName); none when new.
std::optional<DuplicateMatchReason> duplicateReason(
    const ItemRecord& record, const QList<VestaloomSchemaV5::WarrantyItem*>& items);

// --- Import --------------------------------------------------------------------------------

// Counts what importArchive() would create and skip, and warns about nameless records and
// invalid warranty durations. Reads the context, changes nothing.
ImportPreview previewImport(const Archive& archive, ModelContext& context);

// The import entry of the screens: applyArchive() with the same arguments.
ImportReport importArchive(const Archive& archive, ModelContext& context, const QDateTime& now = VestaloomClock::now());

// Adds the reference rows whose identifiers the context lacks, then every item record that is
// not a duplicate, with its warranties and extensions, keeping the archive's identifiers;
// saves once. `now` is the creation date of the new reference rows. Values that do not fit are
// corrected (category "Autre", warranty kind "Fabricant", duration 24 months) or dropped
// (links to unknown rows).
//
// The import is one unit: when a fetch or the save fails, the context is brought back to
// where it was before the call (see ImportUnit.h) and the store's error is raised. An item
// whose purchase date or derived warranty end lies outside the years 1 to 9999 (DateRange)
// stops it before anything is added, with an ArchiveCodingError that names the item.
ImportReport applyArchive(const Archive& archive, ModelContext& context, const QDateTime& now);

// Builders of the import: new, uninserted records carrying the record's values.
std::unique_ptr<VestaloomSchemaV5::WarrantyExtension> makeExtension(const ExtensionRecord& record);
std::unique_ptr<VestaloomSchemaV5::DeviceWarranty> makeWarranty(const WarrantyRecord& record);
// The stand-in of a record counted as new by the preview: never inserted, no links.
std::unique_ptr<VestaloomSchemaV5::WarrantyItem> previewItem(const ItemRecord& record);

// --- CSV export -----------------------------------------------------------------------------

// The items as CSV in the 18 columns of CSVImportService::columns(): a header line and one
// line per item, every cell quoted, ";" between cells, "\n" between lines and none after the
// last. "Expiration" and "Statut" are computed at `now` in `calendar`. Cannot fail.
QByteArray csv(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QDateTime& now = VestaloomClock::now(),
    const Calendar& calendar = Calendar::current());

} // namespace DataTransferService
