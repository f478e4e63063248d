// DeviceEntity: an item as the intents exchange it, a value copied out of the stored record.
#pragma once

#include "calendar/Calendar.h"
#include "shortcuts/DisplayRepresentation.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

struct DeviceEntity {
    QUuid id;
    QString name; // "Nom": the title
    QString brandName; // "Marque": the brand row's name, else the item's brand text
    std::optional<QString> serialNumber; // "Numéro de série"
    QDateTime purchaseDate; // "Date d’achat"
    qint64 warrantyDurationMonths = 24; // "Durée de garantie en mois": the item's own, extensions not added
    QDateTime expirationDate; // "Fin de garantie": the effective expiry when the entity was made
    std::optional<QString> vendorName; // "Vendeur": the vendor row's name, else the item's vendor text

    // A new identifier that names no stored item, empty texts, both dates at the clock's now.
    static DeviceEntity placeholder();
    static DeviceEntity from(
        const VestaloomSchemaV5::WarrantyItem& item, const Calendar& calendar = Calendar::current());
    static QString typeName(); // "Appareil"

    // The brand name, " · fin " and the expiry in the abbreviated date style as subtitle.
    DisplayRepresentation displayRepresentation() const;

    friend bool operator==(const DeviceEntity&, const DeviceEntity&) = default;
};
