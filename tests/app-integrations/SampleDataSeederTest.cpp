// The demonstration household: seeding, seeding again, removal, and failures that leave nothing pending.
#include "integrations/SampleDataSeeder.h"
#include "defaults/UserDefaults.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "support/app/AppServicesFixture.h"

#include <gtest/gtest.h>

using namespace VestaloomSchemaV5;

namespace
{

class SampleDataSeederTest : public ::testing::Test
{
protected:
    ModelContext& context() { return *app.services.context; }
    UserDefaults& defaults() { return *app.services.defaults; }
    // Uses the fixture's clock and calendar, so that tests can work out the dates they expect. The
    // receipt argument is left out.
    int seed() { return SampleDataSeeder::seed(context(), app.services.now(), app.services.calendar, defaults()); }

    struct Counts {
        // counts() and the expected values fill these by position. All are int, so a changed order
        // would still compile and compare the wrong numbers.
        int items, tags, brands, manufacturers, vendors, categories, buyers, contracts, repairs, events, searches;
        friend bool operator==(const Counts&, const Counts&) = default;
        // GoogleTest prints a mismatch through this operator; without it the message would show
        // raw bytes.
        friend std::ostream& operator<<(std::ostream& out, const Counts& c)
        {
            return out << c.items << " items " << c.tags << " tags " << c.brands << " brands " << c.manufacturers
                       << " manufacturers " << c.vendors << " vendors " << c.categories << " categories " << c.buyers
                       << " buyers " << c.contracts << " contracts " << c.repairs << " repairs " << c.events
                       << " events " << c.searches << " searches";
        }
    };
    Counts counts()
    {
        return { context().fetchCount<WarrantyItem>(), context().fetchCount<ItemTag>(), context().fetchCount<Brand>(),
            context().fetchCount<Manufacturer>(), context().fetchCount<Vendor>(),
            context().fetchCount<EquipmentCategory>(), context().fetchCount<Buyer>(),
            context().fetchCount<SharedWarrantyExtension>(), context().fetchCount<RepairCase>(),
            context().fetchCount<RepairCaseEvent>(), context().fetchCount<SavedItemFilter>() };
    }
    WarrantyItem* itemTitled(const QString& title)
    {
        // Gives the first match in fetch order, so it identifies an item only while its title is
        // unique in the store. The predicate refers to `title`, which is alive for the whole call.
        const QList<WarrantyItem*> items
            = context().fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return i.title() == title; }, {}, {} });
        return items.isEmpty() ? nullptr : items.first();
    }

    AppServicesFixture app;
};

TEST_F(SampleDataSeederTest, AnEmptyStoreReceivesTheWholeHousehold)
{
    // The return value counts the items created, not the tags, brands and other records made along
    // with them.
    EXPECT_EQ(seed(), 16);
    // In the order of the fields: 16 items, 3 tags, 13 brands, 13 manufacturers, 10 vendors, 5
    // categories, 1 buyer, 3 contracts, 2 repair cases, 2 events and 1 saved search.
    EXPECT_EQ(counts(), (Counts { 16, 3, 13, 13, 10, 5, 1, 3, 2, 2, 1 }));
    // Seeding does its own saving, so the caller has nothing left to commit.
    EXPECT_FALSE(context().hasChanges());

    // The references that seeding created are recorded in the defaults, which is how removal later
    // tells them from the user's own. The sizes below match the counts above.
    const SampleDataSeeder::ReferentielsSemes stored = SampleDataSeeder::loadSeededReferences(defaults());
    EXPECT_EQ(stored.marques.size(), 13);
    EXPECT_EQ(stored.fabricants.size(), 13);
    EXPECT_EQ(stored.vendeurs.size(), 10);
    EXPECT_EQ(stored.acheteurs.size(), 1);
    EXPECT_EQ(stored.tags.size(), 3);
    EXPECT_EQ(stored.contrats.size(), 3);

    // Row 5 is sold 30 days ago for 320; row 3 has the buyer; the saved search names its category.
    WarrantyItem* soundbar = itemTitled(QStringLiteral("Barre de son"));
    ASSERT_NE(soundbar, nullptr);
    EXPECT_EQ(soundbar->lifecycle(), LifecycleStatus::sold);
    EXPECT_EQ(soundbar->resalePrice(), 320.0);
    // Calls now() a second time, so the check holds only while the fixture's clock gives the same
    // instant as during seeding.
    EXPECT_EQ(soundbar->lifecycleDate(), app.services.calendar.addingDays(-30, app.services.now()));
    WarrantyItem* dishwasher = itemTitled(QStringLiteral("Lave-vaisselle encastrable"));
    ASSERT_NE(dishwasher, nullptr);
    ASSERT_NE(dishwasher->buyer(), nullptr);
    EXPECT_EQ(dishwasher->buyer()->lastName(), QStringLiteral("Durand"));
    EXPECT_EQ(context().fetch<SavedItemFilter>().first()->name(), QStringLiteral("Cuisine"));
}

TEST_F(SampleDataSeederTest, TheDemonstrationReceiptIsOneItemsPdfWithItsText)
{
    // Calls the seeder directly because the seed() helper passes no receipt.
    SampleDataSeeder::seed(
        context(), app.services.now(), app.services.calendar, defaults(), SampleDataSeeder::demonstrationReceipt());
    QList<WarrantyItem*> withReceipt;
    for (WarrantyItem* item : context().fetch<WarrantyItem>())
        if (item->receiptData())
            withReceipt.append(item);
    ASSERT_EQ(withReceipt.size(), 1);
    // PDF data starts with this mark, so the stored bytes are the document itself and not its
    // text.
    EXPECT_TRUE(withReceipt.first()->receiptData()->startsWith("%PDF"));
    // value_or() turns a missing value into an empty string, so the check fails with a message
    // instead of reading an empty optional.
    EXPECT_EQ(withReceipt.first()->receiptFileExtension().value_or(QString()), QStringLiteral("pdf"));
    EXPECT_TRUE(withReceipt.first()->receiptOCRText().value_or(QString()).contains(QStringLiteral("FA-2024-0917")));
    // The text names the title of the item that holds it, which shows that the receipt went to the
    // right one.
    EXPECT_TRUE(withReceipt.first()->receiptOCRText().value_or(QString()).contains(withReceipt.first()->title()));
}

TEST_F(SampleDataSeederTest, ASecondSeedingAddsNothing)
{
    ASSERT_EQ(seed(), 16);
    const Counts first = counts();
    const SampleDataSeeder::ReferentielsSemes stored = SampleDataSeeder::loadSeededReferences(defaults());

    // The titles are already in the store, so no item is created and the count returned is 0.
    EXPECT_EQ(seed(), 0);
    EXPECT_EQ(counts(), first);
    // The second run created no references, yet must not replace the record with an empty one:
    // removal would then no longer find what the first run made.
    EXPECT_EQ(SampleDataSeeder::loadSeededReferences(defaults()), stored);
}

TEST_F(SampleDataSeederTest, AUsersItemWithADemonstrationTitleIsKeptAndNeverGetsTheBuyer)
{
    // Given the user's own items titled like rows 3 and 7
    context().insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Lave-vaisselle encastrable"),
        ItemCategory::appliance, QString(), nullptr, std::nullopt, std::nullopt, app.services.now(), 24, 500.0,
        QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {},
        false));
    context().insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Imprimante laser couleur"),
        ItemCategory::computing, QString(), nullptr, std::nullopt, std::nullopt, app.services.now(), 24, 200.0,
        QStringLiteral("EUR"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {},
        false));
    context().save();

    // Of the 16 titles two are already taken, so 14 items are created and the store holds 2 + 14 =
    // 16.
    EXPECT_EQ(seed(), 14);
    EXPECT_EQ(context().fetchCount<WarrantyItem>(), 16);
    WarrantyItem* own = itemTitled(QStringLiteral("Lave-vaisselle encastrable"));
    // In a fresh store this title receives the buyer Durand. Here the item belongs to the user, so
    // seeding must leave it as it was.
    EXPECT_EQ(own->buyer(), nullptr);
    // The second repair case is opened on the user's printer
    WarrantyItem* printer = itemTitled(QStringLiteral("Imprimante laser couleur"));
    const QList<RepairCase*> cases = context().fetch<RepairCase>();
    // A case refers to its item by identifier and not by pointer, so the identifiers are compared.
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](RepairCase* c) { return c->itemID() == printer->id(); }));
}

TEST_F(SampleDataSeederTest, RemovalDeletesTheHouseholdAndTheUnusedRecordsItCreated)
{
    ASSERT_EQ(seed(), 16);
    // A user's item keeps the tag "Maison" that seeding created
    auto* own = context().insert(
        std::make_unique<WarrantyItem>(QUuid::createUuid(), QStringLiteral("Mon vélo"), ItemCategory::vehicle,
            QString(), nullptr, std::nullopt, std::nullopt, app.services.now(), 24, 300.0, QStringLiteral("EUR"),
            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QList<qint64> {}, false));
    // The user's item takes the existing tag, not a new one of the same name, which makes a seeded
    // record one that is still in use.
    for (ItemTag* tag : context().fetch<ItemTag>())
        if (tag->name() == QStringLiteral("Maison"))
            own->setTags({ tag });
    context().save();

    // Counts the items removed; the user's bicycle is not among them.
    EXPECT_EQ(SampleDataSeeder::removeSampleData(context(), defaults()), 16);
    const Counts after = counts();
    // What remains is the user's item with its tag, and also the 5 categories, 2 repair cases, 2
    // events and the saved search, which removal does not delete. Brands, manufacturers, vendors,
    // the buyer and the contracts are gone.
    EXPECT_EQ(after, (Counts { 1, 1, 0, 0, 0, 5, 0, 0, 2, 2, 1 }));
    // The key itself is removed, not set to an empty record.
    EXPECT_FALSE(defaults().contains(SampleDataSeeder::storageKey));
    EXPECT_FALSE(context().hasChanges());

    // Nothing left to remove
    EXPECT_EQ(SampleDataSeeder::removeSampleData(context(), defaults()), 0);
}

TEST_F(SampleDataSeederTest, AFailingSaveInTheMiddleLeavesNothingPendingAndRecordsWhatWasSaved)
{
    // Given the first repair-case insertion saves, and the second one fails
    ModelContainer& container = *app.services.container;
    // Every successful save arms a failure for the next one, so during seeding one save goes
    // through and the second throws.
    QObject::connect(&context(), &ModelContext::didSave, &context(), [&] { container.failNextSave(); });

    EXPECT_THROW(seed(), std::exception);

    // The context holds nothing for the next unrelated save
    EXPECT_FALSE(context().hasChanges());
    // One case and not two: the first was committed, and the second was withdrawn with the save
    // that failed.
    EXPECT_EQ(context().fetchCount<RepairCase>(), 1);
    // Has to come before the removal below, whose own saves would otherwise keep arming failures.
    QObject::disconnect(&context(), &ModelContext::didSave, &context(), nullptr);
    // What the saves committed is recorded, so removal can find it
    const SampleDataSeeder::ReferentielsSemes stored = SampleDataSeeder::loadSeededReferences(defaults());
    // The record is there although seed() ended in an exception, so it cannot depend on seeding
    // reaching its end.
    EXPECT_EQ(stored.marques.size(), 13);
    EXPECT_EQ(context().fetchCount<Brand>(), 13);
    // All 16 items were in the save that succeeded. Removal finds them as after a complete seeding
    // and, through the record, their brands as well.
    EXPECT_EQ(SampleDataSeeder::removeSampleData(context(), defaults()), 16);
    EXPECT_EQ(context().fetchCount<Brand>(), 0);
}

TEST_F(SampleDataSeederTest, StoredIdentifiersMissingAKeyReadAsEmpty)
{
    // Well-formed JSON without the lists for vendors, buyers, tags and contracts. Loading must
    // give the default record and raise no error.
    defaults().set(SampleDataSeeder::storageKey, QByteArray(R"({"marques":[],"fabricants":[]})"));
    EXPECT_EQ(SampleDataSeeder::loadSeededReferences(defaults()), SampleDataSeeder::ReferentielsSemes {});
}

} // namespace
