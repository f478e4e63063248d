// The intents over vendors: list, create, update, delete.
#pragma once

#include "shortcuts/IntentResult.h"
#include "shortcuts/VendorEntity.h"

#include <QList>
#include <optional>

class ReferenceIntentStore;

// As the brand intents, with the vendor's fields; a vendor is named by its company name. No
// format check is made: an e-mail address or a phone number is stored as typed, trimmed. An
// update writes an optional field only when a non-blank value is given.

struct ListVendorsIntent {
    static QString title();
    IntentResult<QList<VendorEntity>> perform(ReferenceIntentStore& store) const;
};

struct CreateVendorIntent {
    QString companyName;
    std::optional<QString> address;
    std::optional<QString> contactName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> notes;

    static QString title();
    IntentResult<VendorEntity> perform(ReferenceIntentStore& store) const;
};

struct UpdateVendorIntent {
    VendorEntity vendor = VendorEntity::placeholder();
    QString companyName;
    std::optional<QString> address;
    std::optional<QString> contactName;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> notes;

    static QString title();
    // Checks: vendor, then company name.
    IntentResult<VendorEntity> perform(ReferenceIntentStore& store) const;
};

struct DeleteVendorsIntent {
    QList<VendorEntity> entities;

    static QString title();
    // Their items stay, without the link and with their own vendor text.
    IntentDialog perform(ReferenceIntentStore& store) const;
};
