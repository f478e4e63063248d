// Test fixture of the transfer suites: a small fixed store and whole-store exports.
#include "TransferFixture.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "persistence/ModelContext.h"
#include "transfer/DataTransferService.h"

// Builds a fixed set of linked rows in the given context and turns a whole context into one JSON
// export. Reference rows are created first because the items point at them; the washer is then
// linked and given its warranty and extension, the radio is filled in, and one save closes the
// work. Fixed identifiers and UTC times keep the content the same from run to run. The returned
// struct holds plain pointers to the created rows, and exportAll reads any context back through
// all<T>.
TransferFixture::SmallStore TransferFixture::makeSmallStore(ModelContext& c)
{
    SmallStore s;
    // The number is padded to twelve decimal digits, so uuid(2) sorts before uuid(10) as text too.
    // Give each new row an unused number.
    s.bsh = c.create<Manufacturer>(uuid(1), QStringLiteral("BSH Hausgeräte"),
        QStringLiteral("https://www.bsh-group.com"), QStringLiteral("01 40 10 11 00"), std::nullopt);
    s.bosch = c.create<Brand>(uuid(2), QStringLiteral("Bosch"), std::nullopt, utc(2024, 1, 1));
    s.boulanger = c.create<Vendor>(uuid(3), QStringLiteral("Boulanger"), QStringLiteral("12 rue des Lilas, Lille"),
        std::nullopt, std::nullopt, QStringLiteral("contact@boulanger.example"), QString(), utc(2024, 1, 1));
    s.lea = c.create<Buyer>(uuid(4), QStringLiteral("Léa"), QStringLiteral("Fontaine"), std::nullopt, utc(2024, 1, 1));
    s.cuisine = c.create<EquipmentCategory>(uuid(5), QStringLiteral("Cuisine"), QStringLiteral("fork.knife"),
        QStringLiteral("#E67E22"), utc(2024, 1, 1), 120);
    s.maison = c.create<ItemTag>(uuid(6), QStringLiteral("Maison"), QStringLiteral("#6C5CE7"), utc(2024, 1, 1));
    s.garantie
        = c.create<ItemTag>(uuid(7), QStringLiteral("Garantie étendue"), QStringLiteral("#00B894"), utc(2024, 1, 1));

    // The free texts passed here differ from the rows linked below, "Bosh" against "Bosch" and
    // "Boulanger Lille" against "Boulanger", so a result can show which of the two it was taken
    // from.
    s.washer = c.create<WarrantyItem>(uuid(10), QStringLiteral("Lave-linge Série 8"), ItemCategory::appliance,
        QStringLiteral("Bosh"), s.bsh, QStringLiteral("WAX32EH0FF"), QStringLiteral("FD 0412 00817"),
        utc(2024, 3, 14, 9, 30), 24, 899.0, QStringLiteral("EUR"), QStringLiteral("Boulanger Lille"),
        QStringLiteral("Livré et installé"), std::nullopt, std::nullopt, QStringLiteral("TOTAL 899,00"),
        QList<qint64> { 30, 7 }, false);
    s.washer->setBrandEntity(s.bosch);
    s.washer->setVendorEntity(s.boulanger);
    s.washer->setBuyer(s.lea);
    s.washer->setCategoryEntity(s.cuisine);
    s.washer->setTags({ s.maison, s.garantie });
    s.washer->setRepairability(Repairability::easy);
    s.washer->setReplacementValue(999.0);
    auto* warranty = c.create<DeviceWarranty>(uuid(11), WarrantyKind::legal, QStringLiteral("Boulanger"),
        utc(2024, 3, 14), utc(2026, 3, 14), QStringLiteral("CT-42/B"), 15, std::nullopt);
    // Creating the warranty does not tie it to an item, since the call above names none; this line
    // does, as appendExtension does for the extension.
    s.washer->appendWarranty(warranty);
    auto* extension = c.create<WarrantyExtension>(uuid(12), QStringLiteral("Darty Max"), 79.99, 36, utc(2026, 3, 14),
        true, 12, utc(2027, 3, 14), QStringLiteral("Pièces et main-d’œuvre"), std::nullopt);
    s.washer->appendExtension(extension);

    // The quotes in the name need escaping in JSON and doubling in CSV. The null manufacturer and
    // empty optionals cover the absent values that the washer mostly fills.
    s.radio = c.create<WarrantyItem>(uuid(20), QStringLiteral("Radio \"vintage\""), ItemCategory::audioVideo,
        QStringLiteral("Grundig"), nullptr, std::nullopt, std::nullopt, utc(1998, 12, 24, 18, 0), 12, std::nullopt,
        QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {},
        true);
    s.radio->setLifecycle(LifecycleStatus::given);
    s.radio->setLifecycleDate(utc(2020, 5, 1, 10, 0));
    // Zero is a value here, unlike the absent price above, and the two must not be confused.
    s.radio->setResalePrice(0.0);
    // Comes after the last setter so that the links and lifecycle values are part of what is
    // saved.
    c.save();
    return s;
}

QByteArray TransferFixture::exportAll(ModelContext& c)
{
    // Warranties and extensions get no list of their own; they hang from their item.
    return DataTransferService::json(all<WarrantyItem>(c), all<Manufacturer>(c), all<Brand>(c), all<Vendor>(c),
        all<Buyer>(c), all<EquipmentCategory>(c), all<ItemTag>(c));
}
