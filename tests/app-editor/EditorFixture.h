// Fixture of the editor's tests: an in-memory store, reference records, a form with its repository.
#pragma once

#include "editor/ItemFormViewModel.h"
#include "editor/WarrantyItemRepository.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "store/WarrantyCatalogRepository.h"
#include "support/StoreFixture.h"

#include <QCoreApplication>
#include <memory>

// Gives an editor test a real store to work on and counts the saves that fail. The repository
// writes through the store's main context and the catalog; when it reports a failure, the handler
// adds one to the counter and rolls the context back, so a failed save leaves no pending change
// behind. The record makers only create objects in that context: a test calls save() itself before
// another context can read them. Forms from newForm() share the one repository, and both the
// handler and the form's clock point back into the fixture, so no form may outlive it.
class EditorFixture : public StoreFixture
{
protected:
    EditorFixture()
        : catalog(*context())
    {
        repository = std::make_shared<SwiftDataWarrantyItemRepository>(
            *context(), catalog, [this](ModelContext& c, const std::exception&) {
                ++failuresReported;
                c.rollback();
            });
    }

    // A save's follow-up runs on a later turn of the event loop: let it run while the store lives.
    ~EditorFixture() override { QCoreApplication::processEvents(); }

    EquipmentCategory* category(const QString& name, const QString& symbol = QStringLiteral("shippingbox"))
    {
        auto* c = context()->create<EquipmentCategory>();
        c->setName(name);
        c->setSymbol(symbol);
        return c;
    }
    Brand* brand(const QString& name)
    {
        auto* b = context()->create<Brand>();
        b->setName(name);
        return b;
    }
    Manufacturer* manufacturer(const QString& name)
    {
        auto* m = context()->create<Manufacturer>();
        m->setName(name);
        return m;
    }
    Vendor* vendor(const QString& name)
    {
        auto* v = context()->create<Vendor>();
        v->setCompanyName(name);
        return v;
    }
    Buyer* buyer(const QString& last)
    {
        auto* b = context()->create<Buyer>();
        b->setLastName(last);
        return b;
    }
    ItemTag* tag(const QString& name)
    {
        auto* t = context()->create<ItemTag>();
        t->setName(name);
        return t;
    }

    // The clock reads now at each call, not once here, so a test that moves now moves it for forms
    // already made. Without legalMonths the form receives no legal duration.
    std::unique_ptr<ItemFormViewModel> newForm(std::optional<qint64> legalMonths = std::nullopt)
    {
        auto form = std::make_unique<ItemFormViewModel>([this] { return now; }, legalMonths);
        form->setRepository(repository);
        return form;
    }

    SwiftDataWarrantyCatalogRepository catalog;
    std::shared_ptr<SwiftDataWarrantyItemRepository> repository;
    int failuresReported = 0;
};
