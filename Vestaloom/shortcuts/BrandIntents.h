// The intents over brands: list, create, update, delete, and the warranty ends of one brand.
#pragma once

#include "shortcuts/BrandEntity.h"
#include "shortcuts/IntentResult.h"
#include "shortcuts/WarrantyExpirationRecord.h"

#include <QList>
#include <optional>

class ReferenceIntentStore;

// Members are the parameters with the values a construction without arguments gives them. Texts
// are trimmed, and a text left empty counts as absent. Each change works in one context of its
// own, checks before it changes anything, and saves once.

struct ListBrandsIntent {
    static QString title();
    IntentResult<QList<BrandEntity>> perform(ReferenceIntentStore& store) const;
};

struct CreateBrandIntent {
    QString name;
    std::optional<QString> website;

    static QString title();
    // Required: the name. Creating a name twice makes two brands.
    IntentResult<BrandEntity> perform(ReferenceIntentStore& store) const;
};

struct UpdateBrandIntent {
    BrandEntity brand = BrandEntity::placeholder();
    QString name;
    std::optional<QString> website;

    static QString title();
    // Checks: brand, then name. A blank web site keeps the stored one.
    IntentResult<BrandEntity> perform(ReferenceIntentStore& store) const;
};

struct DeleteBrandsIntent {
    QList<BrandEntity> entities;

    static QString title();
    // Their items stay, without the link and with their own brand text.
    IntentDialog perform(ReferenceIntentStore& store) const;
};

struct BrandWarrantyExpirationsIntent {
    BrandEntity brand = BrandEntity::placeholder();

    static QString title();
    // The items linked to the brand, or whose brand name equals the brand's, case ignored.
    static QList<WarrantyExpirationRecord> records(ReferenceIntentStore& store, const QUuid& brandID);
    // The value is the lines "name : long date", one per record, or the message that there are none.
    IntentResult<QString> perform(ReferenceIntentStore& store) const;
};
