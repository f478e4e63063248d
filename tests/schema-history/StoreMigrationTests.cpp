// Opening stores of every earlier schema version through the store factory, and what a failure leaves.
#include "schema-history/LegacyDataset.h"

#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "schema-history/LegacyStoreWriter.h"
#include "schema-history/VestaloomMigrationPlan.h"
#include "store/VestaloomDataStore.h"
#include "support/ModelPrinting.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

// A file that cannot be opened gives the same empty result as an empty file. Two failed reads
// would therefore compare equal, so a "before" copy proves something only when it is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The stamp as the file holds it: "<metadata text> / user_version <n>".
std::string storedStamp(const QString& path)
{
    sqlite3* db = nullptr;
    std::string out;
    // Without the create flag a missing file makes the open fail instead of leaving a new empty
    // database behind, and the result is then an empty string.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM _VestaloomMetadata WHERE key = 'schemaVersion'", -1, &st, nullptr)
                == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Finalizing a null statement does nothing, so this also holds after a failed prepare.
        // Both statements must be finalized before the close, which SQLite refuses while one is
        // open.
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            out += " / user_version " + std::to_string(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Runs SQL on a store file over its own connection, closed again before returning so that the next
// reader finds the change in the file. It returns void because ASSERT_EQ needs that, and a failed
// assertion leaves only this function, not the calling test.
void execute(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The base folder that the store factory is given, and the store file it opens in it.
class StoreMigrationTest : public ::testing::Test
{
protected:
    // Members are initialized in the order they are declared: base reads dir and storePath reads
    // base, so the three must stay in this order. The folder is deleted with the fixture, which
    // gives each test an empty one.
    QTemporaryDir dir;
    QString base = dir.path();
    QString storePath = VestaloomDataStore::storeURL(base, false);
};

class EarlierVersionTest : public StoreMigrationTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(EarlierVersionTest, OpensAtVersion5WithEveryRowValueAndLink)
{
    const int version = GetParam();
    LegacyDataset::writeStore(version, storePath);
    // Confirms the starting point before anything is migrated. Both %1 marks take the same number,
    // so version 3 gives "3.0.0 / user_version 3".
    ASSERT_EQ(storedStamp(storePath), QStringLiteral("%1.0.0 / user_version %1").arg(version).toStdString());

    {
        // The inner scope destroys this container before the store is opened again, so the second
        // check reads from the file and not from objects still in memory.
        auto container = VestaloomDataStore::makeContainer(false, base);
        // One stage runs per version step: a version 2 store needs 3, a version 4 store 1.
        EXPECT_EQ(container->migrationStagesRun(), 5 - version);
        EXPECT_EQ(storedStamp(storePath), "5.0.0 / user_version 5");
        LegacyDataset::expectMigratedContent(*container->mainContext(), version);
    }
    // The migrated file is a current store in every respect: it opens without a stage, the same.
    {
        auto reopened = VestaloomDataStore::makeContainer(false, base);
        EXPECT_EQ(reopened->migrationStagesRun(), 0);
        LegacyDataset::expectMigratedContent(*reopened->mainContext(), version);
        // Must come last, as it deletes the linked item that the content check expects to find.
        LegacyDataset::expectDeleteRulesAfterMigration(*reopened);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions1To4, EarlierVersionTest, ::testing::Values(1, 2, 3, 4),
    [](const auto& info) { return "Version" + std::to_string(info.param); });

TEST_F(StoreMigrationTest, NewAndCurrentStoresOpenWithoutAnyStage)
{
    {
        auto created = VestaloomDataStore::makeContainer(false, base);
        EXPECT_EQ(created->migrationStagesRun(), 0);
        created->mainContext()->create<WarrantyItem>()->setTitle(QStringLiteral("Perceuse"));
        created->mainContext()->save();
    }
    EXPECT_EQ(storedStamp(storePath), "5.0.0 / user_version 5");
    auto reopened = VestaloomDataStore::makeContainer(false, base);
    EXPECT_EQ(reopened->migrationStagesRun(), 0);
    const auto items = reopened->mainContext()->fetch<WarrantyItem>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->title(), "Perceuse");
}

TEST_F(StoreMigrationTest, UnknownStructureFailsAndLeavesTheFileAsItWas)
{
    const struct {
        const char* what;
        int version;
        const char* change;
    } cases[] = {
        { "a column no version has", 4, "ALTER TABLE \"Brand\" ADD COLUMN \"logo\" BLOB" },
        { "a table of version 3 missing", 3, "DROP TABLE \"RepairCaseEvent\"" },
        { "the lifespan without the saved searches", 4, "DROP TABLE \"SavedItemFilter\"" },
        { "a table no version has", 1, "CREATE TABLE \"Garage\" (pk INTEGER PRIMARY KEY, name TEXT)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one path, and writeStore expects to create a new file. In the first
        // round there is nothing to remove and the call just returns false.
        QFile::remove(storePath);
        LegacyDataset::writeStore(c.version, storePath);
        execute(storePath, c.change);
        // Taken after the change, so the later comparison covers only what the attempt to open the
        // store did.
        const QByteArray before = bytesOf(storePath);
        ASSERT_FALSE(before.isEmpty());
        try {
            auto container = VestaloomDataStore::makeContainer(false, base);
            ADD_FAILURE() << "a store of unknown structure must not open";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::UnknownStoreVersion);
        }
        EXPECT_EQ(bytesOf(storePath), before);
    }
}

TEST_F(StoreMigrationTest, FailureInTheLastStageLeavesTheFileAtItsVersion)
{
    // From version 4 the failing stage is the only one; from version 1 three stages have already
    // run when it fails, so their work has to be undone as well.
    for (const int version : { 4, 1 }) {
        SCOPED_TRACE(version);
        QFile::remove(storePath);
        LegacyDataset::writeStore(version, storePath);
        const QByteArray before = bytesOf(storePath);

        MigrationPlan plan = VestaloomMigrationPlan::plan();
        ASSERT_EQ(plan.stages.back().to, QVersionNumber(5, 0, 0));
        // The hook is set on a local copy of the plan, so the factory call further down still uses
        // the unchanged one. The thrown text is expected back as the message of the
        // PersistenceError.
        plan.stages.back().afterApply = [] { throw std::runtime_error("panne simulée"); };
        try {
            ModelContainer container(plan, { QStringLiteral("VestaloomLocal"), storePath, false });
            ADD_FAILURE() << "the migration must fail";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::MigrationFailed);
            EXPECT_EQ(e.message(), QStringLiteral("panne simulée"));
        }
        EXPECT_EQ(bytesOf(storePath), before);
        EXPECT_EQ(storedStamp(storePath), QStringLiteral("%1.0.0 / user_version %1").arg(version).toStdString());

        // Nothing was half done: the real plan still takes it all the way.
        auto container = VestaloomDataStore::makeContainer(false, base);
        // The full count shows that the store starts again from its old version: version 1 runs 4
        // stages, not just the one that failed.
        EXPECT_EQ(container->migrationStagesRun(), 5 - version);
        LegacyDataset::expectMigratedContent(*container->mainContext(), version);
    }
}
