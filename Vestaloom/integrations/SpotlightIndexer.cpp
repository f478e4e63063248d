// Makes every item of the record book findable from the desktop's search.
#include "integrations/SpotlightIndexer.h"

#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/ItemTag.h"
#include "model/WarrantyItem.h"
#include "model/WarrantyStatus.h"
#include "text/TextKit.h"

namespace
{

DesktopSearchEntry entryAt(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    const QString identifier = TextKit::uuidText(item.id());
    const QString brand = item.brandName();
    const QString category = item.categoryName();
    QStringList keywords { brand, category, item.serialNumber().value_or(QString()) };
    for (const ItemTag* tag : item.tags())
        keywords.append(tag->name());
    return DesktopSearchEntry {
        identifier,
        SpotlightIndexer::domainIdentifier(),
        QStringLiteral("public.item"),
        item.title(),
        item.title(),
        brand + QStringLiteral(" \u00B7 ") + category + QStringLiteral(" \u00B7 ")
            + localizedName(item.status(now, calendar)),
        keywords,
        // A UUID's text always forms a URL after the scheme and host: no parse needed.
        QStringLiteral("vestaloom://item/") + identifier,
    };
}

} // namespace

QString SpotlightIndexer::domainIdentifier()
{
    return QStringLiteral(VESTALOOM_BUNDLE_IDENTIFIER ".items");
}

DesktopSearchEntry SpotlightIndexer::searchableItem(const WarrantyItem& item)
{
    return entryAt(item, VestaloomClock::now(), Calendar::current());
}

QFuture<void> SpotlightIndexer::index(const QList<WarrantyItem*>& items)
{
    return index(items, DesktopSearchIndex::filePath());
}

QFuture<void> SpotlightIndexer::index(const QList<WarrantyItem*>& items, const QString& path)
{
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    QList<DesktopSearchEntry> entries;
    entries.reserve(items.size());
    for (const WarrantyItem* item : items)
        entries.append(entryAt(*item, now, calendar));
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::search,
        [path, entries = std::move(entries)] { DesktopSearchIndex::replaceAll(path, entries); });
}
