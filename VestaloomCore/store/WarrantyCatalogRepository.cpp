// WarrantyCatalogRepository: how the screens read, add, remove and save items and attach shared contracts.
#include "store/WarrantyCatalogRepository.h"

#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <algorithm>

QList<WarrantyItem*> SwiftDataWarrantyCatalogRepository::fetchItems()
{
    FetchDescriptor<WarrantyItem> descriptor;
    descriptor.sortBy.push_back([](const WarrantyItem& a, const WarrantyItem& b) {
        return TextKit::localizedStandardCompare(a.title(), b.title());
    });
    return context.fetch(descriptor);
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
