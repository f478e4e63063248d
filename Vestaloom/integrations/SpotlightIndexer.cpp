// Makes every item of the record book findable from the desktop's search.
#include "integrations/SpotlightIndexer.h"

#include "analytics/ItemFacts.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/ItemTag.h"
#include "model/WarrantyItem.h"
#include "model/WarrantyStatus.h"
#include "models/StoreReading.h"
#include "persistence/FreshMemory.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <array>
#include <utility>

namespace
{

// What the window's thread reads of an item: the rest of its entry, keywords included, is made
// on the worker.
struct ItemValues {
    QUuid id;
    QString title;
    QString brand;
    QString category;
    QString serialNumber;
    QStringList tags;
    WarrantyStatus status = WarrantyStatus::valid;
};

QStringList tagNames(const WarrantyItem& item)
{
    QStringList names;
    for (const ItemTag* tag : item.tags())
        names.append(tag->name());
    return names;
}

ItemValues valuesOf(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    return { item.id(), item.title(), item.brandName(), item.categoryName(), item.serialNumber().value_or(QString()),
        tagNames(item), item.status(now, calendar) };
}

// The statuses' names, read once on the window's thread.
using StatusNames = std::array<QString, 4>;
StatusNames statusNames()
{
    return { localizedName(WarrantyStatus::valid), localizedName(WarrantyStatus::expiringSoon),
        localizedName(WarrantyStatus::expired), localizedName(WarrantyStatus::renewalRequired) };
}

DesktopSearchEntry entryOf(ItemValues values, const QString& domain, const StatusNames& names)
{
    QStringList keywords;
    keywords.reserve(3 + values.tags.size());
    keywords << values.brand << values.category << values.serialNumber << values.tags;
    const QString identifier = TextKit::uuidText(values.id);
    const QString separator = QStringLiteral(" \u00B7 ");
    QString description;
    description.reserve(values.brand.size() + values.category.size() + 2 * separator.size() + 24);
    description.append(values.brand)
        .append(separator)
        .append(values.category)
        .append(separator)
        .append(names[size_t(values.status)]);
    // A UUID's text always forms a URL after the scheme and host: no parse needed.
    QString url = QStringLiteral("vestaloom://item/");
    url.append(identifier);
    return DesktopSearchEntry { identifier, domain, QStringLiteral("public.item"), values.title, values.title,
        std::move(description), std::move(keywords), std::move(url) };
}

} // namespace

QString SpotlightIndexer::domainIdentifier()
{
    return QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".items");
}

DesktopSearchEntry SpotlightIndexer::searchableItem(const WarrantyItem& item)
{
    return entryOf(valuesOf(item, VestaloomClock::now(), Calendar::current()), domainIdentifier(), statusNames());
}

namespace
{

void writeEntries(QList<ItemValues> values, const QString& path, const StatusNames& names)
{
    // Each item's entry is made as it is written and its values go with it: the pass holds the
    // values and the text, never every entry as well.
    const QString domain = SpotlightIndexer::domainIdentifier();
    DesktopSearchEntry entry;
    const QByteArray encoded = DesktopSearchIndex::encode(values.size(), [&](qsizetype i) -> const DesktopSearchEntry& {
        entry = entryOf(std::exchange(values[i], {}), domain, names);
        return entry;
    });
    values.clear();
    entry = {};
    DesktopSearchIndex::replaceAll(path, encoded);
}

QFuture<void> write(QList<ItemValues> values, const QString& path)
{
    return DesktopServiceFiles::run(
        DesktopServiceFiles::Queue::search, [path, values = std::move(values), names = statusNames()]() mutable {
            writeEntries(std::move(values), path, names);
        });
}

} // namespace

QFuture<void> SpotlightIndexer::index(const QList<WarrantyItem*>& items, const QString& path)
{
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    QList<ItemValues> values;
    values.reserve(items.size());
    for (const WarrantyItem* item : items)
        values.append(valuesOf(*item, now, calendar));
    return write(std::move(values), path);
}

QFuture<void> SpotlightIndexer::indexFacts(const ItemFactsIndex& index)
{
    return indexFacts(index, DesktopSearchIndex::filePath());
}

QFuture<void> SpotlightIndexer::indexFacts(const ItemFactsIndex& index, const QString& path)
{
    // The kept facts give the texts; the status is taken at the clock's instant, as for the items.
    ItemStatusRule rule(VestaloomClock::now(), index.calendar());
    // A household has few tags, shared by many items: each name is read once, and the items'
    // links are read in place rather than copied into a list of their own.
    QHash<const PersistentModel*, QString> tagName;
    QList<ItemValues> values;
    values.reserve(qsizetype(index.all().size()));
    for (const ItemFacts& f : index.all()) {
        const WarrantyItem& item = *f.item;
        const QList<PersistentModel*>& links = item.toMany(WarrantyItem::Tags);
        QStringList tags;
        tags.reserve(links.size());
        for (const PersistentModel* tag : links) {
            auto name = tagName.find(tag);
            if (name == tagName.end())
                name = tagName.insert(tag, static_cast<const ItemTag*>(tag)->name());
            tags.append(*name);
        }
        values.append({ f.id, f.title, f.brandName, f.categoryName, item.serialNumber().value_or(QString()),
            std::move(tags), rule.status(f) });
    }
    return write(std::move(values), path);
}

QFuture<void> SpotlightIndexer::indexStore(ModelContainer& container)
{
    return indexStore(container, DesktopSearchIndex::filePath());
}

QFuture<void> SpotlightIndexer::indexStore(ModelContainer& container, const QString& path)
{
    // Read by the shell's reader, written on the search queue. A pass asked later reads a later
    // store, so the last asked wins: an earlier one that finishes reading after it writes nothing.
    const quint64 ticket = DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::search);
    auto values = std::make_shared<QList<ItemValues>>();
    return StoreReading::runInSlices(container, WarrantyItem::descriptor(),
        [values, now = VestaloomClock::now(), calendar = Calendar::current()](
            ModelContext& context, const StoreReading::Token& token) {
            const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (i % StoreReading::itemsPerSlice == 0 && token.cancelled())
                    return;
                values->append(valuesOf(*items[i], now, calendar));
            }
        })
        .then([ticket, path, values, names = statusNames()] {
            return DesktopServiceFiles::run(DesktopServiceFiles::Queue::search, [ticket, path, values, names] {
                if (DesktopServiceFiles::admit(DesktopServiceFiles::Queue::search, ticket))
                    writeEntries(std::move(*values), path, names);
                values->clear();
                // The values were made on the reader's thread and are freed here, after its own
                // trim: without one, a whole park's worth would stay in its heap after each pass.
                giveBackFreedMemory();
            });
        })
        .unwrap();
}
