// Entities copied out of records, their placeholders and their display representations.
#include "IntentFixture.h"

#include "format/Formatting.h"
#include "shortcuts/DeviceEntity.h"
#include "shortcuts/ManufacturerEntity.h"
#include "shortcuts/VendorEntity.h"

using EntitiesTest = IntentFixture;

// Checks the entities as plain copies of records: from() reads a record's values at one moment,
// and displayRepresentation() builds its subtitle from the copy. Later changes to the record show
// only in an entity made afterwards. Placeholders stand for no record, yet still carry an id.
TEST_F(EntitiesTest, ADeviceWithoutBrandHasAnEmptyBrandNameAndItsSubtitleStartsWithTheExpiry)
{
    const WarrantyItem* item = makeItem(QStringLiteral("Radio"), now, 12);

    const DeviceEntity entity = DeviceEntity::from(*item, calendar);

    EXPECT_EQ(entity.brandName, QString());
    // The separator stays although no brand precedes it. The date goes through the same formatter
    // and calendar as the entity, so the expectation fits any locale.
    EXPECT_EQ(entity.displayRepresentation().subtitle,
        QStringLiteral(" · fin ") + Formatting::mediumDate(item->effectiveExpirationDate(calendar)));
}

TEST_F(EntitiesTest, ADeviceShowsItsLinkedVendorOverItsOwnVendorText)
{
    WarrantyItem* item = makeItem(QStringLiteral("Radio"), now);
    item->setVendor(QStringLiteral("Ancien magasin"));
    EXPECT_EQ(DeviceEntity::from(*item, calendar).vendorName, QStringLiteral("Ancien magasin"));

    // The old text is not cleared, so both are present and the link wins.
    item->setVendorEntity(makeVendor(QStringLiteral("Boulanger")));
    EXPECT_EQ(DeviceEntity::from(*item, calendar).vendorName, QStringLiteral("Boulanger"));
}

TEST_F(EntitiesTest, ADeviceKeepsTheExpiryOfTheMomentItWasMade)
{
    WarrantyItem* item = makeItem(QStringLiteral("Radio"), now, 12);
    const DeviceEntity before = DeviceEntity::from(*item, calendar);

    // Five years outlast the item's own 12 months and push the effective expiry back, but only for
    // the entity made after this line.
    addWarranty(item, WarrantyKind::manufacturer, now, now.addYears(5));

    EXPECT_LT(before.expirationDate, DeviceEntity::from(*item, calendar).expirationDate);
    EXPECT_EQ(before.warrantyDurationMonths, 12);
}

TEST_F(EntitiesTest, AManufacturerShowsItsPhoneElseItsWebSite)
{
    ManufacturerEntity entity { QUuid::createUuid(), QStringLiteral("Seb"), QStringLiteral("https://seb.fr"),
        QStringLiteral("0800"), std::nullopt };
    EXPECT_EQ(entity.displayRepresentation().subtitle, QStringLiteral("0800"));
    // Emptied one at a time to walk the fallback: phone, then web site, then no subtitle.
    entity.supportPhone.reset();
    EXPECT_EQ(entity.displayRepresentation().subtitle, QStringLiteral("https://seb.fr"));
    entity.website.reset();
    EXPECT_EQ(entity.displayRepresentation().subtitle, std::nullopt);
}

TEST_F(EntitiesTest, PlaceholdersNameNoRecordAndStartEmpty)
{
    const DeviceEntity device = DeviceEntity::placeholder();
    EXPECT_FALSE(device.id.isNull());
    // Each call draws a new id, so two placeholders never compare as the same device.
    EXPECT_NE(device.id, DeviceEntity::placeholder().id);
    EXPECT_EQ(device.name, QString());
    EXPECT_EQ(device.warrantyDurationMonths, 24);
    EXPECT_EQ(device.purchaseDate, device.expirationDate);
    EXPECT_EQ(VendorEntity::placeholder().companyName, QString());
    EXPECT_EQ(VendorEntity::typeName(), QStringLiteral("Vendeur"));
}
