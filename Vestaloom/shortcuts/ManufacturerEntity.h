// ManufacturerEntity: a manufacturer as the intents exchange it, a value copied out of the stored record.
#pragma once

#include "shortcuts/DisplayRepresentation.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class Manufacturer;
}

struct ManufacturerEntity {
    QUuid id;
    QString name; // "Nom"
    std::optional<QString> website; // "Site web"
    std::optional<QString> supportPhone; // "Téléphone SAV"
    std::optional<QString> notes; // "Notes"

    static ManufacturerEntity placeholder();
    static ManufacturerEntity from(const VestaloomSchemaV5::Manufacturer& manufacturer);
    static QString typeName(); // "Fabricant"

    // The support phone, else the web site, as subtitle.
    DisplayRepresentation displayRepresentation() const;

    friend bool operator==(const ManufacturerEntity&, const ManufacturerEntity&) = default;
};
