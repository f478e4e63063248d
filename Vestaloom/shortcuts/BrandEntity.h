// BrandEntity: a brand as the intents exchange it, a value copied out of the stored record.
#pragma once

#include "shortcuts/DisplayRepresentation.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class Brand;
}

struct BrandEntity {
    QUuid id;
    QString name; // "Nom"
    std::optional<QString> website; // "Site web"

    // A new identifier that names no stored brand, an empty name, no web site.
    static BrandEntity placeholder();
    static BrandEntity from(const VestaloomSchemaV5::Brand& brand);
    static QString typeName(); // "Marque"

    DisplayRepresentation displayRepresentation() const;

    friend bool operator==(const BrandEntity&, const BrandEntity&) = default;
};
