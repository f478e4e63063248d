// WarrantyCatalogRepository: how the screens read, add, remove and save items and attach shared contracts.
#include "store/WarrantyCatalogRepository.h"

#include "base/StandardTextOrder.h"
#include "persistence/ModelContext.h"

#include <algorithm>
#include <vector>

QList<WarrantyItem*> SwiftDataWarrantyCatalogRepository::fetchItems()
{
    // The store's order, then a stable sort by title: one collation key per title instead of a
    // collation per comparison.
    const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();
    const StandardTextOrder order;
    struct Titled {
        QString title;
        QCollatorSortKey key;
        WarrantyItem* item;
    };
    std::vector<Titled> titled;
    titled.reserve(size_t(items.size()));
    for (WarrantyItem* item : items) {
        QString title = item->title();
        QCollatorSortKey key = order.key(title);
        titled.push_back({ std::move(title), std::move(key), item });
    }
    std::stable_sort(titled.begin(), titled.end(),
        [&](const Titled& a, const Titled& b) { return order.compare(a.title, a.key, b.title, b.key) < 0; });
    QList<WarrantyItem*> sorted;
    sorted.reserve(items.size());
    for (const Titled& t : titled)
        sorted.append(t.item);
    return sorted;
}

WarrantyItem* SwiftDataWarrantyCatalogRepository::insert(std::unique_ptr<WarrantyItem> item)
{
    WarrantyItem* inserted = context.insert(std::move(item));
    context.save();
    return inserted;
}

void SwiftDataWarrantyCatalogRepository::remove(WarrantyItem* item)
{
    context.remove(item);
    context.save();
}

void SwiftDataWarrantyCatalogRepository::save()
{
    context.save();
}

void SwiftDataWarrantyCatalogRepository::attach(SharedWarrantyExtension* contract, WarrantyItem* item)
{
    QList<WarrantyItem*> covered = contract->coveredItems();
    const QUuid id = item->id();
    const bool alreadyCovered
        = std::any_of(covered.cbegin(), covered.cend(), [&](const WarrantyItem* c) { return c->id() == id; });
    if (!alreadyCovered)
        covered.append(item);
    // Written back even when unchanged: the save below commits the context either way.
    contract->setCoveredItems(covered);
    context.save();
}

void SwiftDataWarrantyCatalogRepository::detach(SharedWarrantyExtension* contract, WarrantyItem* item)
{
    QList<WarrantyItem*> covered = contract->coveredItems();
    const QUuid id = item->id();
    covered.removeIf([&](const WarrantyItem* c) { return c->id() == id; });
    contract->setCoveredItems(covered);
    context.save();
}
