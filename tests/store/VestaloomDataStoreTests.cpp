// The store factory: store locations, folder creation, configurations and separate stores.
#include "model/Brand.h"
#include "model/VestaloomSchemaV5.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceError.h"
#include "store/VestaloomDataStore.h"
#include "support/ModelPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

// Exercises the store factory on real folders and files, from the path it computes to the
// container it opens. Tests that touch the disk work in a temporary directory that is removed
// afterwards, and they check the result from outside through file permissions, a reopened
// container or SQLite itself. Where a file is read again, the container that wrote it is destroyed
// first. The last test uses in-memory containers and needs no folder.
TEST(VestaloomDataStore, StoreURLsLieInTheVestaloomFolderOfTheBaseDirectory)
{
    EXPECT_EQ(
        VestaloomDataStore::storeURL("/home/lea/.local/share", false), "/home/lea/.local/share/Vestaloom/local.store");
    EXPECT_EQ(
        VestaloomDataStore::storeURL("/home/lea/.local/share", true), "/home/lea/.local/share/Vestaloom/cloud.store");
    // A trailing slash on the base directory must not be doubled in the result.
    EXPECT_EQ(VestaloomDataStore::storeURL("/data/", false), "/data/Vestaloom/local.store");
    EXPECT_EQ(VestaloomDataStore::cloudKitContainerIdentifier(), QStringLiteral(VESTALOOM_CLOUDKIT_CONTAINER));
    EXPECT_TRUE(VestaloomDataStore::cloudKitContainerIdentifier().startsWith("iCloud."));
}

TEST(VestaloomDataStore, MakesTheMissingFoldersAndNamesTheConfiguration)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    struct Case {
        bool cloudKitEnabled;
        const char* name;
        const char* file;
    };
    // Both turns use the same base: the first has to create the missing parents, the second finds
    // them in place and adds its own file beside the other.
    for (const Case& c :
        { Case { true, "VestaloomCloud", "cloud.store" }, Case { false, "VestaloomLocal", "local.store" } }) {
        SCOPED_TRACE(c.name);
        const QString base = temporary.filePath("missing/parents");
        std::unique_ptr<ModelContainer> container = VestaloomDataStore::makeContainer(c.cloudKitEnabled, base);
        EXPECT_EQ(container->configuration().name, c.name);
        EXPECT_FALSE(container->configuration().inMemory);
        EXPECT_EQ(container->configuration().filePath, QDir(base).filePath(QString("Vestaloom/") + c.file));
        EXPECT_EQ(container->schema().version, QVersionNumber(5, 0, 0));
        EXPECT_TRUE(QFileInfo(QDir(base).filePath("Vestaloom")).isDir());
        // Qt reports the owner's rights and those of the current user as separate flags, so a
        // folder with mode 0700 shows both sets. Equality also rules out any right for the group
        // or others.
        EXPECT_EQ(QFileInfo(QDir(base).filePath("Vestaloom")).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ExeUser)
            << "the folder of the household's receipts is the user's alone";
        // The same reading for the file gives mode 0600, without the execute right that a folder
        // needs to be entered.
        EXPECT_EQ(QFileInfo(container->configuration().filePath).permissions(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
}

TEST(VestaloomDataStore, ReopeningTheSameFolderFindsTheSavedRecords)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    {
        // This container ends with the inner block, so the record found below can only come from
        // the file.
        std::unique_ptr<ModelContainer> container = VestaloomDataStore::makeContainer(false, base.path());
        container->mainContext()->create<Brand>(
            QUuid::createUuid(), "Miele", std::nullopt, QDateTime::currentDateTimeUtc());
        container->mainContext()->save();
    }
    std::unique_ptr<ModelContainer> reopened = VestaloomDataStore::makeContainer(false, base.path());
    const QList<Brand*> brands = reopened->mainContext()->fetch<Brand>();
    ASSERT_EQ(brands.size(), 1);
    EXPECT_EQ(brands[0]->name(), "Miele");
    // The synchronised store is a separate file holding nothing of the local one.
    std::unique_ptr<ModelContainer> cloud = VestaloomDataStore::makeContainer(true, base.path());
    EXPECT_EQ(cloud->mainContext()->fetchCount<Brand>(), 0);
}

TEST(VestaloomDataStore, AStoreFileHasOneTablePerModelAndVersionFive)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // The returned container is dropped at the end of this statement, which leaves only the file
    // for SQLite to open.
    VestaloomDataStore::makeContainer(false, base.path());

    sqlite3* db = nullptr;
    const QByteArray path = VestaloomDataStore::storeURL(base.path(), false).toUtf8();
    // Read-only mode does not create a missing file, so a wrong path fails here instead of giving
    // an empty database.
    ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const auto single = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        // The value stays -1 when the statement cannot be prepared or gives no row, so a failed
        // query cannot pass for version 5.
        qint64 value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    };
    EXPECT_EQ(single("PRAGMA user_version"), 5);
    for (const EntityDescriptor* model : VestaloomSchemaV5::models()) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                      &statement, nullptr),
            SQLITE_OK);
        const QByteArray name = model->name.toUtf8();
        sqlite3_bind_text(statement, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // A count gives one row even when nothing matches, so a missing table shows up as 0 in the
        // next check and not as a failed step.
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), 1) << name.constData();
        // Each statement is finalised before the next one and before the close, because
        // sqlite3_close refuses a connection that still has open statements.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

TEST(VestaloomDataStore, ABaseDirectoryWhereNoFolderCanBeMadeFailsWithoutAContainer)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // A regular file stands where the base directory (or the store folder) should be.
    const QString file = temporary.filePath("plain-file");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(temporary.path()).mkpath("base");
    {
        QFile f(temporary.filePath("base/Vestaloom"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The first base is itself a file, so no folder can be made under it; the second is a real
    // folder whose "Vestaloom" entry is a file.
    for (const QString& base : { file, temporary.filePath("base") }) {
        SCOPED_TRACE(base.toStdString());
        // A try block is used because the code and the path in the message are checked too, not
        // just the type of the exception.
        try {
            VestaloomDataStore::makeContainer(false, base);
            ADD_FAILURE() << "a container was made";
        } catch (const PersistenceError& error) {
            EXPECT_EQ(error.code(), PersistenceError::Code::FileSystem);
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(base + "/Vestaloom")))
                << error.message().toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(file).isFile()); // nothing was replaced
}

TEST(VestaloomDataStore, InMemoryContainersShareNothing)
{
    std::unique_ptr<ModelContainer> first = VestaloomDataStore::makeInMemoryContainer();
    EXPECT_EQ(first->configuration().name, "VestaloomTests");
    EXPECT_TRUE(first->configuration().inMemory);
    first->mainContext()->create<Brand>();
    first->mainContext()->save();
    std::unique_ptr<ModelContainer> second = VestaloomDataStore::makeInMemoryContainer();
    EXPECT_EQ(second->mainContext()->fetchCount<Brand>(), 0);
    // The first container still holds its row, so the 0 above comes from separation and not from a
    // save that stored nothing.
    EXPECT_EQ(first->mainContext()->fetchCount<Brand>(), 1);
}

} // namespace
