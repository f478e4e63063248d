// Makes every item of the record book findable from the desktop's search.
#include "integrations/SpotlightIndexer.h"

#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/ItemTag.h"
#include "model/WarrantyItem.h"
#include "model/WarrantyStatus.h"
#include "text/TextKit.h"

#include <array>

namespace
{

// What the window's thread reads of an item: the rest of its entry is made on the worker.
struct ItemValues {
    QUuid id;
    QString title;
    QString brand;
    QString category;
    QStringList keywords;
    WarrantyStatus status = WarrantyStatus::valid;
};

ItemValues valuesOf(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    ItemValues values { item.id(), item.title(), item.brandName(), item.categoryName(), {},
        item.status(now, calendar) };
    const QList<ItemTag*> tags = item.tags();
    values.keywords.reserve(3 + tags.size());
    values.keywords << values.brand << values.category << item.serialNumber().value_or(QString());
    for (const ItemTag* tag : tags)
        values.keywords.append(tag->name());
    return values;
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
        std::move(description), std::move(values.keywords), std::move(url) };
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

QFuture<void> SpotlightIndexer::index(const QList<WarrantyItem*>& items)
{
    return index(items, DesktopSearchIndex::filePath());
}

QFuture<void> SpotlightIndexer::index(const QList<WarrantyItem*>& items, const QString& path)
{
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    QList<ItemValues> values;
    values.reserve(items.size());
    for (const WarrantyItem* item : items)
        values.append(valuesOf(*item, now, calendar));
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::search,
        [path, values = std::move(values), domain = domainIdentifier(), names = statusNames()]() mutable {
            QList<DesktopSearchEntry> entries;
            entries.reserve(values.size());
            for (ItemValues& v : values)
                entries.append(entryOf(std::move(v), domain, names));
            values.clear();
            DesktopSearchIndex::replaceAll(path, entries);
        });
}
