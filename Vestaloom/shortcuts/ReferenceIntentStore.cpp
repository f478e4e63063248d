// ReferenceIntentStore: lists, lookups and the deletion of devices.
#include "shortcuts/ReferenceIntentStore.h"

#include "base/StandardTextOrder.h"
#include "model/Brand.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceError.h"
#include "shortcuts/ProcessExit.h"
#include "shortcuts/ReferenceIntentError.h"
#include "text/TextKit.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace
{
// The kind's records, filtered and made into entities as the class comment says. `key` gives the
// sort key, `fields` the texts a search term is looked for in.
template <class Record, class Key, class Fields, class Make>
auto entitiesOf(ModelContainer* container, const std::optional<QList<QUuid>>& ids,
    const std::optional<QString>& matching, Key key, Fields fields, Make make)
{
    using Entity = decltype(make(std::declval<const Record&>()));
    // The records live in this context, so the entities have to be built from them before it is
    // released below.
    std::unique_ptr<ModelContext> context = container->newContext();
    QList<Record*> records = context->fetch<Record>();
    const StandardTextOrder order;
    // Stable, so records with equal names keep the order in which they were fetched.
    std::stable_sort(records.begin(), records.end(),
        [&](const Record* a, const Record* b) { return order.lessThan(key(*a), key(*b)); });

    // No list means no filter, while an empty list gives an empty set and so no entity. The loop
    // walks the records and not the identifiers: for A, A and an unknown X, the result holds A
    // once, at its sorted place.
    std::optional<QSet<QUuid>> wanted;
    if (ids)
        wanted = QSet<QUuid>(ids->cbegin(), ids->cend());
    // Folded once for the whole pass, as TextKit::localizedCaseInsensitiveContains folds it.
    std::optional<QString> needle;
    if (matching)
        needle = TextKit::foldCase(*matching);

    QList<Entity> result;
    for (const Record* record : std::as_const(records)) {
        if (wanted && !wanted->contains(record->id()))
            continue;
        if (needle) {
            // Every text contains the empty string, so without this test an empty term would list
            // everything. Here it matches nothing, and only an absent term lets all records
            // through.
            if (needle->isEmpty())
                continue;
            const QStringList texts = fields(*record);
            // The term must lie within a single text. For a device titled "Four" of brand "Acme",
            // "acm" matches but "four acme" does not.
            if (std::none_of(texts.cbegin(), texts.cend(),
                    [&](const QString& text) { return TextKit::foldCase(text).contains(*needle); }))
                continue;
        }
        result.append(make(*record));
    }
    ProcessExit::release(std::move(context));
    return result;
}

// Reads every record of the kind and stops at the first match. The pointer belongs to the caller's
// context and must not be used after it.
template <class Record> Record* lookUp(const QUuid& id, ModelContext& context, const char* kind)
{
    for (Record* record : context.fetch<Record>())
        if (record->id() == id)
            return record;
    throw ReferenceIntentError::notFound(QString::fromUtf8(kind));
}
} // namespace

ReferenceIntentStore::ReferenceIntentStore(ModelContainer* container, QObject* parent)
    : QObject(parent)
    , m_container(container)
{
}

bool ReferenceIntentStore::checkStore()
{
    // The flag is set before the check runs, so a check that throws is not run again; later calls
    // then answer from isDamaged() alone.
    if (!m_checked) {
        m_checked = true;
        m_container->checkIntegrity();
    }
    return !m_container->isDamaged();
}

std::unique_ptr<ModelContext> ReferenceIntentStore::openContext()
{
    // A damaged page can hide rows that a write would then leave unreachable for good.
    if (!checkStore())
        throw PersistenceError(
            PersistenceError::Code::Damaged, QStringLiteral("The store failed its quick check: nothing is written."));
    // Only contexts made here are wired to didSave. The lists and the count make their own
    // directly on the container, so they neither run the quick check nor report saves.
    std::unique_ptr<ModelContext> context = m_container->newContext();
    connect(context.get(), &ModelContext::didSave, this, &ReferenceIntentStore::didSave);
    return context;
}

QList<BrandEntity> ReferenceIntentStore::brandEntities(
    const std::optional<QList<QUuid>>& ids, const std::optional<QString>& matching)
{
    return entitiesOf<Brand>(
        m_container, ids, matching, [](const Brand& b) { return b.name(); },
        [](const Brand& b) { return QStringList { b.name() }; }, &BrandEntity::from);
}

QList<ManufacturerEntity> ReferenceIntentStore::manufacturerEntities(
    const std::optional<QList<QUuid>>& ids, const std::optional<QString>& matching)
{
    return entitiesOf<Manufacturer>(
        m_container, ids, matching, [](const Manufacturer& m) { return m.name(); },
        [](const Manufacturer& m) { return QStringList { m.name() }; }, &ManufacturerEntity::from);
}

QList<VendorEntity> ReferenceIntentStore::vendorEntities(
    const std::optional<QList<QUuid>>& ids, const std::optional<QString>& matching)
{
    return entitiesOf<Vendor>(
        m_container, ids, matching, [](const Vendor& v) { return v.companyName(); },
        [](const Vendor& v) { return QStringList { v.companyName() }; }, &VendorEntity::from);
}

QList<DeviceEntity> ReferenceIntentStore::deviceEntities(
    const std::optional<QList<QUuid>>& ids, const std::optional<QString>& matching)
{
    // Taken once, so that all devices of one list are converted with the same calendar.
    const Calendar calendar = Calendar::current();
    return entitiesOf<WarrantyItem>(
        m_container, ids, matching, [](const WarrantyItem& i) { return i.title(); },
        [](const WarrantyItem& i) {
            // A missing serial number becomes an empty text, which can never contain the non-empty
            // term.
            return QStringList { i.title(), i.brandName(), i.serialNumber().value_or(QString()) };
        },
        [&](const WarrantyItem& i) { return DeviceEntity::from(i, calendar); });
}

qint64 ReferenceIntentStore::deviceCount()
{
    std::unique_ptr<ModelContext> context = m_container->newContext();
    const qint64 count = context->fetchCount<WarrantyItem>();
    ProcessExit::release(std::move(context));
    return count;
}

// Goes through openContext(), so a damaged store makes it throw before anything is removed, and
// its single save is reported through didSave.
int ReferenceIntentStore::deleteDevices(const QList<QUuid>& ids)
{
    return deleteRecords<WarrantyItem>(ids);
}

// The noun completes the notFound message: here it reads "Ce marque n’existe plus."
Brand* ReferenceIntentStore::brand(const QUuid& id, ModelContext& context)
{
    return lookUp<Brand>(id, context, "marque");
}

Manufacturer* ReferenceIntentStore::manufacturer(const QUuid& id, ModelContext& context)
{
    return lookUp<Manufacturer>(id, context, "fabricant");
}

Vendor* ReferenceIntentStore::vendor(const QUuid& id, ModelContext& context)
{
    return lookUp<Vendor>(id, context, "vendeur");
}

WarrantyItem* ReferenceIntentStore::item(const QUuid& id, ModelContext& context)
{
    return lookUp<WarrantyItem>(id, context, "appareil");
}
