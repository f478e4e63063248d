// The device intents: creation, update, deletion and listing, with their checks in order.
#include "IntentFixture.h"

#include "shortcuts/DeviceIntents.h"

using DeviceIntentsTest = IntentFixture;

// Creates, updates, deletes and lists devices through their intents, checking both what each call
// returns and what a new context then reads back. A test fills the intent's fields and calls
// perform(store), which answers a dialogue text plus the resulting entity or list, or for deletion
// the dialogue alone. Brands, vendors and devices an intent refers to are saved first, since the
// intents work in contexts of their own. A refused call throws ReferenceIntentError, which errorOf
// turns into an optional. The tests on check order give one call several bad inputs, so the error
// that comes out shows which check ran first.
TEST_F(DeviceIntentsTest, CreatingStoresATrimmedDeviceInEurosWithoutPriceOrWarrantyRecord)
{
    const Brand* brand = makeBrand(QStringLiteral("Dyson"));
    const Vendor* vendor = makeVendor(QStringLiteral("Darty"));
    CreateDeviceIntent intent;
    intent.name = QStringLiteral("  Aspirateur V15\n");
    intent.brand = BrandEntity::from(*brand);
    intent.serialNumber = QStringLiteral(" SN-42 ");
    intent.purchaseDate = now;
    intent.warrantyDurationMonths = 36;
    intent.vendor = VendorEntity::from(*vendor);

    const IntentResult<DeviceEntity> result = intent.perform(store);

    EXPECT_EQ(result.dialog.text, QStringLiteral("L’appareil Aspirateur V15 a été créé."));
    EXPECT_EQ(result.value.name, QStringLiteral("Aspirateur V15"));
    EXPECT_EQ(result.value.brandName, QStringLiteral("Dyson"));
    EXPECT_EQ(result.value.vendorName, QStringLiteral("Darty"));
    // Read through a new context, so the expectations below see what perform saved and not objects
    // still held by the fixture's context.
    auto fresh = container()->newContext();
    const WarrantyItem* item = store.item(result.value.id, *fresh);
    EXPECT_EQ(item->serialNumber(), QStringLiteral("SN-42"));
    // Brand and vendor are each kept twice, as a text and as a link. Both are checked because an
    // entity shows the linked vendor before the text, so the entity alone would hide a missing
    // text.
    EXPECT_EQ(item->brand(), QStringLiteral("Dyson"));
    EXPECT_EQ(item->brandEntity()->id(), brand->id());
    EXPECT_EQ(item->vendor(), QStringLiteral("Darty"));
    EXPECT_EQ(item->vendorEntity()->id(), vendor->id());
    // The intent was given no category, currency or price: these are the values a creation falls
    // back on.
    EXPECT_EQ(item->category(), ItemCategory::other);
    EXPECT_EQ(item->currency(), QStringLiteral("EUR"));
    EXPECT_EQ(item->purchasePrice(), std::nullopt);
    // The 36 months live on the item itself; no separate warranty record is made for them.
    EXPECT_TRUE(item->warranties().isEmpty());
    EXPECT_EQ(item->warrantyDurationMonths(), 36);
}

TEST_F(DeviceIntentsTest, CreatingWithoutBrandOrWithABlankSerialStoresNeither)
{
    CreateDeviceIntent intent;
    intent.name = QStringLiteral("Radio");
    intent.serialNumber = QStringLiteral("   ");

    const IntentResult<DeviceEntity> result = intent.perform(store);

    // A missing brand gives an empty name, while a blank serial gives no value at all. QString
    // compares null and empty as equal, so either would pass here.
    EXPECT_EQ(result.value.brandName, QString());
    EXPECT_EQ(result.value.serialNumber, std::nullopt);
    // No duration was set on the intent, so 24 is its default.
    EXPECT_EQ(result.value.warrantyDurationMonths, 24);
    auto fresh = container()->newContext();
    EXPECT_EQ(store.item(result.value.id, *fresh)->brandEntity(), nullptr);
}

TEST_F(DeviceIntentsTest, CreatingTheSameNameTwiceMakesTwoDevices)
{
    CreateDeviceIntent intent;
    intent.name = QStringLiteral("Radio");
    // The same intent object runs twice. Each run stores a new record, as the name is not a key.
    intent.perform(store);
    intent.perform(store);
    EXPECT_EQ(stored<WarrantyItem>(), 2);
}

TEST_F(DeviceIntentsTest, DurationsFromOneToTwelveHundredMonthsAreAccepted)
{
    struct Case {
        qint64 months;
        bool accepted;
    };
    // Both ends are accepted: 1 and 1200 pass, and their nearest neighbours 0 and 1201 are
    // refused.
    for (const Case c :
        { Case { 1, true }, Case { 1200, true }, Case { 0, false }, Case { 1201, false }, Case { -5, false } }) {
        CreateDeviceIntent intent;
        intent.name = QStringLiteral("Radio");
        intent.warrantyDurationMonths = c.months;
        // Devices accepted in earlier rounds stay in the store, so each round compares with its
        // own starting count: 0 then 1 for the accepted cases, and 2 before and after each refused
        // one.
        const int before = stored<WarrantyItem>();
        const auto error = errorOf([&] { intent.perform(store); });
        EXPECT_EQ(error.has_value(), !c.accepted) << c.months;
        if (error) {
            EXPECT_EQ(*error, ReferenceIntentError::invalidWarrantyDuration()) << c.months;
        }
        EXPECT_EQ(stored<WarrantyItem>(), before + (c.accepted ? 1 : 0)) << c.months;
    }
}

TEST_F(DeviceIntentsTest, CreationReportsTheFirstFailingCheckBrandVendorNameDuration)
{
    // A placeholder carries a new id that matches no record, so looking it up fails as it would
    // for a deleted brand or vendor.
    const BrandEntity goneBrand = BrandEntity::placeholder();
    const VendorEntity goneVendor = VendorEntity::placeholder();
    struct Case {
        const char* name;
        std::optional<BrandEntity> brand;
        std::optional<VendorEntity> vendor;
        QString deviceName;
        ReferenceIntentError expected;
    };
    // Each row repairs the input that failed in the row before: first the brand goes, then the
    // vendor, leaving a blank name and a bad duration.
    const QList<Case> cases {
        { "brand before everything", goneBrand, goneVendor, QStringLiteral(" "),
            ReferenceIntentError::notFound(QStringLiteral("marque")) },
        { "vendor before the name", std::nullopt, goneVendor, QStringLiteral(" "),
            ReferenceIntentError::notFound(QStringLiteral("vendeur")) },
        { "name before the duration", std::nullopt, std::nullopt, QStringLiteral(" \n "),
            ReferenceIntentError::required(QStringLiteral("nom de l’appareil")) },
    };
    for (const Case& c : cases) {
        CreateDeviceIntent intent;
        intent.name = c.deviceName;
        intent.brand = c.brand;
        intent.vendor = c.vendor;
        // Out of range in every row, so the last row proves that the name is checked before the
        // duration.
        intent.warrantyDurationMonths = 0;
        EXPECT_EQ(errorOf([&] { intent.perform(store); }), c.expected) << c.name;
    }
    EXPECT_EQ(stored<WarrantyItem>(), 0);
}

TEST_F(DeviceIntentsTest, AnUpdateChangesOnlyWhatIsGivenAndNeverClearsAField)
{
    CreateDeviceIntent create;
    create.name = QStringLiteral("Radio");
    create.brand = BrandEntity::from(*makeBrand(QStringLiteral("Sony")));
    create.serialNumber = QStringLiteral("SN-1");
    create.vendor = VendorEntity::from(*makeVendor(QStringLiteral("Fnac")));
    const DeviceEntity created = create.perform(store).value;

    UpdateDeviceIntent update;
    update.device = created;
    // A blank text counts as not given: SN-1 stays, and the dialogue still reports a change.
    update.serialNumber = QStringLiteral("  ");
    const IntentResult<DeviceEntity> unchanged = update.perform(store);

    EXPECT_EQ(unchanged.dialog.text, QStringLiteral("L’appareil Radio a été modifié."));
    EXPECT_EQ(unchanged.value.serialNumber, QStringLiteral("SN-1"));
    EXPECT_EQ(unchanged.value.brandName, QStringLiteral("Sony"));
    EXPECT_EQ(unchanged.value.vendorName, QStringLiteral("Fnac"));

    // The same intent is reused, so its device is still set. The vendor is never given in either
    // call, which is why Fnac must survive both.
    update.name = QStringLiteral(" Radio réveil ");
    update.brand = BrandEntity::from(*makeBrand(QStringLiteral("Philips")));
    update.serialNumber = QStringLiteral(" SN-2 ");
    update.warrantyDurationMonths = 48;
    const IntentResult<DeviceEntity> changed = update.perform(store);

    EXPECT_EQ(changed.value.name, QStringLiteral("Radio réveil"));
    EXPECT_EQ(changed.value.brandName, QStringLiteral("Philips"));
    EXPECT_EQ(changed.value.serialNumber, QStringLiteral("SN-2"));
    EXPECT_EQ(changed.value.warrantyDurationMonths, 48);
    EXPECT_EQ(changed.value.vendorName, QStringLiteral("Fnac"));
    auto fresh = container()->newContext();
    // The brand text on the stored record has to follow the new link, not only the returned
    // entity.
    EXPECT_EQ(store.item(created.id, *fresh)->brand(), QStringLiteral("Philips"));
}

TEST_F(DeviceIntentsTest, UpdateReportsTheFirstFailingCheckDeviceNameBrandDurationVendor)
{
    const DeviceEntity device = DeviceEntity::from(*makeSavedItem(QStringLiteral("Radio")));
    struct Case {
        const char* name;
        DeviceEntity device;
        std::optional<QString> newName;
        std::optional<BrandEntity> brand;
        std::optional<qint64> months;
        ReferenceIntentError expected;
    };
    // The first row has all five inputs wrong, and each later row repairs the one just reported.
    // The vendor is a placeholder throughout, so it surfaces only in the last row, where 12 months
    // is valid.
    const QList<Case> cases {
        { "the placeholder device first", DeviceEntity::placeholder(), QStringLiteral(" "), BrandEntity::placeholder(),
            0, ReferenceIntentError::notFound(QStringLiteral("appareil")) },
        { "name before brand", device, QStringLiteral(" "), BrandEntity::placeholder(), 0,
            ReferenceIntentError::required(QStringLiteral("nom de l’appareil")) },
        { "brand before duration", device, std::nullopt, BrandEntity::placeholder(), 0,
            ReferenceIntentError::notFound(QStringLiteral("marque")) },
        { "duration before vendor", device, std::nullopt, std::nullopt, 1201,
            ReferenceIntentError::invalidWarrantyDuration() },
        { "vendor last", device, std::nullopt, std::nullopt, 12,
            ReferenceIntentError::notFound(QStringLiteral("vendeur")) },
    };
    for (const Case& c : cases) {
        UpdateDeviceIntent intent;
        intent.device = c.device;
        intent.name = c.newName;
        intent.brand = c.brand;
        intent.warrantyDurationMonths = c.months;
        intent.vendor = VendorEntity::placeholder();
        EXPECT_EQ(errorOf([&] { intent.perform(store); }), c.expected) << c.name;
    }
    // Nothing of the failed calls was saved.
    auto fresh = container()->newContext();
    // 24 is the duration makeSavedItem gives. The last row passed a valid 12 and failed only on
    // the vendor, so a save made before that check would show 12 here.
    EXPECT_EQ(store.item(device.id, *fresh)->warrantyDurationMonths(), 24);
}

TEST_F(DeviceIntentsTest, DeletingCountsEachDeviceOnceAndListingAgrees)
{
    const DeviceEntity radio = DeviceEntity::from(*makeSavedItem(QStringLiteral("Radio")));
    makeSavedItem(QStringLiteral("Four"));
    makeSavedItem(QStringLiteral("Cafetière"));

    const IntentResult<QList<DeviceEntity>> listed = ListDevicesIntent().perform(store);
    EXPECT_EQ(listed.dialog.text, QStringLiteral("Vestaloom a trouvé 3 appareils."));
    EXPECT_EQ(listed.value.first().name, QStringLiteral("Cafetière"));
    EXPECT_EQ(ListDevicesIntent().countOnly(store), listed.dialog) << "the count alone says the same";

    DeleteDevicesIntent deletion;
    // The same device twice is deleted and counted once.
    deletion.entities = { radio, radio };
    EXPECT_EQ(deletion.perform(store).text, QStringLiteral("1 appareil supprimé."));
    // Its record is gone by now. Deletion counts 0 for it instead of throwing, unlike an update,
    // which reports notFound for an unknown device.
    EXPECT_EQ(deletion.perform(store).text, QStringLiteral("0 appareil supprimé."));
    EXPECT_EQ(DeleteDevicesIntent().perform(store).text, QStringLiteral("0 appareil supprimé."));

    // A listing can be handed straight to a deletion. Radio is already gone, so Four and Cafetière
    // make 2.
    deletion.entities = ListDevicesIntent().perform(store).value;
    EXPECT_EQ(deletion.perform(store).text, QStringLiteral("2 appareils supprimés."));
    EXPECT_EQ(ListDevicesIntent().countOnly(store).text, QStringLiteral("Vestaloom a trouvé 0 appareil."));
    makeSavedItem(QStringLiteral("Radio"));
    EXPECT_EQ(ListDevicesIntent().perform(store).dialog.text, QStringLiteral("Vestaloom a trouvé 1 appareil."));
    EXPECT_EQ(ListDevicesIntent().countOnly(store).text, QStringLiteral("Vestaloom a trouvé 1 appareil."));
}
