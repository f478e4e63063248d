// The intent store: lists in name order, identifiers and search terms, lookups, deletion of devices.
#include "IntentFixture.h"

#include "shortcuts/EntityQueries.h"
#include "shortcuts/WarrantyExpirationRecord.h"

namespace
{
// Keeps the order of the entities, so comparing its result with a list checks the sorting as well
// as the content. It works for an entity type whose displayRepresentation() has a title, which
// lets brands and devices share it.
template <class Entity> QStringList titles(const QList<Entity>& entities)
{
    QStringList result;
    for (const Entity& entity : entities)
        result.append(entity.displayRepresentation().title);
    return result;
}
} // namespace

using ReferenceIntentStoreTest = IntentFixture;

TEST_F(ReferenceIntentStoreTest, ListsAreInTheLocalisedStandardOrderOfNames)
{
    // The names go in out of order on purpose. Comparing bare character codes would put "bosch"
    // after both Canons, and "Canon 10" before "Canon 9" because '1' comes before '9'. The
    // expected order ignores case and reads digits as numbers.
    makeBrand(QStringLiteral("bosch"));
    makeBrand(QStringLiteral("Électrolux"));
    makeBrand(QStringLiteral("Apple"));
    makeBrand(QStringLiteral("Canon 10"));
    makeBrand(QStringLiteral("Canon 9"));

    EXPECT_EQ(titles(store.brandEntities()), QStringList({ "Apple", "bosch", "Canon 9", "Canon 10", "Électrolux" }));
}

TEST_F(ReferenceIntentStoreTest, IdentifiersKeepEachRecordOnceInNameOrderAndDropUnknownOnes)
{
    const Brand* zanussi = makeBrand(QStringLiteral("Zanussi"));
    const Brand* apple = makeBrand(QStringLiteral("Apple"));
    makeBrand(QStringLiteral("Miele"));

    // Zanussi is asked for twice and before Apple, with an unknown identifier in between. The four
    // identifiers give two entities in name order, so a caller can't pair results with its request
    // by position.
    const QList<BrandEntity> found
        = BrandEntityQuery(store).entitiesFor({ zanussi->id(), QUuid::createUuid(), apple->id(), zanussi->id() });

    EXPECT_EQ(titles(found), QStringList({ "Apple", "Zanussi" }));
    // A request made up of unknown identifiers gives an empty list, not an error, unlike the
    // single lookups tested further down.
    EXPECT_TRUE(VendorEntityQuery(store).entitiesFor({ QUuid::createUuid() }).isEmpty());
}

TEST_F(ReferenceIntentStoreTest, DevicesAreFoundByAPartOfTheirSerialNumberInAnyCaseOrByTitleOrBrand)
{
    // Each device carries "xk" in a different field: the laptop in its serial number "C02XK1", the
    // drill in its brand, the lamp in its title. Losing one of the three comparisons would drop
    // exactly one title from the result.
    WarrantyItem* laptop = makeItem(QStringLiteral("Portable"), now);
    laptop->setSerialNumber(QStringLiteral("C02XK1"));
    WarrantyItem* drill = makeItem(QStringLiteral("Perceuse"), now);
    drill->setBrand(QStringLiteral("Makita xk"));
    makeItem(QStringLiteral("Lampe XK"), now);
    context()->save();

    EXPECT_EQ(titles(DeviceEntityQuery(store).entitiesMatching(QStringLiteral("xk"))),
        QStringList({ "Lampe XK", "Perceuse", "Portable" }));
    // Accents count: "é" is not "e".
    EXPECT_TRUE(DeviceEntityQuery(store).entitiesMatching(QStringLiteral("pérceuse")).isEmpty());
    // A null term finds nothing even though three devices are stored. A bare substring test would
    // match them all, since every string contains the empty one.
    EXPECT_TRUE(DeviceEntityQuery(store).entitiesMatching(QString()).isEmpty());
}

TEST_F(ReferenceIntentStoreTest, SuggestionsOfAnEmptyStoreAreEmpty)
{
    EXPECT_TRUE(ManufacturerEntityQuery(store).suggestedEntities().isEmpty());
    EXPECT_TRUE(DeviceEntityQuery(store).suggestedEntities().isEmpty());
}

TEST_F(ReferenceIntentStoreTest, LookupOfADeletedRecordFailsWithTheKindsWord)
{
    WarrantyItem* item = makeItem(QStringLiteral("Four"), now);
    // Copied before the removal, because the lookups need the identifier once the item itself is
    // gone.
    const QUuid id = item->id();
    context()->save();
    context()->remove(item);
    context()->save();

    // A new context makes the lookups read what was saved, not objects still held by the context
    // that did the deletion.
    auto lookup = container()->newContext();
    EXPECT_EQ(errorOf([&] { store.item(id, *lookup); }), ReferenceIntentError::notFound(QStringLiteral("appareil")));
    // The same identifier never belonged to a brand, manufacturer or vendor. Those lookups fail
    // just as the one for the deleted device does, each with the word of the kind it was asked
    // for.
    EXPECT_EQ(errorOf([&] { store.brand(id, *lookup); }), ReferenceIntentError::notFound(QStringLiteral("marque")));
    EXPECT_EQ(
        errorOf([&] { store.manufacturer(id, *lookup); }), ReferenceIntentError::notFound(QStringLiteral("fabricant")));
    EXPECT_EQ(errorOf([&] { store.vendor(id, *lookup); }), ReferenceIntentError::notFound(QStringLiteral("vendeur")));
}

TEST_F(ReferenceIntentStoreTest, DeletingDevicesCountsEachOnceAndIgnoresUnknownIdentifiers)
{
    WarrantyItem* oven = makeItem(QStringLiteral("Four"), now);
    addWarranty(oven, WarrantyKind::manufacturer, now, now.addYears(2));
    makeItem(QStringLiteral("Frigo"), now);
    context()->save();

    EXPECT_EQ(store.deleteDevices({}), 0);
    // Three identifiers, one of them unknown and one repeated, count as one deletion: the result
    // is the number of devices removed, not the length of the list.
    EXPECT_EQ(store.deleteDevices({ oven->id(), QUuid::createUuid(), oven->id() }), 1);
    EXPECT_EQ(stored<WarrantyItem>(), 1);
    // The oven's warranty goes with it; no second call is needed to remove it.
    EXPECT_EQ(stored<DeviceWarranty>(), 0);
}

TEST_F(ReferenceIntentStoreTest, AFailedSaveDeletesNothing)
{
    const QUuid id = makeItem(QStringLiteral("Four"), now)->id();
    context()->save();
    // Armed after the setup has been saved, otherwise the setup's own save would be the one to
    // fail.
    container()->failNextSave();

    EXPECT_THROW(store.deleteDevices({ id }), PersistenceError);
    EXPECT_EQ(stored<WarrantyItem>(), 1);
}

TEST(WarrantyExpirationRecord, EarliestFirstThenByNameIgnoringCase)
{
    const QDateTime day(QDate(2027, 3, 12), QTime(12, 0), QTimeZone::utc());
    // Three records share one instant, so their order rests on the name alone. A case-sensitive
    // comparison would put "bouilloire" after "Cafetière". "Zeste" is last by name but one day
    // earlier, which shows that the date is compared first.
    QList<WarrantyExpirationRecord> records { { QStringLiteral("Cafetière"), day },
        { QStringLiteral("bouilloire"), day }, { QStringLiteral("Zeste"), day.addDays(-1) },
        { QStringLiteral("Aspirateur"), day } };

    WarrantyExpirationRecord::sort(records);

    QStringList names;
    for (const WarrantyExpirationRecord& record : records)
        names.append(record.deviceName);
    EXPECT_EQ(names, QStringList({ "Zeste", "Aspirateur", "bouilloire", "Cafetière" }));
}
