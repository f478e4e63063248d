// The intents over manufacturers: list, create, update, delete.
#pragma once

#include "shortcuts/IntentResult.h"
#include "shortcuts/ManufacturerEntity.h"

#include <QList>
#include <optional>

class ReferenceIntentStore;

// As the brand intents, with the manufacturer's fields. An update writes an optional field only
// when a non-blank value is given, so nothing can be cleared.

struct ListManufacturersIntent {
    static QString title();
    IntentResult<QList<ManufacturerEntity>> perform(ReferenceIntentStore& store) const;
};

struct CreateManufacturerIntent {
    QString name;
    std::optional<QString> website;
    std::optional<QString> supportPhone;
    std::optional<QString> notes;

    static QString title();
    IntentResult<ManufacturerEntity> perform(ReferenceIntentStore& store) const;
};

struct UpdateManufacturerIntent {
    ManufacturerEntity manufacturer = ManufacturerEntity::placeholder();
    QString name;
    std::optional<QString> website;
    std::optional<QString> supportPhone;
    std::optional<QString> notes;

    static QString title();
    // Checks: manufacturer, then name.
    IntentResult<ManufacturerEntity> perform(ReferenceIntentStore& store) const;
};

struct DeleteManufacturersIntent {
    QList<ManufacturerEntity> entities;

    static QString title();
    IntentDialog perform(ReferenceIntentStore& store) const;
};
