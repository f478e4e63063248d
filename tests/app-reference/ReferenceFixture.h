// Fixture of the reference screens' tests: services over an in-memory store, a window state, records.
#pragma once

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "support/app/AppServicesFixture.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

// Gives each test its own services, window state and records. The helpers insert records with a
// fixed content, and the tests then change what matters to them and call save.
class ReferenceFixture : public ::testing::Test
{
protected:
    // This body runs before the members are destroyed, so dialogs still open are deleted while the
    // services and the window state they may use still exist.
    ~ReferenceFixture() override
    {
        // Sheets opened by the tests close with the fixture.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
    }

    ModelContext& context() { return *app.services.context; }
    AppServices& services() { return app.services; }
    void save() { context().save(); }
    // Fails one save only; the next goes through again, which the tests use to retry. It must be
    // called after the records themselves have been saved.
    void failNextSave() { context().container()->failNextSave(QStringLiteral("disque plein")); }

    Brand* brand(const QString& name)
    {
        // The context takes over the record, and the pointer returned is for use only: a test must
        // not delete it. The other helpers work the same way.
        return context().insert(std::make_unique<Brand>(QUuid::createUuid(), name, std::nullopt, app.pinnedNow()));
    }
    Buyer* buyer(const QString& first, const QString& last)
    {
        return context().insert(
            std::make_unique<Buyer>(QUuid::createUuid(), first, last, std::nullopt, app.pinnedNow()));
    }
    Vendor* vendor(const QString& name)
    {
        // All optional details start absent, so a test sets just the ones it looks at.
        return context().insert(std::make_unique<Vendor>(QUuid::createUuid(), name, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, app.pinnedNow()));
    }
    Manufacturer* manufacturer(const QString& name)
    {
        return context().insert(
            std::make_unique<Manufacturer>(QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt));
    }
    ItemTag* tag(const QString& name, const QString& hex = QStringLiteral("#6C5CE7"))
    {
        return context().insert(std::make_unique<ItemTag>(QUuid::createUuid(), name, hex, app.pinnedNow()));
    }
    EquipmentCategory* category(
        const QString& name, std::optional<qint64> months = std::nullopt, const QString& symbol = QStringLiteral("tv"))
    {
        return context().insert(std::make_unique<EquipmentCategory>(
            QUuid::createUuid(), name, symbol, QStringLiteral("#4A90E2"), app.pinnedNow(), months));
    }
    WarrantyItem* item(const QString& title)
    {
        auto* i = context().create<WarrantyItem>();
        i->setId(QUuid::createUuid());
        i->setTitle(title);
        // Bought 100 days ago with 24 months of warranty, the item has well over a year left at
        // the pinned time.
        i->setPurchaseDate(app.pinnedNow().addDays(-100));
        i->setWarrantyDurationMonths(24);
        return i;
    }
    DeviceWarranty* warranty(WarrantyItem* of, const QString& provider, const QDateTime& end)
    {
        // The start is always two years before the end, so a test places a warranty in time with
        // its end alone.
        auto* w = context().insert(std::make_unique<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
            provider, end.addYears(-2), end, std::nullopt, std::nullopt, std::nullopt));
        // Without an item the warranty is stored unattached, as the page for an unknown item
        // needs.
        if (of)
            of->appendWarranty(w);
        return w;
    }
    SharedWarrantyExtension* contract(const QString& name, const QString& provider = QString())
    {
        // Runs for one year from the pinned time. The provider is empty unless given, which the
        // contract page's placeholder relies on.
        return context().insert(std::make_unique<SharedWarrantyExtension>(QUuid::createUuid(), name, provider,
            app.pinnedNow(), app.pinnedNow().addYears(1), std::nullopt, std::nullopt));
    }

    AppServicesFixture app;
    MainWindowState window;
};
