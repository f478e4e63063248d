// Fixture of the detail page's tests: complete services over an empty store, and record factories.
#pragma once

#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "support/app/AppServicesFixture.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <gtest/gtest.h>

// The clock is pinned at 15 March 2026, noon in Paris (AppServicesFixture).
class DetailFixture : public ::testing::Test
{
protected:
    // Runs queued work while the services still exist: members are destroyed after the
    // destructor's body, so anything a save put off to a later turn finds the store and the
    // screens in place.
    ~DetailFixture() override { QCoreApplication::processEvents(); }

    ModelContext& context() { return *app.services.context; }
    // Takes wall-clock time in Paris. The default hour is noon, so a bare date falls at the same
    // time of day as the pinned clock.
    static QDateTime paris(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone("Europe/Paris"));
    }
    static QDateTime now() { return AppServicesFixture::pinnedNow(); }

    // With the defaults the item was bought exactly one year before the pinned now and is covered
    // until 15 March 2027, so it counts as under warranty. Like the other factories, it creates
    // the record in the context but leaves saving to the test.
    WarrantyItem* item(const QString& title, const QDateTime& purchase = paris(2025, 3, 15), qint64 months = 24)
    {
        return context().create<WarrantyItem>(QUuid::createUuid(), title, ItemCategory::other, QString(), nullptr,
            std::nullopt, std::nullopt, purchase, months, std::nullopt, QStringLiteral("EUR"), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {}, false);
    }
    // The link to the owner is set after creation, since the constructor takes no item.
    DeviceWarranty* warranty(WarrantyItem* owner, WarrantyKind kind, const QDateTime& start, const QDateTime& end,
        const QString& provider = QStringLiteral("Fournisseur"))
    {
        auto* w = context().create<DeviceWarranty>(
            QUuid::createUuid(), kind, provider, start, end, std::nullopt, std::nullopt, std::nullopt);
        w->setItem(owner);
        return w;
    }
    // The start is fixed at 1 January 2025 and the end is not checked against it, so a test may
    // pass an earlier end to get a contract that is long over.
    SharedWarrantyExtension* contract(const QString& name, const QList<WarrantyItem*>& covered, const QDateTime& end)
    {
        auto* c = context().create<SharedWarrantyExtension>(
            QUuid::createUuid(), name, QStringLiteral("Assureur"), paris(2025, 1, 1), end, std::nullopt, std::nullopt);
        c->setCoveredItems(covered);
        return c;
    }
    // Left out, e-mail and phone are absent, which is not the same as an empty text; the contact
    // tests use both.
    Vendor* vendor(const QString& name, std::optional<QString> email = {}, std::optional<QString> phone = {})
    {
        auto* v = context().create<Vendor>();
        v->setCompanyName(name);
        v->setEmail(email);
        v->setPhone(phone);
        return v;
    }
    Manufacturer* manufacturer(const QString& name)
    {
        auto* m = context().create<Manufacturer>();
        m->setName(name);
        return m;
    }
    Buyer* buyer(const QString& first, const QString& last)
    {
        auto* b = context().create<Buyer>();
        b->setFirstName(first);
        b->setLastName(last);
        return b;
    }
    ItemTag* tag(const QString& name, const QString& colorHex = QStringLiteral("#6C5CE7"))
    {
        auto* t = context().create<ItemTag>();
        t->setName(name);
        t->setColorHex(colorHex);
        return t;
    }
    void save() { context().save(); }

    AppServicesFixture app;
};
