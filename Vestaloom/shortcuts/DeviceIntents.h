// The intents over devices (the items): list, create, update, delete.
#pragma once

#include "base/VestaloomClock.h"
#include "shortcuts/BrandEntity.h"
#include "shortcuts/DeviceEntity.h"
#include "shortcuts/IntentResult.h"
#include "shortcuts/VendorEntity.h"

#include <QDateTime>
#include <QList>
#include <optional>

class ReferenceIntentStore;

// Members are the parameters with the values a construction without arguments gives them. Each
// change works in one context of its own and saves it once, after every check: a failure leaves
// the store as it was. Checks fail with ReferenceIntentError in the order they are listed.

struct ListDevicesIntent {
    static QString title();
    // Every device by title; "Vestaloom a trouvé 3 appareils.".
    IntentResult<QList<DeviceEntity>> perform(ReferenceIntentStore& store) const;
    // The dialogue alone, from a count of the store: what the command line prints without --json.
    IntentDialog countOnly(ReferenceIntentStore& store) const;
};

struct CreateDeviceIntent {
    QString name;
    std::optional<BrandEntity> brand;
    std::optional<QString> serialNumber;
    QDateTime purchaseDate = VestaloomClock::now();
    qint64 warrantyDurationMonths = 24;
    std::optional<VendorEntity> vendor;

    static QString title();
    // Checks: brand, vendor, name, duration (1 to 1200 months). The new item is in the category
    // "Autre", in euros, without price or warranty record; its coverage is its own months.
    IntentResult<DeviceEntity> perform(ReferenceIntentStore& store) const;
};

struct UpdateDeviceIntent {
    DeviceEntity device = DeviceEntity::placeholder();
    std::optional<QString> name;
    std::optional<BrandEntity> brand;
    std::optional<QString> serialNumber;
    std::optional<QDateTime> purchaseDate;
    std::optional<qint64> warrantyDurationMonths;
    std::optional<VendorEntity> vendor;

    static QString title();
    // Checks: device, name, brand, duration, vendor. Only what is given changes, and a blank
    // serial number keeps the stored one: nothing can be removed. Saves even when nothing changed.
    IntentResult<DeviceEntity> perform(ReferenceIntentStore& store) const;
};

struct DeleteDevicesIntent {
    QList<DeviceEntity> entities;

    static QString title();
    // Each listed device once; devices already gone are ignored. "2 appareils supprimés.".
    IntentDialog perform(ReferenceIntentStore& store) const;
};
