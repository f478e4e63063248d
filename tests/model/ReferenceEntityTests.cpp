// The reference rows: display name, recorded defaults, stored values over defaults, observation.
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

TEST(BuyerDisplayName, JoinsTheNamesThatAreNotEmpty)
{
    struct Case {
        const char* firstName;
        const char* lastName;
        const char* expected;
    };
    // The separating space appears only when both names are non-empty. For a first name of one
    // space, that space plus the separator gives the two spaces before "Durand".
    const Case cases[] = {
        { "Camille", "Durand", "Camille Durand" }, { "", "Durand", "Durand" }, { "Camille", "", "Camille" },
        { "", "", "" }, { " ", "Durand", "  Durand" }, // a name of one space is still a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("«%1» «%2»").arg(c.firstName, c.lastName).toStdString());
        Buyer buyer(QUuid::createUuid(), c.firstName, c.lastName, std::nullopt, QDateTime::currentDateTimeUtc());
        EXPECT_EQ(buyer.displayName(), QString::fromUtf8(c.expected));
    }
}

TEST(ReferenceEntities, NewRowsHoldTheRecordedDefaults)
{
    // Taken before any row is built, so a default creation date can be equal to it or later but
    // not earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EquipmentCategory category;
    ItemTag tag;
    Brand brand;
    EXPECT_EQ(category.symbol(), "shippingbox");
    EXPECT_EQ(category.colorHex(), "#4A90E2");
    // With no lifespan given the value is absent, which is distinct from zero months.
    EXPECT_EQ(category.expectedLifespanMonths(), std::nullopt);
    EXPECT_TRUE(category.items().isEmpty());
    EXPECT_EQ(tag.colorHex(), "#6C5CE7");
    EXPECT_FALSE(brand.id().isNull());
    // A second default-built brand must get another identifier, which shows that the default is
    // generated for each object and not shared.
    EXPECT_NE(brand.id(), Brand().id());
    EXPECT_GE(brand.createdAt(), before);
    EXPECT_EQ(brand.name(), "");
    EXPECT_EQ(brand.websiteURL(), std::nullopt);
}

TEST(ReferenceEntities, InitialisersSetEveryParameter)
{
    // One identifier serves three types below. Nothing is stored in this test, so the objects
    // cannot affect each other.
    const QUuid id = QUuid::createUuid();
    const QDateTime created = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
    Vendor vendor(id, "Boulanger", std::optional<QString>("1 rue des Lilas"), std::nullopt, "01 02 03 04 05",
        "contact@example.fr", std::nullopt, created);
    EXPECT_EQ(vendor.id(), id);
    EXPECT_EQ(vendor.companyName(), "Boulanger");
    EXPECT_EQ(vendor.address(), "1 rue des Lilas");
    // An omitted optional argument reads back as absent, not as an empty text.
    EXPECT_EQ(vendor.contactName(), std::nullopt);
    EXPECT_EQ(vendor.phone(), "01 02 03 04 05");
    EXPECT_EQ(vendor.email(), "contact@example.fr");
    EXPECT_EQ(vendor.createdAt(), created);

    Manufacturer maker(id, "", std::nullopt, "0800", std::nullopt);
    EXPECT_EQ(maker.name(), ""); // an empty name is stored as it is
    EXPECT_EQ(maker.supportPhone(), "0800");

    EquipmentCategory category(id, "Jardin", "leaf", "#00FF00", created, 60);
    EXPECT_EQ(category.expectedLifespanMonths(), 60);
}

TEST(ReferenceEntities, EveryWriteIsObservedEvenWhenEqual)
{
    ItemTag tag(QUuid::createUuid(), "Cuisine", "#FFFFFF", QDateTime::currentDateTimeUtc());
    QList<int> written;
    // The list is captured by reference, so it must stay alive for as long as the tag can still be
    // written to.
    tag.addObserver([&written](PersistentModel*, int property) { written.append(property); });
    // The tag is already called "Cuisine". The setter must notify without comparing old and new
    // values, otherwise the recorded list would hold ColorHex alone.
    tag.setName("Cuisine");
    tag.setColorHex("#000000");
    // The order counts as well: the observer receives one property index per write, in the order
    // of the writes.
    EXPECT_EQ(written, (QList<int> { ItemTag::Name, ItemTag::ColorHex }));
}

class ReferenceStoreTest : public StoreFixture
{
};

TEST_F(ReferenceStoreTest, StoredRowsReadTheirStoredValuesNotTheDefaults)
{
    const QUuid id = QUuid::createUuid();
    const QDateTime created = paris(2023, 1, 2, 8, 15);
    // The values differ on purpose from the defaults: "leaf" against "shippingbox", "#112233"
    // against "#4A90E2", and 84 against an absent lifespan. If loading let the defaults overwrite
    // stored values, the checks below would see it.
    context()->create<EquipmentCategory>(id, "Jardin", "leaf", "#112233", created, 84);
    context()->create<Buyer>(QUuid::createUuid(), "Léa", "Martin", std::nullopt, created);
    context()->save();

    // A second context holds none of the objects created above, so what it returns has been
    // through the store.
    auto fresh = container()->newContext();
    const QList<EquipmentCategory*> categories = fresh->fetch<EquipmentCategory>();
    // The size is asserted before indexing, because reading element 0 of an empty list is
    // undefined.
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0]->id(), id);
    EXPECT_EQ(categories[0]->symbol(), "leaf");
    EXPECT_EQ(categories[0]->colorHex(), "#112233");
    EXPECT_EQ(categories[0]->createdAt(), created);
    EXPECT_EQ(categories[0]->expectedLifespanMonths(), 84);
    const QList<Buyer*> buyers = fresh->fetch<Buyer>();
    ASSERT_EQ(buyers.size(), 1);
    EXPECT_EQ(buyers[0]->displayName(), "Léa Martin");
}

TEST_F(ReferenceStoreTest, TwoRowsWithTheSameNameAndIdCoexist)
{
    const QUuid id = QUuid::createUuid();
    context()->create<Brand>(id, "Bosch", std::nullopt, now);
    context()->create<Brand>(id, "Bosch", std::nullopt, now);
    // Neither the name nor the identifier is a unique key, so saving two identical rows must not
    // throw.
    ASSERT_NO_THROW(context()->save());
    auto fresh = container()->newContext();
    // A count of 2 also shows that the second row did not replace the first, which the absence of
    // an exception would not reveal.
    EXPECT_EQ(fresh->fetchCount<Brand>(), 2);
}

} // namespace
