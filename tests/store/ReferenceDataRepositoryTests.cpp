// Tests of the reference-data snapshot: six kinds, each in the localised standard order of its name.
#include "model/SharedWarrantyExtension.h"
#include "store/ReferenceDataRepository.h"
#include "store/ReferenceDataTestSupport.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

#include <QUuid>
#include <algorithm>

namespace
{

// Runs the reference-data repository against the fixture's context and checks the order of what
// comes back, the empty case and the failing one. The tests insert rows whose names sort
// differently under a plain character comparison, then read them through fetchSnapshot or
// fetchSorted and turn the rows into text with the names helper. Because the repository works on
// the context it is given, rows created there are visible to it without a save, while the failure
// test needs saved data and a second context.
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
    // Both digits and case matter here: comparing character codes would put "Zèbre 10" before
    // "zèbre 2", since Z precedes z and 1 precedes 2. The expected order reads the digits as
    // numbers, so 2 comes before 10.
    const QStringList unsorted { QStringLiteral("Zèbre 10"), QStringLiteral("zèbre 2"), QStringLiteral("Abeille") };
    const QStringList sorted { QStringLiteral("Abeille"), QStringLiteral("zèbre 2"), QStringLiteral("Zèbre 10") };
    // Rows go in as the exact reverse of the expected order, so a list returned in insertion order
    // fails.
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
    // This buyer tells the two name fields apart: "Aaron" comes first by last name, but "Zoé"
    // would come last by first name, after the "Aa ..." ones.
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

// The order the reference lists and the editor's pickers share: the localised standard comparison
// decides, fetch order breaks its ties. Names that differ only by case, accents or digits, empty ones
// and repeated ones are where a faster sort could drift from the comparison.
TEST_F(ReferenceDataRepositoryTests, FetchSortedAgreesWithTheStandardComparisonAndKeepsFetchOrderAmongEquals)
{
    const QStringList texts { QStringLiteral("Lot 10"), QStringLiteral("éclair"), QString(), QStringLiteral("lot 2"),
        QStringLiteral("Eclair"), QStringLiteral("Bosch"), QStringLiteral("Lot 2"), QStringLiteral("ECLAIR"),
        QStringLiteral("Bosch"), QStringLiteral("Éclair"), QString(), QStringLiteral("Lot 02"), QStringLiteral("bosch"),
        QStringLiteral("Œuvre"), QStringLiteral("Oeuvre") };
    for (const QString& name : texts) {
        context()->create<SharedWarrantyExtension>()->setContractName(name);
        context()->create<Vendor>()->setCompanyName(name);
    }
    SwiftDataReferenceDataRepository repository(*context());
    const auto check = [&]<class T>(QString (T::*field)() const) {
        // The reference result starts from the context's own fetch order, which stable_sort keeps
        // wherever the comparison returns 0, as for the two "Bosch" rows.
        QList<T*> expected = context()->fetch<T>();
        std::stable_sort(expected.begin(), expected.end(), [&](const T* a, const T* b) {
            return TextKit::localizedStandardCompare((a->*field)(), (b->*field)()) < 0;
        });
        const QList<T*> sorted = repository.fetchSorted(field);
        // The lists hold pointers, so this compares row identity and not text. Swapping the two
        // "Bosch" rows would fail even though the printed names look the same.
        EXPECT_EQ(sorted, expected) << names(sorted, field).join(QLatin1Char('|')).toStdString();
    };
    check(&SharedWarrantyExtension::contractName);
    check(&Vendor::companyName);
    // Fixed points of that order, whatever the collation tables say about the rest.
    const QStringList sorted = names(repository.fetchSorted(&Vendor::companyName), &Vendor::companyName);
    EXPECT_TRUE(sorted.first().isEmpty());
    EXPECT_LT(sorted.indexOf(QStringLiteral("lot 2")), sorted.indexOf(QStringLiteral("Lot 10")));
}

TEST_F(ReferenceDataRepositoryTests, AFailingFetchGivesItsErrorAndNoSnapshot)
{
    context()->create<Brand>(QUuid::createUuid(), QStringLiteral("Bosch"), std::nullopt, now);
    // The save has to precede the renaming of the table, which would leave the insert with no
    // table to write to.
    context()->save();
    // A fresh context has not loaded any brand, so its fetch must go to the renamed table.
    auto reader = container()->newContext();
    breakTable(*container(), Brand::descriptor().name);
    // Only the brand table is broken, yet the whole call throws: one unreadable kind is enough to
    // give no snapshot at all.
    EXPECT_THROW(SwiftDataReferenceDataRepository(*reader).fetchSnapshot(), PersistenceError);
}

} // namespace
