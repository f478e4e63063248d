// WarrantyItemRepository: the item editor's persistence port, and its implementation over a model context.
#pragma once

#include "editor/WarrantyItemFormInput.h"

#include <QList>
#include <exception>
#include <functional>

class ModelContext;
class WarrantyCatalogRepository;
namespace VestaloomSchemaV5
{
class SharedWarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Every operation runs on the window's thread and saves at once.
class WarrantyItemRepository
{
public:
    virtual ~WarrantyItemRepository() = default;

    // Every item, in the catalogue's order; throws the store's error, unlogged.
    virtual QList<VestaloomSchemaV5::WarrantyItem*> fetchItems() = 0;
    // Creates (no item given) or updates the item from the input and saves; the item, or
    // nullptr when the save failed (already logged, rolled back and shown).
    virtual VestaloomSchemaV5::WarrantyItem* apply(
        const WarrantyItemFormInput& input, VestaloomSchemaV5::WarrantyItem* item)
        = 0;
    virtual bool save() = 0;
    virtual bool attach(VestaloomSchemaV5::SharedWarrantyExtension* contract, VestaloomSchemaV5::WarrantyItem* item)
        = 0;
    virtual bool detach(VestaloomSchemaV5::SharedWarrantyExtension* contract, VestaloomSchemaV5::WarrantyItem* item)
        = 0;
};

// Over the window's context and the core's catalogue repository on that same context. A failure
// is logged under "ItemForm" and handed to `reportFailure`, the application's failed-save
// reporter, which rolls the context back and shows "Enregistrement impossible".
class SwiftDataWarrantyItemRepository final : public WarrantyItemRepository
{
public:
    using FailureReporter = std::function<void(ModelContext& context, const std::exception& error)>;

    SwiftDataWarrantyItemRepository(
        ModelContext& context, WarrantyCatalogRepository& catalogRepository, FailureReporter reportFailure);

    QList<VestaloomSchemaV5::WarrantyItem*> fetchItems() override;
    // Takes in what other processes committed since the context last looked (a task run from
    // another session sends no notice), so that a form filled next shows the stored values. A
    // store that cannot be read is logged: the form then shows what the context holds.
    void takeInOtherWriters();
    VestaloomSchemaV5::WarrantyItem* apply(
        const WarrantyItemFormInput& input, VestaloomSchemaV5::WarrantyItem* item) override;
    bool save() override;
    bool attach(VestaloomSchemaV5::SharedWarrantyExtension* contract, VestaloomSchemaV5::WarrantyItem* item) override;
    bool detach(VestaloomSchemaV5::SharedWarrantyExtension* contract, VestaloomSchemaV5::WarrantyItem* item) override;

    ModelContext& context;
    WarrantyCatalogRepository& catalogRepository;

private:
    bool run(const std::function<void()>& operation);
    void rebuildWarranties(VestaloomSchemaV5::WarrantyItem& item, const WarrantyItemFormInput& input);

    FailureReporter m_reportFailure;
};
