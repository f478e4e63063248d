// WarrantyCatalogRepository: how the screens read, add, remove and save items and attach shared contracts.
#pragma once

#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"

#include <QList>
#include <memory>

class ModelContext;

// Every operation but fetchItems() commits the whole context (every pending change, not only the
// record at hand). Persistence errors reach the caller unchanged: nothing is logged, retried or
// rolled back here, so after a failed save the changes stay pending for the caller to handle.
class WarrantyCatalogRepository
{
public:
    virtual ~WarrantyCatalogRepository() = default;

    // Every item, in the localised standard order of titles.
    virtual QList<WarrantyItem*> fetchItems() = 0;
    // The context takes the new item over; the answer is the item, now owned by the context.
    virtual WarrantyItem* insert(std::unique_ptr<WarrantyItem> item) = 0;
    // What goes with the item follows the store's delete rules.
    virtual void remove(WarrantyItem* item) = 0;
    virtual void save() = 0;
    // Membership is decided by `id`, not by object identity: two records with the same id are
    // the same item. Only the contract's side is written; the item's list follows.
    virtual void attach(SharedWarrantyExtension* contract, WarrantyItem* item) = 0;
    virtual void detach(SharedWarrantyExtension* contract, WarrantyItem* item) = 0;
};

// Over one model context of the store (the main context on the main thread); keeps no cache,
// so several repositories over one context see the same records.
class SwiftDataWarrantyCatalogRepository final : public WarrantyCatalogRepository
{
public:
    explicit SwiftDataWarrantyCatalogRepository(ModelContext& context)
        : context(context)
    {
    }

    QList<WarrantyItem*> fetchItems() override;
    WarrantyItem* insert(std::unique_ptr<WarrantyItem> item) override;
    void remove(WarrantyItem* item) override;
    void save() override;
    void attach(SharedWarrantyExtension* contract, WarrantyItem* item) override;
    void detach(SharedWarrantyExtension* contract, WarrantyItem* item) override;

    ModelContext& context;
};
