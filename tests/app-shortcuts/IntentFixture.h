// Fixture of the intent tests: an in-memory store, the intent store over it, and record factories.
#pragma once

#include "base/VestaloomClock.h"
#include "model/Brand.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "shortcuts/ReferenceIntentError.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <functional>
#include <ostream>

inline void PrintTo(const ReferenceIntentError& error, std::ostream* os)
{
    *os << "ReferenceIntentError(" << error.errorDescription().toStdString() << ")";
}

// The intents read the real clock, so dates that decide a status are taken from it.
class IntentFixture : public StoreFixture
{
protected:
    IntentFixture()
        : store(container())
    {
    }

    // Saved records, so the intents' own contexts see them.
    Brand* makeBrand(const QString& name, std::optional<QString> website = std::nullopt)
    {
        auto* brand = context()->create<Brand>(QUuid::createUuid(), name, website, now);
        context()->save();
        return brand;
    }
    Vendor* makeVendor(const QString& companyName)
    {
        auto* vendor = context()->create<Vendor>(QUuid::createUuid(), companyName, QStringLiteral("1 rue du Port"),
            QStringLiteral("Léa"), QStringLiteral("01 02 03 04 05"), QStringLiteral("lea@example.fr"),
            QStringLiteral("Fidèle"), now);
        context()->save();
        return vendor;
    }
    Manufacturer* makeManufacturer(const QString& name)
    {
        auto* manufacturer = context()->create<Manufacturer>(QUuid::createUuid(), name,
            QStringLiteral("https://example.fr"), QStringLiteral("0800 00 00 00"), QStringLiteral("SAV rapide"));
        context()->save();
        return manufacturer;
    }
    // An item bought `monthsAgo` months before the clock's now, with `months` of its own.
    WarrantyItem* makeSavedItem(const QString& title, int monthsAgo = 0, qint64 months = 24)
    {
        const QDateTime purchase = Calendar::current().addingMonths(-monthsAgo, VestaloomClock::now()).value();
        WarrantyItem* item = makeItem(title, purchase, months);
        context()->save();
        return item;
    }

    // Counts of the stored records, read in a fresh context.
    template <class T> int stored() { return container()->newContext()->fetchCount<T>(); }

    // Runs the action and answers the ReferenceIntentError it threw.
    static std::optional<ReferenceIntentError> errorOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const ReferenceIntentError& error) {
            return error;
        }
        return std::nullopt;
    }

    ReferenceIntentStore store;
};
