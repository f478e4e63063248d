// The store against other writers and bad files: lost updates, newer stores, damage, concurrent opening, modes.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include "CabinetModel.h"
#include "TestWorker.h"
#include "support/StorePageDamage.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

using namespace testmodel;

namespace
{

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void execRaw(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class StoreFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("store/cabinets.store"));

    void writeCabinets(int count)
    {
        auto container = fileContainer(path);
        for (int i = 0; i < count; ++i)
            container->mainContext()->create<Cabinet>(QStringLiteral("cabinet %1").arg(i))->setNote(QString(200, 'n'));
        container->mainContext()->save();
    }
};

} // namespace

// Another process (a second container on the file) commits while this context holds changes of
// its own: the save writes only what changed here.
TEST_F(StoreFileTest, SaveKeepsWhatAnotherProcessCommittedMeanwhile)
{
    struct Case {
        const char* what;
        std::function<void(ModelContext&, Cabinet*)> localChange;
        const char* expectedNote;
    };
    const Case cases[] = {
        { "another property written here", [](ModelContext&, Cabinet* c) { c->setPhoto(QByteArray("photo")); },
            "theirs" },
        { "a folder added here (inverse end only)",
            [](ModelContext& context, Cabinet* c) { context.create<Folder>(QStringLiteral("f"))->setCabinet(c); },
            "theirs" },
        { "the same property written here: the later save wins",
            [](ModelContext&, Cabinet* c) { c->setNote(QStringLiteral("mine")); }, "mine" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(path);
        writeCabinets(1);
        auto here = fileContainer(path);
        auto elsewhere = fileContainer(path);
        Cabinet* mine = here->mainContext()->fetch<Cabinet>()[0];
        Cabinet* theirs = elsewhere->mainContext()->fetch<Cabinet>()[0];

        k.localChange(*here->mainContext(), mine);
        theirs->setName(QStringLiteral("renamed elsewhere"));
        theirs->setNote(QStringLiteral("theirs"));
        elsewhere->mainContext()->save();
        here->mainContext()->save();

        auto fresh = fileContainer(path);
        Cabinet* stored = fresh->mainContext()->fetch<Cabinet>()[0];
        EXPECT_EQ(stored->name().toStdString(), "renamed elsewhere");
        EXPECT_EQ(stored->note().value_or(QString()).toStdString(), k.expectedNote);
    }
}

// A context on a busy thread has not merged a save yet when it saves its own change.
TEST_F(StoreFileTest, SaveOnAThreadThatHasNotMergedYetKeepsTheOtherSave)
{
    writeCabinets(1);
    auto container = fileContainer(path);
    Worker worker;
    std::unique_ptr<ModelContext> remote;
    Cabinet* remoteCabinet = worker.run([&] {
        remote = container->newContext();
        return remote->fetch<Cabinet>()[0];
    });
    container->mainContext()->fetch<Cabinet>()[0]->setName(QStringLiteral("renamed on the main thread"));
    container->mainContext()->save();
    worker.run([&] {
        remoteCabinet->setNote(QStringLiteral("noted on the worker"));
        remote->save();
    });
    auto fresh = container->newContext();
    EXPECT_EQ(cabinetNames(*fresh), "renamed on the main thread");
    worker.deliverNotices();
    worker.run([&] { remote.reset(); });
}

TEST_F(StoreFileTest, StoreStampedByANewerVersionIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* what;
        const char* stamp;
    };
    const Case cases[] = {
        { "same tables, newer stamp", "UPDATE _VestaloomMetadata SET value = '2.0.0'; PRAGMA user_version = 2" },
        { "newer tables and stamp",
            "CREATE TABLE Later (pk INTEGER PRIMARY KEY); UPDATE _VestaloomMetadata SET value = '3.1.0'; "
            "PRAGMA user_version = 3" },
        { "newer user_version only", "PRAGMA user_version = 9" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(path);
        writeCabinets(1);
        execRaw(path, k.stamp);
        const QByteArray before = fileBytes(path);
        try {
            fileContainer(path);
            ADD_FAILURE() << "a newer store opened";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::NewerStoreVersion);
        }
        EXPECT_EQ(fileBytes(path), before);
    }
}

// Damage found by a read: the store is written no more and the file stays byte for byte as it was.
TEST_F(StoreFileTest, DamagedStoreIsNeverWrittenAgain)
{
    writeCabinets(400); // spans many pages
    {
        auto container = fileContainer(path);
        ModelContext* context = container->mainContext();
        Cabinet* held = context->fetch<Cabinet>()[0]; // loaded while the file was sound
        {
            // Scribbles over a page in the middle of the cabinets' table, leaving the schema page intact.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;
            ASSERT_GT(f.size(), 8 * pageSize);
            f.seek(f.size() / 2 / pageSize * pageSize);
            f.write(QByteArray(int(pageSize), '\x5a'));
        }
        const QByteArray before = fileBytes(path);
        try {
            container->newContext()->fetch<Cabinet>();
            ADD_FAILURE() << "a damaged table loaded";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::Damaged);
        }
        EXPECT_TRUE(container->isDamaged());
        EXPECT_FALSE(container->checkIntegrity());

        held->setName(QStringLiteral("after the damage"));
        try {
            context->save();
            ADD_FAILURE() << "a save went into a damaged store";
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::Damaged);
        }
        EXPECT_TRUE(context->hasChanges());
        // Opening the file again in this process does not write to it either.
        auto again = fileContainer(path);
        EXPECT_TRUE(again->isDamaged());
        container.reset();
        again.reset();
        EXPECT_EQ(fileBytes(path), before);
    }
}

// A check of the file announced holds back every save until its verdict: a sound store then takes
// the save; one whose damage only the check finds (the table of external values, which neither the
// load nor this save reads, scribbled over) refuses it, and the file stays as it was.
TEST_F(StoreFileTest, ASaveDuringTheStoresCheckWaitsForItsVerdict)
{
    for (const bool damaged : { false, true }) {
        SCOPED_TRACE(damaged ? "damaged table of external values" : "sound store");
        path = dir.filePath(QStringLiteral("%1/cabinets.store").arg(damaged ? "damaged" : "sound"));
        writeCabinets(400);
        if (damaged)
            ASSERT_TRUE(StorePageDamage::damageTable(path, "Cabinet_external"));
        auto container = fileContainer(path);
        ModelContext* context = container->mainContext();
        Cabinet* held = context->fetch<Cabinet>()[0];
        ASSERT_FALSE(container->isDamaged()) << "the load does not read that table";
        const QByteArray before = fileBytes(path);

        container->expectCheck();
        std::thread check([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            container->checkIntegrity();
        });
        held->setName(QStringLiteral("during the check"));
        std::optional<PersistenceError::Code> refused;
        try {
            context->save();
        } catch (const PersistenceError& e) {
            refused = e.code();
        }
        check.join();

        EXPECT_EQ(container->isDamaged(), damaged);
        if (damaged) {
            EXPECT_EQ(refused, PersistenceError::Code::Damaged);
            container.reset();
            EXPECT_EQ(fileBytes(path), before);
        } else {
            EXPECT_FALSE(refused.has_value());
            EXPECT_EQ(
                fileContainer(path)->mainContext()->fetch<Cabinet>()[0]->name(), QStringLiteral("during the check"));
        }
    }
}

// Damage met in the middle of a load large enough to be read on a second thread: the error
// reaches the caller as from any read, every time it is asked again, and nothing waits forever.
TEST_F(StoreFileTest, DamageMetByALargeLoadReachesTheCaller)
{
    // The damage is in the overflow pages of a long note far into the table: only reading the
    // rows meets it, not counting them.
    const QByteArray mark("damage goes here");
    {
        auto container = fileContainer(path);
        for (int i = 0; i < 4000; ++i)
            container->mainContext()
                ->create<Cabinet>(QStringLiteral("cabinet %1").arg(i))
                ->setNote(i == 3000 ? QString(10000, 'a') + QString::fromLatin1(mark) + QString(20000, 'b')
                                    : QStringLiteral("note %1").arg(i));
        container->mainContext()->save();
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = f.readAll().indexOf(mark);
        ASSERT_GT(at, 0);
        f.seek(at / 4096 * 4096);
        f.write(QByteArray(4096, '\x5a'));
    }
    auto container = fileContainer(path);
    ModelContext* context = container->mainContext();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            context->fetch<Cabinet>();
            ADD_FAILURE() << "a damaged table loaded, attempt " << attempt;
        } catch (const PersistenceError& e) {
            EXPECT_EQ(e.code(), PersistenceError::Code::Damaged) << e.what();
        }
    }
    EXPECT_TRUE(container->isDamaged());
}

TEST_F(StoreFileTest, QuickCheckFindsDamageNoReadHasMetYet)
{
    writeCabinets(400);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2 / 4096 * 4096);
        f.write(QByteArray(4096, '\x5a'));
    }
    auto container = fileContainer(path);
    EXPECT_FALSE(container->isDamaged());
    bool sound = true;
    std::thread([&] { sound = container->checkIntegrity(); }).join();
    EXPECT_FALSE(sound);
    EXPECT_TRUE(container->isDamaged());
}

TEST_F(StoreFileTest, QuickCheckPassesASoundStoreFromAnotherThread)
{
    writeCabinets(10);
    auto container = fileContainer(path);
    bool sound = false;
    std::thread([&] { sound = container->checkIntegrity(); }).join();
    EXPECT_TRUE(sound);
    EXPECT_FALSE(container->isDamaged());
}

// Two processes opening a store that does not exist yet: neither fails, one creates it.
TEST_F(StoreFileTest, TwoOpenersOfANewStoreAtOnceBothSucceed)
{
    for (int round = 0; round < 20; ++round) {
        const QString fresh = dir.filePath(QStringLiteral("race-%1.store").arg(round));
        std::atomic<int> failures = 0;
        runTwiceAtOnce([&] {
            try {
                fileContainer(fresh);
            } catch (const PersistenceError& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
        ASSERT_EQ(failures, 0) << "round " << round;
    }
}

TEST_F(StoreFileTest, StoreFolderAndFilesAreTheUsersAlone)
{
    auto container = fileContainer(path);
    container->mainContext()->create<Cabinet>(QStringLiteral("private"));
    container->mainContext()->save();
    auto modeOf = [](const QString& p) {
        struct stat st = {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(modeOf(QFileInfo(path).path()), 0700);
    for (const QString& file : { path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm") }) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(modeOf(file), 0600);
    }
}
