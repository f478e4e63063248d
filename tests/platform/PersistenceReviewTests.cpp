// The model layer under stress: real SQL failures, attachments, merges across contexts and threads.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/SqliteDatabase.h"

#include "CabinetModel.h"
#include "TestWorker.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace testmodel;

namespace
{

// Gives each test its own store, since the test framework builds a new fixture object per test.
// The container is declared before ctx because ctx is read from it, and ctx may be used only while
// the container lives.
class PersistenceReviewTest : public ::testing::Test
{
protected:
    std::unique_ptr<ModelContainer> container = memoryContainer();
    ModelContext* ctx = container->mainContext();

    // Leaves the cabinet and its folders pending; the caller decides when to save. Links are
    // written from the folder's end, and the cabinet's list follows.
    Cabinet* cabinetWithFolders(const QString& name, std::initializer_list<const char*> folders)
    {
        Cabinet* c = ctx->create<Cabinet>(name);
        for (const char* f : folders)
            ctx->create<Folder>(QString::fromLatin1(f))->setCabinet(c);
        return c;
    }
};

} // namespace

TEST_F(PersistenceReviewTest, SqlErrorMidSaveLeavesStoreAndPendingChangesAsTheyWere)
{
    Cabinet* kept = cabinetWithFolders(QStringLiteral("kept"), {});
    ctx->save();
    // Refuses one update after the inserts of the same save are already written.
    container->openConnection()->exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"Cabinet\" WHEN NEW.name = 'refused' "
                       "BEGIN SELECT RAISE(ABORT, 'refused by the store'); END"));
    // Three pending inserts, the cabinet and two folders, which is the 3 expected from
    // insertedModels() after the failure.
    Cabinet* added = cabinetWithFolders(QStringLiteral("added"), { "f1", "f2" });
    kept->setName(QStringLiteral("refused"));

    EXPECT_THROW(ctx->save(), PersistenceError);
    // An identifier of 0 marks an object that has no row. The rows inserted before the error were
    // undone with the rest of the save, so an identifier kept here would name a row that does not
    // exist.
    EXPECT_EQ(added->persistentIdentifier(), 0) << "a pk given during the failed save is taken back";
    for (Folder* f : added->folders())
        EXPECT_EQ(f->persistentIdentifier(), 0);
    EXPECT_EQ(ctx->insertedModels().size(), 3);
    // New objects count as inserted, not as changed, although their names and links were written
    // too.
    EXPECT_EQ(ctx->changedModels(), QList<PersistentModel*> { kept });
    EXPECT_EQ(kept->name().toStdString(), "refused");
    {
        // A new context holds no objects yet, so what it returns comes from the store and not from
        // the pending state of ctx.
        auto fresh = container->newContext();
        EXPECT_EQ(cabinetNames(*fresh), "kept");
        EXPECT_EQ(fresh->fetchCount<Folder>(), 0);
    }

    // The trigger is still there but refuses just the name "refused", so the same pending changes
    // can now go through in one save, folders and links included.
    kept->setName(QStringLiteral("accepted"));
    ASSERT_NO_THROW(ctx->save());
    auto fresh = container->newContext();
    EXPECT_EQ(cabinetNames(*fresh), "accepted, added");
    ASSERT_NE(named<Cabinet>(*fresh, QStringLiteral("added")), nullptr);
    EXPECT_EQ(named<Cabinet>(*fresh, QStringLiteral("added"))->folders().size(), 2);
}

TEST_F(PersistenceReviewTest, AttachmentIsRewrittenOnlyWhenItChanges)
{
    const QByteArray photo("first photo");
    ctx->create<Cabinet>(QStringLiteral("watched"))->setPhoto(photo);
    // Needed for the rowid check. If the watched row has rowid 1 and this one 2, a row deleted and
    // inserted again gets 3. Without this one it would get 1 again and look untouched.
    ctx->create<Cabinet>(QStringLiteral("other"))->setPhoto(QByteArray("other photo"));
    ctx->save();
    auto db = container->openConnection();
    // Deleting and inserting the row again would give it a new rowid (the other row holds the highest).
    const QString rowOfWatched = QStringLiteral(
        "SELECT e.rowid FROM \"Cabinet_external\" e JOIN \"Cabinet\" c ON c.pk = e.pk WHERE c.name = 'watched'");
    const qint64 before = db->scalarInt(rowOfWatched);

    // ctx set the photo itself and has it in memory, so a second context is needed to hold the
    // cabinet with its attachment unloaded.
    auto other = container->newContext();
    Cabinet* c = named<Cabinet>(*other, QStringLiteral("watched"));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isLoaded(Cabinet::Photo));
    // Writing an equal name still counts as a change, so the save below has a cabinet to write
    // while its photo remains unread.
    c->setName(QStringLiteral("watched"));
    other->save();
    EXPECT_EQ(db->scalarInt(rowOfWatched), before) << "an attachment never read is not written";
    // This read loads the attachment, which sets up the second situation: loaded, but equal to
    // what is stored.
    EXPECT_EQ(c->photo(), std::optional<QByteArray>(photo));
    c->setNote(QStringLiteral("read, not changed"));
    other->save();
    EXPECT_EQ(db->scalarInt(rowOfWatched), before) << "an attachment read but unchanged is not written";

    c->setPhoto(QByteArray("second photo"));
    other->save();
    EXPECT_NE(db->scalarInt(rowOfWatched), before);
    auto fresh = container->newContext();
    EXPECT_EQ(named<Cabinet>(*fresh, QStringLiteral("watched"))->photo(), std::optional<QByteArray>("second photo"));
}

// Two contexts change different properties of one object, each saving in turn: both changes
// reach the store, and each context shows the other's.
TEST_F(PersistenceReviewTest, SavingLocalChangesKeepsWhatAnotherContextSavedMeanwhile)
{
    // Each case runs on a store of its own, so the change takes its context and cabinet as
    // arguments instead of capturing them.
    struct Case {
        const char* what;
        std::function<void(ModelContext&, Cabinet*)> localChange;
    };
    const Case cases[] = {
        { "a note written here", [](ModelContext&, Cabinet* c) { c->setNote(QStringLiteral("written here")); } },
        { "a folder added here (inverse end only)",
            [](ModelContext& context, Cabinet* c) { context.create<Folder>(QStringLiteral("new"))->setCabinet(c); } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto store = memoryContainer();
        ModelContext* here = store->mainContext();
        here->create<Cabinet>(QStringLiteral("before"));
        here->save();
        auto elsewhere = store->newContext();
        // Both contexts load the one cabinet before either changes it, so each has its own object
        // for the same row, named "before".
        Cabinet* mine = here->fetch<Cabinet>()[0];
        Cabinet* theirs = elsewhere->fetch<Cabinet>()[0];

        // The local change has to be pending before the other context saves; otherwise the merge
        // would meet an untouched object and prove nothing.
        k.localChange(*here, mine);
        theirs->setName(QStringLiteral("renamed elsewhere"));
        elsewhere->save();
        EXPECT_EQ(mine->name().toStdString(), "renamed elsewhere") << "a property not changed here shows the save";

        // Must write the local change alone. Writing the whole row from an old copy would bring
        // the name "before" back. In the second case the cabinet has no changed attribute of its
        // own, just a new folder in its list.
        here->save();
        auto fresh = store->newContext();
        EXPECT_EQ(cabinetNames(*fresh), "renamed elsewhere") << "the rename is lost";
    }
}

// Another context's save, merged while this one has pending changes on a linked object, stays
// merged through a rollback: no link to a deleted object, no object on both sides of a move.
TEST_F(PersistenceReviewTest, RollbackAfterAMergeLeavesBothEndsOfEveryLinkInStep)
{
    struct Case {
        const char* what;
        std::function<void(ModelContext&)> elsewhere;
    };
    const Case cases[] = {
        { "folder deleted elsewhere", [](ModelContext& c) { c.remove(named<Folder>(c, QStringLiteral("f"))); } },
        { "folder moved elsewhere",
            [](ModelContext& c) {
                named<Folder>(c, QStringLiteral("f"))->setCabinet(named<Cabinet>(c, QStringLiteral("B")));
            } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto store = memoryContainer();
        ModelContext* here = store->mainContext();
        Cabinet* a = here->create<Cabinet>(QStringLiteral("A"));
        here->create<Cabinet>(QStringLiteral("B"));
        here->create<Folder>(QStringLiteral("f"))->setCabinet(a);
        here->save();

        // Gives the rollback something to undo on A. A copy of A's state taken here still lists
        // the folder, so restoring it whole after the merge would bring back a link that the other
        // context removed.
        a->setNote(QStringLiteral("pending"));
        auto other = store->newContext();
        k.elsewhere(*other);
        other->save();
        here->rollback();

        // In the move case the folder may be listed by B alone: it points to one cabinet, so if A
        // listed it too, the comparison would fail for A.
        for (Cabinet* c : here->fetch<Cabinet>())
            for (Folder* f : c->folders()) {
                SCOPED_TRACE(c->name().toStdString());
                EXPECT_FALSE(f->isDeleted());
                EXPECT_EQ(f->cabinet(), c) << "a folder listed by a cabinet points back to it";
            }
        // Changes A once more so that the save has to write the very object that went through both
        // the merge and the rollback.
        a->setName(QStringLiteral("A2"));
        EXPECT_NO_THROW(here->save()) << "the context can still save";
    }
}

TEST_F(PersistenceReviewTest, UnloadedAttachmentOfAnObjectGoneFromItsContextIsNeverItsByteCount)
{
    // Ten bytes whose content differs from their number, so a count returned in place of the data
    // cannot pass for it.
    const QByteArray photo("0123456789");
    ctx->create<Cabinet>(QStringLiteral("A"))->setPhoto(photo);
    ctx->save();

    struct Case {
        const char* what;
        std::function<void(ModelContext& holder, Cabinet* held)> makeItGo;
    };
    const Case cases[] = {
        { "deleted by its own context",
            [](ModelContext& holder, Cabinet* held) {
                holder.remove(held);
                holder.save();
            } },
        { "deleted by another context",
            [this](ModelContext&, Cabinet*) {
                ctx->remove(named<Cabinet>(*ctx, QStringLiteral("A")));
                ctx->save();
            } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The first case deletes the cabinet, so the second needs a new one. In the first round
        // the cabinet saved above is still there and this is skipped.
        if (ctx->fetchCount<Cabinet>() == 0) {
            ctx->create<Cabinet>(QStringLiteral("A"))->setPhoto(photo);
            ctx->save();
        }
        // A context made for this round loads the cabinet without its photo, which the assertion
        // on isLoaded() confirms before the object goes.
        auto holder = container->newContext();
        Cabinet* held = named<Cabinet>(*holder, QStringLiteral("A"));
        ASSERT_NE(held, nullptr);
        ASSERT_FALSE(held->isLoaded(Cabinet::Photo));
        k.makeItGo(*holder, held);
        ASSERT_TRUE(held->isDeleted());
        const std::optional<QByteArray> read = held->photo();
        // Once the row is gone, both an absent value and the true bytes are accepted; anything
        // else fails.
        if (read) {
            EXPECT_EQ(*read, photo) << "the stored byte count came back as the attachment";
        }
    }
}

TEST_F(PersistenceReviewTest, ContextOnAnotherThreadMergesSavesOnceItDeliversItsNotices)
{
    cabinetWithFolders(QStringLiteral("A"), { "a1" });
    ctx->save();
    Worker worker;
    std::unique_ptr<ModelContext> remote;
    // The context is created on the worker's thread and belongs to it, so each later use, its
    // destruction included, goes through worker.run().
    const qsizetype folders = worker.run([&] {
        remote = container->newContext();
        return remote->fetch<Folder>().size(); // loads the objects that notices refresh
    });
    ASSERT_EQ(folders, 1);

    named<Cabinet>(*ctx, QStringLiteral("A"))->setName(QStringLiteral("A renamed"));
    // The cabinet is found under its new name before any save, because a fetch sees pending
    // changes.
    ctx->create<Folder>(QStringLiteral("a2"))->setCabinet(named<Cabinet>(*ctx, QStringLiteral("A renamed")));
    ctx->save();
    worker.deliverNotices();
    // Returns a copied name and a count rather than the cabinet, so this thread does not touch an
    // object that belongs to the worker.
    const auto seen = worker.run([&] {
        Cabinet* a = remote->fetch<Cabinet>()[0];
        return std::make_pair(a->name(), a->folders().size());
    });
    EXPECT_EQ(seen.first.toStdString(), "A renamed");
    EXPECT_EQ(seen.second, 2);
    // Destroys the context on its own thread. Left to the end of the test, it would be destroyed
    // on this one.
    worker.run([&] { remote.reset(); });
}

// The store cascades a delete to rows the deleting context never saw (saved meanwhile on another
// thread): no context may keep them afterwards.
TEST_F(PersistenceReviewTest, RowsCascadedInTheStoreLeaveNoGhostInAnotherThreadsContext)
{
    cabinetWithFolders(QStringLiteral("A"), { "a1" });
    ctx->save();
    Worker worker;
    std::unique_ptr<ModelContext> remote;
    worker.run([&] {
        remote = container->newContext();
        remote->create<Folder>(QStringLiteral("late"))->setCabinet(named<Cabinet>(*remote, QStringLiteral("A")));
        remote->save(); // its notice waits in this thread's queue
    });

    // ctx knows of "a1" but not yet of "late", so it can cascade to the first alone; the row of
    // the second goes through the store's own cascade.
    ctx->remove(named<Cabinet>(*ctx, QStringLiteral("A")));
    ctx->save();
    // The notice about "late" reaches ctx after the delete was saved, and must not bring that
    // folder back. The next line does the same for the worker, which hears of the delete.
    QCoreApplication::sendPostedEvents();
    worker.deliverNotices();

    EXPECT_EQ(container->newContext()->fetchCount<Folder>(), 0) << "the store cascaded every folder";
    EXPECT_EQ(ctx->fetchCount<Folder>(), 0);
    EXPECT_EQ(worker.run([&] { return remote->fetchCount<Folder>(); }), 0) << "the worker still lists a deleted folder";
    worker.run([&] { remote.reset(); });
}

// A context on a busy thread still holds an object deleted elsewhere: its save must not land on a
// row made since.
TEST_F(PersistenceReviewTest, StaleObjectOnAnotherThreadNeverOverwritesANewRow)
{
    ctx->create<Cabinet>(QStringLiteral("one"));
    Cabinet* two = ctx->create<Cabinet>(QStringLiteral("two"));
    ctx->save();
    // Copied while the object still has its row, to compare with the identifier given to the next
    // cabinet.
    const qint64 pkOfTwo = two->persistentIdentifier();
    Worker worker;
    std::unique_ptr<ModelContext> remote;
    // The pointer belongs to the worker's context. This thread compares it with null and otherwise
    // leaves it to worker.run().
    Cabinet* staleTwo = worker.run([&] {
        remote = container->newContext();
        return named<Cabinet>(*remote, QStringLiteral("two"));
    });
    ASSERT_NE(staleTwo, nullptr);

    ctx->remove(two);
    ctx->save();
    // The deleted row had the highest pk, the one SQLite would by default hand out again. With
    // "one" at 1 and "two" at 2, this cabinet must not get 2, or the worker's old object would
    // name its row.
    Cabinet* three = ctx->create<Cabinet>(QStringLiteral("three"));
    ctx->save();
    EXPECT_NE(three->persistentIdentifier(), pkOfTwo) << "the pk of a deleted row is given again";

    // The worker is still busy: it has not seen the delete and edits the cabinet it holds.
    // Its save must fail rather than write into another row or report a save of nothing.
    worker.run([&] {
        staleTwo->setNote(QStringLiteral("edited on the worker"));
        EXPECT_THROW(remote->save(), PersistenceError);
    });
    // Handles whatever the worker's attempt posted to this thread, so the checks below see its
    // full effect on ctx.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(three->name().toStdString(), "three");
    auto fresh = container->newContext();
    EXPECT_EQ(cabinetNames(*fresh), "one, three");
    worker.deliverNotices();
    worker.run([&] { remote.reset(); });
}
