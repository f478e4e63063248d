// ReferenceIntentStore: what the intents and entity queries share to reach the record book.
#pragma once

#include "shortcuts/BrandEntity.h"
#include "shortcuts/DeviceEntity.h"
#include "shortcuts/ManufacturerEntity.h"
#include "shortcuts/VendorEntity.h"

#include "persistence/ModelContext.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <memory>
#include <optional>

class ModelContainer;

namespace VestaloomSchemaV5
{
class Brand;
class Manufacturer;
class Vendor;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Holds the process's container (without owning it) and nothing else: every list and the
// deletion open a context of their own, the lookups work in the caller's. Every operation runs
// on the container's thread and filters in memory: nothing is pushed down to the database.
//
// Lists: every record of the kind in the localised standard order of its name, kept to the
// given identifiers (each record once, unknown identifiers left out) and to the records one of
// whose search fields contains the term, case ignored (accents count).
// Lookups: the first record of the kind with that identifier, else ReferenceIntentError::notFound.
// Fetch and save errors pass through unchanged.
//
// didSave carries every save made through a context the store opened (openContext()), so the
// caller can tell other processes what changed.
class ReferenceIntentStore : public QObject
{
    Q_OBJECT
public:
    explicit ReferenceIntentStore(ModelContainer* container, QObject* parent = nullptr);

    ModelContainer* container() const { return m_container; }
    // Runs the store's quick check on the first call (later calls answer from it): false when
    // the store is damaged.
    bool checkStore();
    // A new context on the container, whose saves the store reports through didSave. Only for
    // writing: the first call runs the store's quick check, and on a damaged store it throws
    // PersistenceError::Code::Damaged instead, so nothing is written into it.
    std::unique_ptr<ModelContext> openContext();

    QList<BrandEntity> brandEntities(
        const std::optional<QList<QUuid>>& ids = std::nullopt, const std::optional<QString>& matching = std::nullopt);
    QList<ManufacturerEntity> manufacturerEntities(
        const std::optional<QList<QUuid>>& ids = std::nullopt, const std::optional<QString>& matching = std::nullopt);
    QList<VendorEntity> vendorEntities(
        const std::optional<QList<QUuid>>& ids = std::nullopt, const std::optional<QString>& matching = std::nullopt);
    // Matched against the title, the brand name and the serial number.
    QList<DeviceEntity> deviceEntities(
        const std::optional<QList<QUuid>>& ids = std::nullopt, const std::optional<QString>& matching = std::nullopt);
    // How many devices the store holds, counted without reading them.
    qint64 deviceCount();

    // Deletes the items with these identifiers (each once; unknown ones ignored) and saves once,
    // also when none was selected. Yields the number deleted.
    int deleteDevices(const QList<QUuid>& ids);
    // The same for the records of another kind (brands, manufacturers, vendors).
    template <class Record> int deleteRecords(const QList<QUuid>& ids);

    VestaloomSchemaV5::Brand* brand(const QUuid& id, ModelContext& context);
    VestaloomSchemaV5::Manufacturer* manufacturer(const QUuid& id, ModelContext& context);
    VestaloomSchemaV5::Vendor* vendor(const QUuid& id, ModelContext& context);
    VestaloomSchemaV5::WarrantyItem* item(const QUuid& id, ModelContext& context);

signals:
    void didSave(const ChangeNotice& notice);

private:
    ModelContainer* m_container;
    bool m_checked = false;
};

template <class Record> int ReferenceIntentStore::deleteRecords(const QList<QUuid>& ids)
{
    const std::unique_ptr<ModelContext> context = openContext();
    const QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    int deleted = 0;
    for (Record* record : context->template fetch<Record>()) {
        if (wanted.contains(record->id())) {
            context->remove(record);
            ++deleted;
        }
    }
    context->save();
    return deleted;
}
