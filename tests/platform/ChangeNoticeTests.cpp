// Change notices: what a save, a rollback, another context's save, a cascade and other processes' commits announce.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include "CabinetModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testmodel;

namespace
{

// One line per entry, sorted: "Updated Cabinet A [name]". Also checks that each entry's row
// identity and entity are those of its object.
std::vector<std::string> lines(const ChangeNotice& notice, const ModelContext* sender)
{
    std::vector<std::string> out;
    for (const ChangeNotice::Entry& e : notice.entries) {
        EXPECT_NE(e.object, nullptr);
        EXPECT_EQ(e.entity, &e.object->entity());
        // A deleted entry is exempt from the ownership check, so its object may already have left
        // the context. Inserted and updated entries have to carry objects of the very context
        // whose notice is being read.
        if (e.kind != ChangeNotice::Kind::Deleted) {
            EXPECT_EQ(e.object->modelContext(), sender);
        }
        // The entry's pk is compared with the object's identifier except where a deleted object
        // now reports 0. Such an entry may still hold the pk of the row that went, which is why
        // the "never saved" test further down reads e.pk and not the object.
        if (e.object->persistentIdentifier() != 0 || e.kind != ChangeNotice::Kind::Deleted) {
            EXPECT_EQ(e.pk, e.object->persistentIdentifier());
        }
        QString name;
        // The two casts are tried in turn and at most one matches, so an entry of some third
        // entity would print with an empty name.
        if (Cabinet* c = modelCast<Cabinet>(e.object))
            name = c->name();
        if (Folder* f = modelCast<Folder>(e.object))
            name = f->name();
        QStringList properties;
        // Properties arrive as indexes into the entity's own property list. Their order in the
        // notice is kept, so "[note,folders]" and "[folders,note]" count as different lines.
        for (int p : e.properties)
            properties << e.entity->properties[size_t(p)].name;
        const char* kind = e.kind == ChangeNotice::Kind::Inserted ? "Inserted"
            : e.kind == ChangeNotice::Kind::Updated               ? "Updated"
                                                                  : "Deleted";
        QString line = QStringLiteral("%1 %2 %3").arg(QLatin1String(kind), e.entity->name, name);
        if (!properties.isEmpty())
            line += QStringLiteral(" [%1]").arg(properties.join(QLatin1Char(',')));
        if (e.kind == ChangeNotice::Kind::Deleted && e.pk == 0)
            line += QStringLiteral(" (never saved)");
        out.push_back(line.toStdString());
    }
    // Sorting takes the order of entries out of the comparison. Expected lists must therefore be
    // written in sorted order: Deleted before Inserted before Updated, then by entity and name.
    std::sort(out.begin(), out.end());
    return out;
}

using Lines = std::vector<std::string>;

// Records the last notice of each signal of a context.
struct Listener {
    ChangeNotice saved;
    ChangeNotice changed;
    // Since changed keeps just the latest notice, this count is what tells one notice from
    // several.
    int changes = 0;
    explicit Listener(ModelContext* context)
    {
        // The lambdas hold this listener's address and are connected without a receiver object, so
        // they stay connected as long as the context lives. Don't copy or move a listener, and
        // don't let the context signal after its listener is gone.
        QObject::connect(context, &ModelContext::didSave, [this](const ChangeNotice& n) { saved = n; });
        QObject::connect(context, &ModelContext::objectsDidChange, [this](const ChangeNotice& n) {
            changed = n;
            ++changes;
        });
    }
};

class ChangeNoticeTest : public ::testing::Test
{
protected:
    // These three members initialise in declaration order: the context comes from the container,
    // and the listener connects to the context. Reordering them would use a pointer that isn't set
    // yet.
    std::unique_ptr<ModelContainer> container = memoryContainer();
    ModelContext* ctx = container->mainContext();
    Listener here { ctx };

    // Builds the objects without saving them, so each test decides when they reach the store.
    // Folders are attached from their own side with setCabinet, and the tests then expect the
    // cabinet's folders to follow.
    Cabinet* cabinetWithFolders(ModelContext& context, const QString& name, std::initializer_list<const char*> folders)
    {
        Cabinet* c = context.create<Cabinet>(name);
        for (const char* f : folders)
            context.create<Folder>(QString::fromLatin1(f))->setCabinet(c);
        return c;
    }
};

} // namespace

TEST_F(ChangeNoticeTest, SaveAnnouncesEveryRowWithItsChangedProperties)
{
    Cabinet* a = cabinetWithFolders(*ctx, QStringLiteral("A"), { "f" });
    ctx->save();
    EXPECT_EQ(lines(here.saved, ctx), (Lines { "Inserted Cabinet A", "Inserted Folder f" }));

    Cabinet* b = cabinetWithFolders(*ctx, QStringLiteral("B"), {});
    ctx->save();
    a->setNote(QStringLiteral("noted"));
    // One call changes three rows: the folder's cabinet, the folders of A that lost it and the
    // folders of B that gained it. B appears in the notice although no setter of B was called.
    a->folders()[0]->setCabinet(b);
    ctx->save();
    EXPECT_EQ(lines(here.saved, ctx),
        (Lines { "Updated Cabinet A [note,folders]", "Updated Cabinet B [folders]", "Updated Folder f [cabinet]" }));
}

TEST_F(ChangeNoticeTest, CascadeAnnouncesEveryDeletedRowHereAndInAnotherContext)
{
    Cabinet* a = cabinetWithFolders(*ctx, QStringLiteral("A"), { "f1", "f2" });
    ctx->save();
    // The id is read while the cabinet still exists, to be compared with the one its deleted entry
    // carries.
    const QUuid id = a->id();
    auto other = container->newContext();
    Listener there(other.get());
    ASSERT_EQ(other->fetch<Folder>().size(), 2); // loads what notices refresh

    // Just the cabinet is removed by hand; f1 and f2 must follow through the cascade and be
    // announced as entries of their own.
    ctx->remove(a);
    ctx->save();
    const Lines deleted { "Deleted Cabinet A", "Deleted Folder f1", "Deleted Folder f2" };
    // The same deletions are read from two different signals: didSave in the context that saved,
    // objectsDidChange in the one that merely looked on.
    EXPECT_EQ(lines(here.saved, ctx), deleted);
    EXPECT_EQ(lines(there.changed, other.get()), deleted);
    for (const ChangeNotice& notice : { here.saved, there.changed })
        for (const ChangeNotice::Entry& e : notice.entries)
            if (e.entity == &Cabinet::descriptor()) {
                EXPECT_EQ(e.id, id) << "the deleted row's stored id";
            }
}

TEST_F(ChangeNoticeTest, AnotherContextsSaveIsAnnouncedWithThisContextsObjects)
{
    cabinetWithFolders(*ctx, QStringLiteral("A"), { "f" });
    ctx->save();
    auto other = container->newContext();
    Listener there(other.get());
    ASSERT_EQ(other->fetch<Cabinet>().size(), 1);

    // The printed name comes from the other context's object, so "A2" in the expected line also
    // shows that its copy of the cabinet took the new value.
    named<Cabinet>(*ctx, QStringLiteral("A"))->setName(QStringLiteral("A2"));
    cabinetWithFolders(*ctx, QStringLiteral("B"), { "g" });
    ctx->save();
    EXPECT_EQ(lines(there.changed, other.get()),
        (Lines { "Inserted Cabinet B", "Inserted Folder g", "Updated Cabinet A2 [name]" }));
}

TEST_F(ChangeNoticeTest, RollbackAnnouncesWhatItReverted)
{
    Cabinet* a = cabinetWithFolders(*ctx, QStringLiteral("A"), { "f" });
    Cabinet* b = cabinetWithFolders(*ctx, QStringLiteral("B"), { "g" });
    ctx->save();

    // Rollback is given one pending change of each kind and must announce the reverse: the rename
    // as an update, the created folder as a deletion, the removed cabinet as an insertion.
    a->setName(QStringLiteral("A renamed"));
    ctx->create<Folder>(QStringLiteral("new"))->setCabinet(a);
    ctx->remove(b);
    ctx->rollback();
    // The count runs from the start of the test, so it also shows that this context's own save did
    // not raise objectsDidChange.
    EXPECT_EQ(here.changes, 1);
    // Folder g comes back with B because the cascade is undone too. Cabinet A lists folders as
    // well as name, since the discarded folder had been attached to it.
    EXPECT_EQ(lines(here.changed, ctx),
        (Lines { "Deleted Folder new (never saved)", "Inserted Cabinet B", "Inserted Folder g",
            "Updated Cabinet A [name,folders]" }));
}

// Another process: a second container on the same file.
class RefreshTest : public ::testing::Test
{
protected:
    // The directory is declared first because the path is derived from it, and because members are
    // destroyed in reverse: both containers are gone before the directory and its file are
    // deleted.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("shared.store"));
    std::unique_ptr<ModelContainer> window = fileContainer(path);
    std::unique_ptr<ModelContainer> otherProcess = fileContainer(path);
    ModelContext* ctx = window->mainContext();
    ModelContext* theirs = otherProcess->mainContext();
};

TEST_F(RefreshTest, CommitsOfAnotherProcessAreTakenInWithTheSameNotices)
{
    Cabinet* a = ctx->create<Cabinet>(QStringLiteral("A"));
    ctx->create<Folder>(QStringLiteral("f"))->setCabinet(a);
    ctx->create<Cabinet>(QStringLiteral("B"));
    ctx->save();
    Listener here(ctx);
    // The context's own save must not count as news from the store.
    EXPECT_FALSE(ctx->refreshFromStore()) << "nothing was committed elsewhere";

    named<Cabinet>(*theirs, QStringLiteral("A"))->setName(QStringLiteral("A2"));
    // The folder moves to B and then goes with B in the cascade. This side sees just the net
    // result: f and B deleted, and A without its folder.
    named<Folder>(*theirs, QStringLiteral("f"))->setCabinet(named<Cabinet>(*theirs, QStringLiteral("B")));
    theirs->remove(named<Cabinet>(*theirs, QStringLiteral("B")));
    theirs->create<Cabinet>(QStringLiteral("C"));
    theirs->save();

    // The edit touches the same row as the other process's rename but a different property. The
    // refresh must take in the new name and leave the pending note alone.
    a->setNote(QStringLiteral("kept")); // a local edit, not saved yet
    ASSERT_TRUE(ctx->refreshFromStore());
    EXPECT_EQ(here.changes, 1);
    EXPECT_EQ(lines(here.changed, ctx),
        (Lines { "Deleted Cabinet B", "Deleted Folder f", "Inserted Cabinet C", "Updated Cabinet A2 [name,folders]" }));
    EXPECT_EQ(cabinetNames(*ctx), "A2, C");
    EXPECT_EQ(a->note(), std::optional<QString>(QStringLiteral("kept")));
    EXPECT_TRUE(a->folders().isEmpty());
    EXPECT_EQ(ctx->fetchCount<Folder>(), 0);
    EXPECT_FALSE(ctx->refreshFromStore()) << "taken in once";

    // Saving the pending note must not write the old name back, which is checked through a
    // container opened afterwards on the same file.
    ctx->save();
    auto fresh = fileContainer(path);
    EXPECT_EQ(cabinetNames(*fresh->mainContext()), "A2, C");
}

TEST_F(RefreshTest, ContainerRefreshesTheContextsOfTheCallingThread)
{
    ctx->create<Cabinet>(QStringLiteral("A"));
    ctx->save();
    auto second = window->newContext();
    ASSERT_EQ(second->fetch<Cabinet>().size(), 1);
    theirs->fetch<Cabinet>()[0]->setName(QStringLiteral("renamed elsewhere"));
    theirs->save();

    // One call on the container must bring both the main context and the second one up to date,
    // with no refresh on either of them.
    EXPECT_TRUE(window->refreshFromStore());
    EXPECT_EQ(cabinetNames(*ctx), "renamed elsewhere");
    EXPECT_EQ(cabinetNames(*second), "renamed elsewhere");
    EXPECT_FALSE(window->refreshFromStore());
}
