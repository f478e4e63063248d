// Tests of the reference-data snapshot: six kinds, each in the localised standard order of its name.
#include "store/ReferenceDataRepository.h"
#include "store/ReferenceDataTestSupport.h"
#include "support/StoreFixture.h"

#include <QUuid>

namespace
{

class ReferenceDataRepositoryTests : public StoreFixture
{
};

template <class T> QStringList names(const QList<T*>& rows, QString (T::*field)() const)
{
    QStringList out;
    for (const T* row : rows)
        out << (row->*field)();
    return out;
}

TEST_F(ReferenceDataRepositoryTests, AnEmptyStoreGivesSixEmptyLists)
{
    const ReferenceDataSnapshot snapshot = SwiftDataReferenceDataRepository(*context()).fetchSnapshot();
    EXPECT_TRUE(snapshot.brands.isEmpty());
    EXPECT_TRUE(snapshot.manufacturers.isEmpty());
    EXPECT_TRUE(snapshot.vendors.isEmpty());
    EXPECT_TRUE(snapshot.buyers.isEmpty());
    EXPECT_TRUE(snapshot.categories.isEmpty());
    EXPECT_TRUE(snapshot.tags.isEmpty());
}

TEST_F(ReferenceDataRepositoryTests, EachKindIsSortedByItsOwnNameField)
{
    const QStringList unsorted { QStringLiteral("Zèbre 10"), QStringLiteral("zèbre 2"), QStringLiteral("Abeille") };
    const QStringList sorted { QStringLiteral("Abeille"), QStringLiteral("zèbre 2"), QStringLiteral("Zèbre 10") };
    for (const QString& name : unsorted) {
        context()->create<Brand>(QUuid::createUuid(), name, std::nullopt, now);
        context()->create<Manufacturer>(QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt);
        context()->create<Vendor>(
            QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, now);
        // Buyers go by last name, whatever their first name.
        context()->create<Buyer>(QUuid::createUuid(), QStringLiteral("Aa ") + name, name, std::nullopt, now);
        context()->create<EquipmentCategory>(
            QUuid::createUuid(), name, QStringLiteral("tv"), QStringLiteral("#4A90E2"), now, std::nullopt);
        context()->create<ItemTag>(QUuid::createUuid(), name, QStringLiteral("#4A90E2"), now);
    }
    context()->create<Buyer>(QUuid::createUuid(), QStringLiteral("Zoé"), QStringLiteral("Aaron"), std::nullopt, now);

    const ReferenceDataSnapshot snapshot = SwiftDataReferenceDataRepository(*context()).fetchSnapshot();
    EXPECT_EQ(names(snapshot.brands, &Brand::name), sorted);
    EXPECT_EQ(names(snapshot.manufacturers, &Manufacturer::name), sorted);
    EXPECT_EQ(names(snapshot.vendors, &Vendor::companyName), sorted);
    EXPECT_EQ(names(snapshot.buyers, &Buyer::lastName), QStringList { QStringLiteral("Aaron") } + sorted);
    EXPECT_EQ(names(snapshot.categories, &EquipmentCategory::name), sorted);
    EXPECT_EQ(names(snapshot.tags, &ItemTag::name), sorted);
    EXPECT_TRUE(context()->hasChanges()) << "the snapshot saves nothing";
}

TEST_F(ReferenceDataRepositoryTests, AFailingFetchGivesItsErrorAndNoSnapshot)
{
    context()->create<Brand>(QUuid::createUuid(), QStringLiteral("Bosch"), std::nullopt, now);
    context()->save();
    auto reader = container()->newContext();
    breakTable(*container(), Brand::descriptor().name);
    EXPECT_THROW(SwiftDataReferenceDataRepository(*reader).fetchSnapshot(), PersistenceError);
}

} // namespace
