// Opening the store of the process: in memory under test, the synchronised store with its fall-back, the local store.
#include "shell/AppStore.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceError.h"
#include "store/VestaloomDataStore.h"
#include "support/DamagedStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A factory whose synchronised and local openings succeed or fail as asked, and that counts calls.
struct FakeStores {
    bool cloudFails = false;
    bool localFails = false;
    int cloudCalls = 0;
    int localCalls = 0;
    int memoryCalls = 0;

    AppStore::Request request(bool uiTesting, bool syncEnabled, bool entitled)
    {
        AppStore::Request r;
        r.uiTesting = uiTesting;
        r.cloudKitSyncEnabled = syncEnabled;
        r.entitled = entitled;
        r.baseDirectory = QStringLiteral("/unused");
        r.open = [this](bool cloud, const QString&) -> std::unique_ptr<ModelContainer> {
            ++(cloud ? cloudCalls : localCalls);
            if (cloud ? cloudFails : localFails)
                // An injected failure keeps its own text, so the test can tell which opening failed.
                throw PersistenceError(PersistenceError::Code::InjectedFailure,
                    cloud ? QStringLiteral("cloud.store illisible") : QStringLiteral("local.store illisible"));
            return VestaloomDataStore::makeInMemoryContainer();
        };
        r.openInMemory = [this] {
            ++memoryCalls;
            return VestaloomDataStore::makeInMemoryContainer();
        };
        return r;
    }
};

TEST(AppStoreTest, UnderUITestingTheStoreIsInMemoryWhateverTheSetting)
{
    FakeStores stores;
    stores.cloudFails = stores.localFails = true;
    const AppStore::Opening opening = AppStore::open(stores.request(true, true, true));
    ASSERT_NE(opening.container, nullptr);
    EXPECT_EQ(stores.memoryCalls, 1);
    EXPECT_EQ(stores.cloudCalls + stores.localCalls, 0);
    EXPECT_FALSE(opening.fallbackActive);
    EXPECT_FALSE(opening.fallbackReason);
    EXPECT_FALSE(opening.error);
}

TEST(AppStoreTest, ASynchronisedStoreThatFailsFallsBackToTheLocalOne)
{
    FakeStores stores;
    stores.cloudFails = true;
    const AppStore::Opening opening = AppStore::open(stores.request(false, true, true));
    ASSERT_NE(opening.container, nullptr);
    EXPECT_EQ(stores.cloudCalls, 1);
    EXPECT_EQ(stores.localCalls, 1);
    EXPECT_TRUE(opening.fallbackActive);
    EXPECT_EQ(opening.fallbackReason, QStringLiteral("cloud.store illisible"));
    EXPECT_FALSE(opening.error);
}

TEST(AppStoreTest, BothStoresFailingGiveTheSecondErrorAndNoFallBack)
{
    FakeStores stores;
    stores.cloudFails = stores.localFails = true;
    const AppStore::Opening opening = AppStore::open(stores.request(false, true, true));
    EXPECT_EQ(opening.container, nullptr);
    EXPECT_EQ(opening.error, QStringLiteral("local.store illisible"));
    EXPECT_FALSE(opening.fallbackActive);
    EXPECT_FALSE(opening.fallbackReason);
}

TEST(AppStoreTest, WithoutTheEntitlementOrTheSettingOnlyTheLocalStoreIsOpened)
{
    for (const auto& [syncEnabled, entitled] : { std::pair { true, false }, std::pair { false, true } }) {
        FakeStores stores;
        stores.cloudFails = true;
        const AppStore::Opening opening = AppStore::open(stores.request(false, syncEnabled, entitled));
        ASSERT_NE(opening.container, nullptr);
        EXPECT_EQ(stores.cloudCalls, 0);
        EXPECT_EQ(stores.localCalls, 1);
        EXPECT_FALSE(opening.fallbackActive);
    }
}

TEST(AppStoreTest, TheLocalStoreFailingAloneIsTheStartupError)
{
    FakeStores stores;
    stores.localFails = true;
    const AppStore::Opening opening = AppStore::open(stores.request(false, false, false));
    EXPECT_EQ(opening.container, nullptr);
    EXPECT_EQ(opening.error, QStringLiteral("local.store illisible"));
}

// The quick check of a store on disk runs beside the opening, or, left to the caller (as the shell
// does, once its window has read the store), when asked; its verdict says whether the store can
// be used. A damaged store is marked, so nothing is written into it.
TEST(AppStoreTest, AStoreOnDiskIsCheckedAndADamagedOneIsFound)
{
    for (const bool checkLater : { false, true })
        for (const bool damaged : { false, true }) {
            SCOPED_TRACE(testing::Message() << "checkLater " << checkLater << ", damaged " << damaged);
            QTemporaryDir base;
            DamagedStore::writeItems(VestaloomDataStore::storeURL(base.path(), false), 150);
            if (damaged) {
                ASSERT_TRUE(DamagedStore::damageItemsPage(VestaloomDataStore::storeURL(base.path(), false)));
            }
            AppStore::Request request = AppStore::requestForLaunch(false);
            request.cloudKitSyncEnabled = false;
            request.baseDirectory = base.path();
            request.checkLater = checkLater;

            AppStore::Opening opening = AppStore::open(request);

            ASSERT_NE(opening.container, nullptr);
            EXPECT_EQ(opening.integrity.valid(), !checkLater);
            if (checkLater) {
                EXPECT_FALSE(opening.container->isDamaged());
                opening.integrity = AppStore::startCheck(*opening.container);
                ASSERT_TRUE(opening.integrity.valid());
            }
            EXPECT_EQ(AppStore::foundDamaged(opening.integrity), damaged);
            EXPECT_EQ(opening.container->isDamaged(), damaged);
            // Asked again, the verdict stays the container's.
            EXPECT_FALSE(AppStore::foundDamaged(opening.integrity));
        }
    EXPECT_TRUE(AppStore::damagedStoreText().startsWith(QStringLiteral("La base de données Vestaloom est endommagée")));

    // A store in memory has nothing to check.
    FakeStores stores;
    AppStore::Opening inMemory = AppStore::open(stores.request(true, false, false));
    EXPECT_FALSE(inMemory.integrity.valid());
    EXPECT_FALSE(AppStore::foundDamaged(inMemory.integrity));
    ASSERT_NE(inMemory.container, nullptr);
    EXPECT_FALSE(AppStore::startCheck(*inMemory.container).valid());
}

TEST(AppStoreTest, TheEntitlementIsOffByDefault)
{
    EXPECT_FALSE(AppStore::hasCloudKitEntitlement());
}

} // namespace
