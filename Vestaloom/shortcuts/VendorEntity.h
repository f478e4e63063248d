// VendorEntity: a vendor as the intents exchange it, a value copied out of the stored record.
#pragma once

#include "shortcuts/DisplayRepresentation.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class Vendor;
}

struct VendorEntity {
    QUuid id;
    QString companyName; // "Entreprise"
    std::optional<QString> address; // "Adresse"
    std::optional<QString> contactName; // "Contact"
    std::optional<QString> phone; // "Téléphone"
    std::optional<QString> email; // "E-mail"
    std::optional<QString> notes; // "Notes"

    static VendorEntity placeholder();
    static VendorEntity from(const VestaloomSchemaV5::Vendor& vendor);
    static QString typeName(); // "Vendeur"

    // The contact's name as subtitle.
    DisplayRepresentation displayRepresentation() const;

    friend bool operator==(const VendorEntity&, const VendorEntity&) = default;
};
