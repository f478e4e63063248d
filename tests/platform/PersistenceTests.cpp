// The model layer on its own: identity, links, delete rules, fetch, save, rollback, merge.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include "CabinetModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>

using testmodel::attr;
using testmodel::rel;

namespace
{

// Shelf and Box name each other, and so do Shelf and Label, so the names must be known before the
// first class body uses them.
class Shelf;
class Box;
class Label;

// A small graph of three entities: a shelf owns its boxes (cascade); shelves and labels
// are linked many-to-many (nullify).
class Shelf : public PersistentModel
{
public:
    // These are positions in the property list in descriptor(), from Id at 0 to Labels at 9.
    // Adding or moving a property means changing both places, and also the index 6 used there for
    // Photo.
    enum Property { Id, Name, Note, Count, Weight, Placed, Photo, Sizes, Boxes, Labels };
    static const EntityDescriptor& descriptor();
    Shelf()
        : PersistentModel(descriptor())
    {
    }
    QUuid id() const { return uuidValue(Id); }
    QString name() const { return textValue(Name); }
    void setName(const QString& v) { setText(Name, v); }
    std::optional<QString> note() const { return optionalText(Note); }
    // std::nullopt makes the note absent. An empty string is a value and is stored as one; the
    // count, weight and photo setters keep the same distinction.
    void setNote(const std::optional<QString>& v) { setOptionalText(Note, v); }
    std::optional<qint64> count() const { return optionalInteger(Count); }
    void setCount(std::optional<qint64> v) { setOptionalInteger(Count, v); }
    std::optional<double> weight() const { return optionalDouble(Weight); }
    void setWeight(std::optional<double> v) { setOptionalDouble(Weight, v); }
    QDateTime placed() const { return instantValue(Placed); }
    void setPlaced(const QDateTime& v) { setInstant(Placed, v); }
    // After a fetch the photo is not in memory yet; this call reads it, after which isLoaded() has
    // nothing left to wait for.
    std::optional<QByteArray> photo() const { return optionalData(Photo); }
    void setPhoto(const std::optional<QByteArray>& v) { setOptionalData(Photo, v); }
    QList<qint64> sizes() const { return integerList(Sizes); }
    void setSizes(const QList<qint64>& v) { setIntegerList(Sizes, v); }
    QList<Box*> boxes() const { return toManyAs<Box>(Boxes); }
    QList<Label*> labels() const { return toManyAs<Label>(Labels); }
    void addLabel(Label* l);
    // Replaces the whole list, and the shelves() of each label affected follows at once. An empty
    // list unlinks them all.
    void setLabels(const QList<Label*>& l) { setToManyFrom(Labels, l); }

private:
    // Builds an object for a stored row. It is private, but the lambda in descriptor() may call it
    // because it is written inside a member of the class.
    explicit Shelf(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

class Box : public PersistentModel
{
public:
    // The underscore keeps the enumerator from hiding the class Shelf, whose name the members
    // below need.
    enum Property { Id, Name, Shelf_ };
    static const EntityDescriptor& descriptor();
    explicit Box(const QString& name = {})
        : PersistentModel(descriptor())
    {
        // The name may not be absent and its descriptor gives no default, so the constructor
        // writes one each time, if only an empty text.
        setText(Name, name);
    }
    QString name() const { return textValue(Name); }
    Shelf* shelf() const { return toOneAs<Shelf>(Shelf_); }
    // Writing this end is enough: the box leaves the list of its old shelf and joins that of the
    // new one without a save.
    void setShelf(Shelf* s) { setToOne(Shelf_, s); }

private:
    explicit Box(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

class Label : public PersistentModel
{
public:
    enum Property { Id, Name, Shelves };
    static const EntityDescriptor& descriptor();
    explicit Label(const QString& name = {})
        : PersistentModel(descriptor())
    {
        // As with Box, the descriptor has no default for the name, so it is written here.
        setText(Name, name);
    }
    QString name() const { return textValue(Name); }
    QList<Shelf*> shelves() const { return toManyAs<Shelf>(Shelves); }

private:
    explicit Label(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

// Defined once Label is a complete type, because a Label* converts to a pointer to its base class
// only where that base is known.
void Shelf::addLabel(Label* l)
{
    appendToMany(Labels, l);
}

// Passed as a function, not as a value, so that each new object gets an identifier of its own
// instead of sharing one made with the descriptor.
auto newId = [] { return QVariant::fromValue(QUuid::createUuid()); };

const EntityDescriptor& Shelf::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Shelf");
        // Related entities are given as function addresses and are not called here. Shelf and Box
        // refer to each other, so a call would come back into this static while it is still being
        // built, which the language leaves undefined.
        e.properties = { attr("id", PropertyType::Uuid, false, newId),
            attr("name", PropertyType::Text, false, [] { return QVariant(QString(QLatin1String(""))); }),
            attr("note", PropertyType::Text, true), attr("count", PropertyType::Integer, true),
            attr("weight", PropertyType::Double, true),
            attr("placed", PropertyType::Instant, false, [] { return QVariant(QDateTime::currentDateTimeUtc()); }),
            attr("photo", PropertyType::Data, true),
            attr("sizes", PropertyType::IntegerList, false, [] { return QVariant::fromValue(QList<qint64> {}); }),
            rel("boxes", PropertyType::ToMany, "Box", &Box::descriptor, "shelf", DeleteRule::Cascade, true),
            rel("labels", PropertyType::ToMany, "Label", &Label::descriptor, "shelves", DeleteRule::Nullify, true) };
        // Index 6 is Photo, counted from 0 in the list above. The flag keeps the bytes out of an
        // ordinary load until photo() is called, so it must move with the property if the list
        // changes.
        e.properties[6].externalStorage = true;
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Shelf(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

const EntityDescriptor& Box::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Box");
        // The link names "boxes" as its other end, and Shelf's list names "shelf" in return; the
        // two names must match for one write to move both. The delete rule differs by side:
        // removing a shelf removes its boxes, removing a box just unlinks it.
        e.properties = { attr("id", PropertyType::Uuid, false, newId), attr("name", PropertyType::Text, false),
            rel("shelf", PropertyType::ToOne, "Shelf", &Shelf::descriptor, "boxes", DeleteRule::Nullify, false) };
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Box(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

const EntityDescriptor& Label::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Label");
        // The other end of Shelf's "labels". Both sides nullify, so deleting a shelf leaves its
        // labels in place with one link fewer.
        e.properties = { attr("id", PropertyType::Uuid, false, newId), attr("name", PropertyType::Text, false),
            rel("shelves", PropertyType::ToMany, "Shelf", &Shelf::descriptor, "labels", DeleteRule::Nullify, false) };
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Label(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

// One schema and no stages, so a store made by this plan opens again without migration. The
// entities are held by address and live as long as the program.
MigrationPlan testPlan()
{
    Schema s;
    s.version = QVersionNumber(1, 0, 0);
    s.entities = { &Shelf::descriptor(), &Box::descriptor(), &Label::descriptor() };
    return MigrationPlan { { s }, {} };
}

std::unique_ptr<ModelContainer> shelfContainer()
{
    // The last value asks for a store in memory, so the path stays empty. Its contents go with the
    // container.
    return std::make_unique<ModelContainer>(
        testPlan(), ModelContainer::Configuration { QStringLiteral("Tests"), {}, true });
}

// Each test gets a new container, hence an empty store. ctx is declared second because it is read
// from the container.
class PersistenceTest : public ::testing::Test
{
protected:
    std::unique_ptr<ModelContainer> container = shelfContainer();
    ModelContext* ctx = container->mainContext();

    // Saves nothing: the shelf and its boxes stay pending until the test calls save(). Boxes are
    // listed in the order given.
    Shelf* shelfWithBoxes(const QString& name, std::initializer_list<const char*> boxes)
    {
        Shelf* s = ctx->create<Shelf>();
        s->setName(name);
        for (const char* b : boxes)
            ctx->create<Box>(QString::fromLatin1(b))->setShelf(s);
        return s;
    }
};

// Keeps the order of the list, so comparing the result checks the order of the boxes as well as
// which ones are there.
QStringList names(const QList<Box*>& boxes)
{
    QStringList out;
    for (Box* b : boxes)
        out << b->name();
    return out;
}

} // namespace

TEST_F(PersistenceTest, FetchReturnsOneObjectPerRowAcrossFetches)
{
    shelfWithBoxes(QStringLiteral("A"), { "a1" });
    ctx->save();
    const auto first = ctx->fetch<Shelf>();
    const auto second = ctx->fetch<Shelf>();
    ASSERT_EQ(first.size(), 1);
    // Compares addresses: a context keeps one object per row, so a second fetch returns the same
    // one. The next line reaches it through a link and back.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[0]->boxes()[0]->shelf(), first[0]);
}

TEST_F(PersistenceTest, WritingOneEndOfALinkMovesTheOtherAtOnce)
{
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1", "a2" });
    Shelf* b = shelfWithBoxes(QStringLiteral("B"), {});
    Box* moved = a->boxes()[0];
    // Only the box is written, yet both shelves must show the move before anything is saved: "a1"
    // leaves A and joins B.
    moved->setShelf(b);
    EXPECT_EQ(names(a->boxes()), QStringList { QStringLiteral("a2") });
    EXPECT_EQ(names(b->boxes()), QStringList { QStringLiteral("a1") });

    Label* red = ctx->create<Label>(QStringLiteral("red"));
    // Links made from the shelves' side appear in the label in the order they were made. Emptying
    // A's list then takes A out of the label and leaves B.
    a->addLabel(red);
    b->addLabel(red);
    EXPECT_EQ(red->shelves(), (QList<Shelf*> { a, b }));
    a->setLabels({});
    EXPECT_EQ(red->shelves(), QList<Shelf*> { b });
}

TEST_F(PersistenceTest, DeletingCascadesToOwnedObjectsAndNullifiesTheRest)
{
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1", "a2" });
    Label* red = ctx->create<Label>(QStringLiteral("red"));
    a->addLabel(red);
    ctx->save();

    // The effect shows before the save: the shelf's two boxes no longer come out of a fetch and
    // the label has lost its link, while the rows are still in the store.
    ctx->remove(a);
    EXPECT_TRUE(ctx->fetch<Box>().isEmpty()) << "pending deletes are hidden, cascaded ones too";
    EXPECT_TRUE(red->shelves().isEmpty());
    ctx->save();

    // A second context starts without objects, so its counts show what the save really did: no
    // shelf, no boxes, and the label kept without links.
    auto other = container->newContext();
    EXPECT_EQ(other->fetchCount<Shelf>(), 0);
    EXPECT_EQ(other->fetchCount<Box>(), 0);
    ASSERT_EQ(other->fetchCount<Label>(), 1);
    EXPECT_TRUE(other->fetch<Label>()[0]->shelves().isEmpty());
}

TEST_F(PersistenceTest, FetchSeesPendingInsertsWithPredicateSortAndLimit)
{
    // Created out of alphabetical order, so that the sorted result cannot come from the order of
    // creation.
    for (const char* n : { "c", "a", "b" })
        ctx->create<Shelf>()->setName(QString::fromLatin1(n));
    FetchDescriptor<Shelf> fd;
    // The filter drops "b" and leaves "c" and "a"; the sort then puts "a" first. With the limit
    // set to 1 below, one of these two is returned.
    fd.predicate = [](const Shelf& s) { return s.name() != QLatin1String("b"); };
    fd.sortBy = { [](const Shelf& x, const Shelf& y) { return QString::compare(x.name(), y.name()); } };
    const auto shelves = ctx->fetch<Shelf>(fd);
    ASSERT_EQ(shelves.size(), 2);
    EXPECT_EQ(shelves[0]->name(), QStringLiteral("a"));
    fd.fetchLimit = 1;
    EXPECT_EQ(ctx->fetch<Shelf>(fd).size(), 1);
    // Counts all three pending shelves: no descriptor is passed, so neither the filter nor the
    // limit applies.
    EXPECT_EQ(ctx->fetchCount<Shelf>(), 3);
}

// The view over a context's objects holds what a plain fetch returns, in its order, through
// inserts, deletes, saves and rollbacks.
TEST_F(PersistenceTest, FetchAllHoldsWhatAPlainFetchReturns)
{
    // Takes a new view at each call and reads it by index, then compares it with the fetched list
    // pointer by pointer, order included. It returns the comparison so that each caller can add
    // its own message.
    const auto same = [this] {
        const QList<Box*> fetched = ctx->fetch<Box>();
        const ModelContext::ObjectsView<Box> all = ctx->fetchAll<Box>();
        QList<Box*> viewed;
        for (qsizetype i = 0; i < all.size(); ++i)
            viewed.append(all[i]);
        EXPECT_EQ(all.isEmpty(), fetched.isEmpty());
        return viewed == fetched;
    };
    // Starts with nothing in the context, so the empty view is covered too.
    EXPECT_TRUE(same());
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1", "a2" });
    shelfWithBoxes(QStringLiteral("B"), { "b1" });
    EXPECT_TRUE(same()) << "pending inserts";
    ctx->save();
    EXPECT_TRUE(same()) << "saved";
    ctx->remove(a->boxes()[0]);
    EXPECT_TRUE(same()) << "pending delete";
    ctx->rollback();
    EXPECT_TRUE(same()) << "rolled back";
    ctx->remove(a);
    ctx->save();
    EXPECT_TRUE(same()) << "cascaded delete saved";
    auto other = container->newContext();
    // A and its boxes are gone and one deleted box came back before that, so the store is left
    // with "b1" alone, which this context has to load.
    EXPECT_EQ(other->fetchAll<Box>().size(), 1) << "loaded";
}

TEST_F(PersistenceTest, FailedSaveKeepsPendingChangesAndLeavesTheStoreUntouched)
{
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1" });
    ctx->save();
    a->setName(QStringLiteral("renamed"));
    ctx->create<Shelf>()->setName(QStringLiteral("new"));

    // Makes the next save fail and no later one: the same call succeeds further down without
    // anything being reset.
    container->failNextSave();
    EXPECT_THROW(ctx->save(), PersistenceError);
    EXPECT_TRUE(ctx->hasChanges());
    EXPECT_EQ(a->name(), QStringLiteral("renamed"));
    {
        // Read through a new context, because ctx itself goes on showing the pending name. The
        // store must still hold one shelf, named "A".
        auto fresh = container->newContext();
        EXPECT_EQ(fresh->fetchCount<Shelf>(), 1);
        EXPECT_EQ(fresh->fetch<Shelf>()[0]->name(), QStringLiteral("A"));
    }
    // The kept changes are enough for a second attempt: the rename and the new shelf are saved
    // without being written again.
    ctx->save();
    auto fresh = container->newContext();
    EXPECT_EQ(fresh->fetchCount<Shelf>(), 2);
}

TEST_F(PersistenceTest, RollbackRestoresTheLastSavedStateIncludingLinksAndDeletedObjects)
{
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1", "a2" });
    Label* red = ctx->create<Label>(QStringLiteral("red"));
    a->addLabel(red);
    ctx->save();

    a->setName(QStringLiteral("changed"));
    // Never saved, so the rollback has no state to return it to; it must end as deleted, while
    // "a1" and "a2" come back.
    Box* added = ctx->create<Box>(QStringLiteral("added"));
    added->setShelf(a);
    // Comes after the rename and the new box, so the rollback has to undo a delete, its cascade, a
    // link and a name at once.
    ctx->remove(a);
    ASSERT_TRUE(ctx->fetch<Shelf>().isEmpty());

    ctx->rollback();
    EXPECT_FALSE(ctx->hasChanges());
    ASSERT_EQ(ctx->fetch<Shelf>().size(), 1);
    // The same object returns, not a new one for the same row, so pointers held from before the
    // delete remain usable.
    EXPECT_EQ(ctx->fetch<Shelf>()[0], a);
    EXPECT_EQ(a->name(), QStringLiteral("A"));
    EXPECT_EQ(names(a->boxes()), (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));
    EXPECT_EQ(red->shelves(), QList<Shelf*> { a });
    EXPECT_TRUE(added->isDeleted());
    EXPECT_EQ(ctx->fetchCount<Box>(), 2);
}

TEST_F(PersistenceTest, AbsentEmptyAndZeroStayApart)
{
    Shelf* absent = ctx->create<Shelf>();
    Shelf* empty = ctx->create<Shelf>();
    // A null QString passed here still makes an optional with a value, so it must come back as an
    // empty text, not as absent. The empty photo works the same way.
    empty->setNote(QString());
    empty->setCount(0);
    empty->setWeight(0.0);
    empty->setPhoto(QByteArray());
    ctx->save();

    auto fresh = container->newContext();
    for (Shelf* s : fresh->fetch<Shelf>()) {
        // Neither shelf was given a name, so the identifier is what tells them apart.
        if (s->id() == absent->id()) {
            EXPECT_FALSE(s->note().has_value());
            EXPECT_FALSE(s->count().has_value());
            EXPECT_FALSE(s->weight().has_value());
            EXPECT_FALSE(s->photo().has_value());
        } else {
            EXPECT_EQ(s->note(), std::optional<QString>(QString()));
            EXPECT_EQ(s->count(), std::optional<qint64>(0));
            EXPECT_EQ(s->weight(), std::optional<double>(0.0));
            EXPECT_EQ(s->photo(), std::optional<QByteArray>(QByteArray()));
        }
    }
}

TEST(PersistenceFileStore, ReopenedStoreHoldsExactValuesOrderAndLazyAttachments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("test.store"));
    // The value ends in 789 milliseconds, so a store that kept whole seconds would fail the
    // comparison.
    const QDateTime placed = QDateTime::fromMSecsSinceEpoch(1718445296789, Qt::UTC);
    const QByteArray photo(1 << 20, 'x');
    // Declared outside the block because the first container, and the shelf with it, are gone when
    // the store is reopened.
    QUuid id;
    {
        ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
        ModelContext* ctx = container.mainContext();
        Shelf* s = ctx->create<Shelf>();
        id = s->id();
        s->setName(QStringLiteral("Étagère"));
        s->setPlaced(placed);
        s->setPhoto(photo);
        s->setSizes({ 3, -1, 2 });
        // Neither rising nor falling by name, so the list read back must follow the order in which
        // the labels were added and not a sort.
        for (const char* n : { "z", "a", "m" }) {
            Label* l = ctx->create<Label>(QString::fromLatin1(n));
            s->addLabel(l);
        }
        ctx->save();
    }
    ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
    const auto shelves = container.mainContext()->fetch<Shelf>();
    ASSERT_EQ(shelves.size(), 1);
    Shelf* s = shelves[0];
    EXPECT_EQ(s->id(), id);
    EXPECT_EQ(s->name(), QStringLiteral("Étagère"));
    EXPECT_EQ(s->placed(), placed);
    EXPECT_EQ(s->sizes(), (QList<qint64> { 3, -1, 2 }));
    QStringList order;
    for (Label* l : s->labels())
        order << l->name();
    EXPECT_EQ(order, (QStringList { QStringLiteral("z"), QStringLiteral("a"), QStringLiteral("m") }));
    // Has to come before photo() is called, since that call loads the attachment. hasValue() can
    // already say that there is one.
    EXPECT_FALSE(s->isLoaded(Shelf::Photo)) << "attachments stay on disk until read";
    EXPECT_TRUE(s->hasValue(Shelf::Photo));
    EXPECT_EQ(s->photo(), std::optional<QByteArray>(photo));
}

TEST(PersistenceFileStore, StoreIsStampedWithTheSchemaVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.store"));
    {
        // Opened and closed without saving anything: the stamp comes from creating the store, not
        // from the first save.
        ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The schema is version 1.0.0, and user_version holds a single integer, here 1. A new database
    // that nobody stamped reads 0.
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A save of many rows into empty tables makes their indexes after the rows; the store must end
// with the same indexes, consistent with its rows, whether the rows came in bulk or few at a time.
TEST(PersistenceFileStore, BulkAndSmallSavesLeaveTheSameConsistentIndexes)
{
    // Reads the file through a connection of its own, so callers must have closed their container
    // first. It uses EXPECT because the fatal ASSERT macros work only in functions that return
    // void, and this one returns the list.
    const auto indexes = [](const QString& path) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name", -1, &st, nullptr);
        QStringList out;
        // Each index gives three entries. The sql column is NULL for indexes that SQLite makes by
        // itself, and QString::fromUtf8() turns that into an empty string.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        sqlite3_finalize(st);
        // Gives the single row "ok" when the database is sound; the check also compares index
        // entries with the rows they belong to. The handle can be used again because the first
        // statement was finalized.
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    };
    QTemporaryDir dir;
    QStringList before;
    // The larger round saves 1500 shelves, boxes and labels at once, the smaller one 3 of each.
    // The list of indexes from one is the reference for the other.
    for (const int shelves : { 3, 1500 }) {
        SCOPED_TRACE(shelves);
        const QString path = dir.filePath(QStringLiteral("bulk-%1.store").arg(shelves));
        QUuid last;
        {
            ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
            ModelContext* ctx = container.mainContext();
            for (int i = 0; i < shelves; ++i) {
                Shelf* s = ctx->create<Shelf>();
                s->setName(QString::number(i));
                ctx->create<Box>(QStringLiteral("b"))->setShelf(s);
                s->addLabel(ctx->create<Label>(QStringLiteral("l")));
                last = s->id();
            }
            ctx->save();
            // A second, single insert shows that the indexes also take in rows that arrive after
            // the large save. It is the one extra shelf in the last count.
            ctx->create<Shelf>()->setName(QStringLiteral("après"));
            ctx->save();
        }
        const QStringList after = indexes(path);
        EXPECT_FALSE(after.isEmpty());
        // The first round has nothing to compare with yet, so the check runs from the second on.
        if (!before.isEmpty()) {
            EXPECT_EQ(after, before);
        }
        before = after;

        ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
        ModelContext* ctx = container.mainContext();
        // Looks for the last shelf of the first save after reopening, then follows its links,
        // which shows that the rows and their links are as sound as the indexes.
        const QList<Shelf*> found = ctx->fetch<Shelf>({ [&](const Shelf& s) { return s.id() == last; }, {}, {} });
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->boxes().size(), 1);
        EXPECT_EQ(found[0]->labels().size(), 1);
        EXPECT_EQ(ctx->fetchCount<Shelf>(), shelves + 1);
    }
}

// Texts and identifiers are stored as the bytes QString::toUtf8() and upper-case hexadecimal
// give, by an insert as by an update: a lone surrogate as '?', an empty text as text, not NULL.
TEST(PersistenceFileStore, TextsAndIdentifiersAreStoredAsUtf8AndUpperCaseHexadecimal)
{
    // In order: empty, letters of two and three bytes, a valid surrogate pair (four bytes), a lone
    // high surrogate before a letter, a lone low one after a letter, and two high ones in a row.
    const QString texts[] = { QString(), QStringLiteral("Étagère €"), QString::fromUcs4(U"\U0001F527 clé"),
        QString(QChar(0xD800)) + QStringLiteral("a"), QStringLiteral("b") + QChar(0xDC00), QString(2, QChar(0xDBFF)) };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("texts.store"));
    const auto stored = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // typeof(name) is read because an empty text and NULL both give zero bytes. Ordering by pk
        // puts the rows in the order in which the shelves were made, as expected() assumes.
        sqlite3_prepare_v2(db, "SELECT id, name, typeof(name) FROM Shelf ORDER BY pk", -1, &st, nullptr);
        QList<QByteArrayList> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QByteArrayList row;
            // The columns are taken as raw bytes, so the comparison sees what is in the file
            // without a conversion back to QString.
            for (int c = 0; c < 3; ++c)
                row << QByteArray(
                    reinterpret_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
            rows << row;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    };
    // The suffix joins the text before the conversion, because the bytes depend on the whole
    // string. Row i pairs shelves[i] with texts[i], so both lists must keep one order.
    const auto expected = [&](const QList<Shelf*>& shelves, const QString& suffix) {
        QList<QByteArrayList> rows;
        for (qsizetype i = 0; i < shelves.size(); ++i)
            rows << QByteArrayList { shelves[i]->id().toString(QUuid::WithoutBraces).toUpper().toLatin1(),
                (texts[i] + suffix).toUtf8(), QByteArray("text") };
        return rows;
    };

    ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
    ModelContext* ctx = container.mainContext();
    QList<Shelf*> shelves;
    for (const QString& text : texts) {
        shelves << ctx->create<Shelf>();
        shelves.back()->setName(text);
    }
    ctx->save();
    EXPECT_EQ(stored(), expected(shelves, QString()));
    // The same shelves are written again, now as updates. The lone surrogate at the end turns the
    // empty first text into "?" in the store.
    for (qsizetype i = 0; i < shelves.size(); ++i)
        shelves[i]->setName(texts[i] + QChar(0xD800));
    ctx->save();
    EXPECT_EQ(stored(), expected(shelves, QString(QChar(0xD800))));
}

// Objects made in any order (a box before its shelf, a shelf's labels after it) are stored with
// every link, and the store holds no row pointing nowhere, in a bulk save as in a small one.
TEST(PersistenceFileStore, ObjectsMadeBeforeWhatTheyLinkToAreStoredWithTheirLinks)
{
    QTemporaryDir dir;
    for (const int shelves : { 2, 1500 }) {
        SCOPED_TRACE(shelves);
        const QString path = dir.filePath(QStringLiteral("order-%1.store").arg(shelves));
        {
            ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
            ModelContext* ctx = container.mainContext();
            std::vector<Box*> boxes;
            // All boxes come first, so in order of creation each one precedes the shelf it will
            // point to.
            for (int i = 0; i < shelves; ++i)
                boxes.push_back(ctx->create<Box>(QStringLiteral("b%1").arg(i)));
            for (int i = 0; i < shelves; ++i) {
                Shelf* s = ctx->create<Shelf>();
                s->setName(QString::number(i));
                // Box i goes to shelf i and label i follows, so the names alone show later whether
                // a link was mixed up.
                boxes[size_t(i)]->setShelf(s);
                s->addLabel(ctx->create<Label>(QStringLiteral("l%1").arg(i)));
            }
            ctx->save();
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Returns one row per reference that points nowhere, so a first step that is already done
        // means there are none.
        sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &st, nullptr);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        sqlite3_close(db);

        ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
        ModelContext* ctx = container.mainContext();
        ASSERT_EQ(ctx->fetchCount<Shelf>(), shelves);
        for (Shelf* s : ctx->fetch<Shelf>()) {
            ASSERT_EQ(s->boxes().size(), 1);
            // Shelf "7" must have box "b7" and label "l7"; a count alone would miss links that
            // were swapped between shelves.
            EXPECT_EQ(s->boxes()[0]->name(), QStringLiteral("b") + s->name());
            ASSERT_EQ(s->labels().size(), 1);
            EXPECT_EQ(s->labels()[0]->name(), QStringLiteral("l") + s->name());
        }
    }
}

TEST(PersistenceMemoryStore, TwoContainersShareNothing)
{
    // Both containers have the same configuration and live at the same time, so a memory store
    // shared by name would show here.
    auto first = shelfContainer();
    auto second = shelfContainer();
    first->mainContext()->create<Shelf>();
    first->mainContext()->save();
    EXPECT_EQ(second->mainContext()->fetchCount<Shelf>(), 0);
}

TEST_F(PersistenceTest, AnotherContextSeesSavesAtOnce)
{
    Shelf* a = shelfWithBoxes(QStringLiteral("A"), { "a1" });
    Label* red = ctx->create<Label>(QStringLiteral("red"));
    ctx->save();

    auto other = container->newContext();
    // Loaded before the changes, so the checks below follow an object that already exists and must
    // be refreshed in place, without another fetch.
    Shelf* mirror = other->fetch<Shelf>()[0];
    int notices = 0;
    // Counts notices, not changes: the rename, the new link and the new box are saved together and
    // must arrive as one.
    QObject::connect(other.get(), &ModelContext::objectsDidChange, [&notices](const ChangeNotice&) { ++notices; });

    a->setName(QStringLiteral("renamed"));
    a->addLabel(red);
    ctx->create<Box>(QStringLiteral("a2"))->setShelf(a);
    ctx->save();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(mirror->name(), QStringLiteral("renamed"));
    EXPECT_EQ(names(mirror->boxes()), (QStringList { QStringLiteral("a1"), QStringLiteral("a2") }));
    ASSERT_EQ(mirror->labels().size(), 1);
    // The label seen here is the other context's own object, and it points back to mirror, not to
    // the shelf in ctx.
    EXPECT_EQ(mirror->labels()[0]->shelves(), QList<Shelf*> { mirror });

    ctx->remove(a);
    ctx->save();
    EXPECT_TRUE(other->fetch<Shelf>().isEmpty());
    EXPECT_TRUE(other->fetch<Box>().isEmpty());
    EXPECT_TRUE(other->fetch<Label>()[0]->shelves().isEmpty());
}

TEST_F(PersistenceTest, EveryWriteIsObservedEvenWhenEqual)
{
    Shelf* a = ctx->create<Shelf>();
    a->setName(QStringLiteral("same"));
    ctx->save();
    // The observer is added after the first write and the save, so what it records comes from the
    // second write alone.
    std::vector<int> seen;
    a->addObserver([&seen](PersistentModel*, int p) { seen.push_back(p); });
    // Writes the value that is already there. No comparison filters it out: the observer is called
    // once and the context has changes to save.
    a->setName(QStringLiteral("same"));
    EXPECT_EQ(seen, std::vector<int> { Shelf::Name });
    EXPECT_TRUE(ctx->hasChanges());
}

TEST_F(PersistenceTest, SavingAnObjectLinkedToAnUninsertedOneFails)
{
    Shelf* a = ctx->create<Shelf>();
    ctx->save();
    {
        // Made without the context, so it has no row and the context will not insert it. Linking
        // it still puts it into the shelf's list, and the save refuses a link that it could not
        // store.
        auto loose = std::make_unique<Box>(QStringLiteral("loose"));
        loose->setShelf(a);
        EXPECT_THROW(ctx->save(), PersistenceError);
    }
    // Destroying the loose box unlinked it; the shelf saves again.
    EXPECT_TRUE(a->boxes().isEmpty());
    EXPECT_NO_THROW(ctx->save());
}

// Row identities far apart (a store another program wrote): the rows load with their links,
// another writer's changes and deletions reach them, and new rows follow the highest one.
TEST(PersistenceFileStore, RowsFarApartLoadLinkAndTakeInOtherWritersChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.store"));
    constexpr qint64 far = 1000000000000;
    {
        ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
        ModelContext* ctx = container.mainContext();
        for (const char* name : { "near", "far" }) {
            Shelf* s = ctx->create<Shelf>();
            s->setName(QString::fromLatin1(name));
            ctx->create<Box>(QStringLiteral("box of %1").arg(QString::fromLatin1(name)))->setShelf(s);
        }
        ctx->save();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The row and the reference to it must move together. A plain SQLite connection does not
    // enforce foreign keys by default, so the short moment between the two updates, when the box
    // points to no shelf, is allowed.
    const std::string moveRow = "UPDATE Shelf SET pk = " + std::to_string(far)
        + " WHERE name = 'far'; UPDATE Box SET shelf = " + std::to_string(far) + " WHERE name = 'box of far';";
    EXPECT_EQ(sqlite3_exec(db, moveRow.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ModelContainer container(testPlan(), { QStringLiteral("Tests"), path, false });
    ModelContext* ctx = container.mainContext();
    // Gives nullptr when no shelf or more than one has the name, so a duplicate is not mistaken
    // for the one wanted.
    const auto byName = [](ModelContext* c, const QString& name) {
        const QList<Shelf*> found = c->fetch<Shelf>({ [&](const Shelf& s) { return s.name() == name; }, {}, {} });
        return found.size() == 1 ? found[0] : nullptr;
    };
    Shelf* farShelf = byName(ctx, QStringLiteral("far"));
    ASSERT_NE(farShelf, nullptr);
    EXPECT_EQ(farShelf->persistentIdentifier(), far);
    EXPECT_EQ(names(farShelf->boxes()), QStringList { QStringLiteral("box of far") });
    EXPECT_EQ(names(byName(ctx, QStringLiteral("near"))->boxes()), QStringList { QStringLiteral("box of near") });

    Shelf* next = ctx->create<Shelf>();
    ctx->save();
    // The new row follows the highest pk in the table, 1000000000000, and gets 1000000000001
    // although nearly all smaller ones are free.
    EXPECT_EQ(next->persistentIdentifier(), far + 1);

    // A second container on the same file stands for another program: its saves reach ctx when ctx
    // calls refreshFromStore(), not before.
    ModelContainer elsewhere(testPlan(), { QStringLiteral("Tests"), path, false });
    ModelContext* theirs = elsewhere.mainContext();
    byName(theirs, QStringLiteral("far"))->setName(QStringLiteral("renamed"));
    theirs->save();
    EXPECT_TRUE(ctx->refreshFromStore());
    // farShelf was fetched before the other writer's save; the refresh updates that same object.
    EXPECT_EQ(farShelf->name(), QStringLiteral("renamed"));

    // This shelf was given no name of its own, so it is looked up by its pk.
    const QList<Shelf*> theirNext
        = theirs->fetch<Shelf>({ [&](const Shelf& s) { return s.persistentIdentifier() == far + 1; }, {}, {} });
    ASSERT_EQ(theirNext.size(), 1);
    theirs->remove(byName(theirs, QStringLiteral("renamed")));
    theirs->remove(theirNext[0]);
    theirs->save();
    EXPECT_TRUE(ctx->refreshFromStore());
    EXPECT_TRUE(farShelf->isDeleted());
    EXPECT_TRUE(next->isDeleted());
    // "far" went with its box, and so did the shelf added after it. What is left is "near" and its
    // one box.
    EXPECT_EQ(ctx->fetchCount<Shelf>(), 1);
    EXPECT_EQ(ctx->fetchCount<Box>(), 1);
}

// Observers made, removed and made again, on an object outside any context and on a stored one
// brought back by a rollback: each write reaches the observers present, and a token is never
// given twice.
TEST_F(PersistenceTest, ObserversComeAndGoWithTokensNeverReused)
{
    auto loose = std::make_unique<Shelf>();
    Shelf* stored = ctx->create<Shelf>();
    ctx->save();
    // The same steps run on an object without a context and on a stored one; the rollback further
    // down applies to the second alone.
    for (Shelf* s : { loose.get(), stored }) {
        SCOPED_TRACE(s == stored ? "stored" : "loose");
        std::vector<std::pair<char, int>> seen;
        const int a = s->addObserver([&seen](PersistentModel*, int p) { seen.emplace_back('a', p); });
        const int b = s->addObserver([&seen](PersistentModel*, int p) { seen.emplace_back('b', p); });
        s->setName(QStringLiteral("one"));
        // One write calls both observers, in the order in which they were added.
        EXPECT_EQ(seen, (std::vector<std::pair<char, int>> { { 'a', Shelf::Name }, { 'b', Shelf::Name } }));
        seen.clear();
        s->removeObserver(a);
        s->setCount(1);
        EXPECT_EQ(seen, (std::vector<std::pair<char, int>> { { 'b', Shelf::Count } }));
        seen.clear();
        s->removeObserver(b);
        // Added when no observer is left, the moment when a counter that starts again from an
        // empty list would give an old token back.
        const int c = s->addObserver([&seen](PersistentModel*, int p) { seen.emplace_back('c', p); });
        EXPECT_NE(c, a);
        EXPECT_NE(c, b);
        if (s == stored) {
            // Undoes the name and the count written since the save. The observer must survive
            // this, and it is not called for it: the list checked below holds the note alone.
            ctx->rollback();
            EXPECT_FALSE(s->count().has_value());
        }
        s->setNote(QStringLiteral("n"));
        EXPECT_EQ(seen, (std::vector<std::pair<char, int>> { { 'c', Shelf::Note } }));
        // The callbacks keep a reference to seen, which ends with this round of the loop, so the
        // last one has to go first.
        s->removeObserver(c);
    }
}

// Attributes made present and absent in every position (first, middle, last, several at once),
// on a new object, on one loaded from the store and on a saved one brought back by a rollback:
// after each write every attribute reads what was last written, and what is saved reads back.
TEST_F(PersistenceTest, AttributesComeAndGoInAnyOrderAndTheOthersStay)
{
    const QDateTime placed = QDateTime::fromMSecsSinceEpoch(1718445296789, Qt::UTC);
    Shelf* stored = ctx->create<Shelf>();
    stored->setName(QStringLiteral("stored"));
    stored->setCount(3);
    stored->setPlaced(placed);
    ctx->save();
    auto other = container->newContext();
    // Comes from a second context, so that this shelf was built from its row, while stored was
    // built by the constructor.
    Shelf* loaded = other->fetch<Shelf>()[0];

    struct Step {
        int property;
        QVariant value; // invalid: absent
    };
    const std::vector<Step> steps = {
        { Shelf::Weight, 1.5 }, // absent to present, between present ones
        { Shelf::Id, QVariant() }, // the first one goes
        { Shelf::Placed, QVariant() }, // the last one goes
        { Shelf::Id, QVariant::fromValue(QUuid::createUuid()) }, // the first one comes back
        { Shelf::Note, QStringLiteral("note") },
        { Shelf::Count, qint64(7) }, // present to present
        { Shelf::Placed, placed.addDays(1) },
        { Shelf::Name, QVariant() },
        { Shelf::Count, QVariant() },
        { Shelf::Weight, QVariant() },
        { Shelf::Note, QVariant() },
        { Shelf::Name, QStringLiteral("last") },
    };
    const std::vector<int> checked
        = { Shelf::Id, Shelf::Name, Shelf::Note, Shelf::Count, Shelf::Weight, Shelf::Placed };
    for (Shelf* s : { ctx->create<Shelf>(), loaded }) {
        SCOPED_TRACE(s == loaded ? "loaded" : "new");
        // Starts from what the object holds now, so the identifier and date that a new shelf gets
        // by default are part of the comparison.
        std::map<int, QVariant> expected;
        for (int p : checked)
            expected[p] = s->value(p);
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            // An invalid value removes even a property that is not declared optional. That is
            // possible here because nothing is saved before the rollback.
            s->setValue(steps[i].property, steps[i].value);
            expected[steps[i].property] = steps[i].value;
            // All six are read after each write, so a value shifted or lost by a change to its
            // neighbour shows at the step that caused it.
            for (int p : checked) {
                EXPECT_EQ(s->value(p), expected[p]) << p;
                EXPECT_EQ(s->hasValue(p), expected[p].isValid()) << p;
            }
        }
    }
    // Covers the loaded shelf, which belongs to this context. The steps replaced its identifier,
    // name and date and removed its count, and all must return to the saved row.
    other->rollback();
    EXPECT_EQ(loaded->name(), QStringLiteral("stored"));
    EXPECT_EQ(loaded->count(), std::optional<qint64>(3));
    EXPECT_EQ(loaded->placed(), placed);
    EXPECT_FALSE(loaded->weight().has_value());

    // Written, saved and read back by a context that never saw the object.
    loaded->setNote(QStringLiteral("saved note"));
    // Goes from present to absent across a save, while the note and weight go the other way, so
    // the update has to write both kinds.
    loaded->setCount(std::nullopt);
    loaded->setWeight(2.5);
    other->save();
    auto third = container->newContext();
    Shelf* again
        = third->fetch<Shelf>({ [](const Shelf& s) { return s.name() == QStringLiteral("stored"); }, {}, {} })[0];
    EXPECT_EQ(again->note(), std::optional<QString>(QStringLiteral("saved note")));
    EXPECT_FALSE(again->count().has_value());
    EXPECT_EQ(again->weight(), std::optional<double>(2.5));
    EXPECT_EQ(again->placed(), placed);
}

namespace
{

// A store of `shelves` shelves with every kind of value, absent ones, repeated and distinct
// texts, attachments, boxes (some without a shelf) and labels in an order of their own.
constexpr int kLabels = 40;

// Empty notes and zero counts are values, apart from the absent ones.
QString noteOf(int i)
{
    // Comes before the odd and even choice: 1 and 12 both give an empty note, though one is odd
    // and the other even.
    if (i % 11 == 1)
        return QStringLiteral("");
    // Odd numbers share five texts, so many shelves repeat one; even numbers get a text of their
    // own with a letter outside ASCII. For 7 the result is "note 2", for 4 it is "distinct note 4
    // é".
    return i % 2 ? QStringLiteral("note %1").arg(i % 5) : QStringLiteral("distinct note %1 é").arg(i);
}

qint64 countOf(int i)
{
    // 6 gives 0 and 7 gives 7. Multiples of 5 are not asked for: callers leave their count absent.
    return i % 5 == 1 ? 0 : i;
}

QList<int> labelsOf(int i)
{
    // Shelf 3 gets labels 22 and 3, in that order, so the list is not sorted by label. The two
    // always differ: they would be equal only if 6 * i + 1 were a multiple of 40, and it is odd.
    // Multiples of 6 have no labels.
    return i % 6 == 0 ? QList<int> {} : QList<int> { (i * 7 + 1) % kLabels, i % kLabels };
}

// expectShelves() derives each value again from the same formulas, so a change to one of the two
// methods needs the same change in the other. All is saved at once at the end.
void writeShelves(ModelContext* ctx, int shelves)
{
    QList<Label*> labels;
    for (int l = 0; l < kLabels; ++l)
        labels << ctx->create<Label>(QStringLiteral("label %1").arg(l));
    for (int i = 0; i < shelves; ++i) {
        Shelf* s = ctx->create<Shelf>();
        s->setName(QStringLiteral("shelf %1").arg(i));
        // True for numbers that are not multiples of 3, so shelf 0 has no note; the count below
        // works the same way with 5.
        if (i % 3)
            s->setNote(noteOf(i));
        if (i % 5)
            s->setCount(countOf(i));
        s->setWeight(i * 0.5);
        s->setPlaced(QDateTime::fromMSecsSinceEpoch(1700000000000 + i, Qt::UTC));
        // Every seventh shelf has a photo of 0, 1 or 2 bytes. Shelf 7 holds "h" once, while
        // shelves 0 and 21 hold an empty photo, which must not come back as absent.
        if (i % 7 == 0)
            s->setPhoto(QByteArray(i % 3, char('a' + i % 26)));
        s->setSizes(i % 4 ? QList<qint64> { i, -i } : QList<qint64> {});
        // From 0 to 3 boxes: shelf 6 gets "box 6.0" and "box 6.1", shelf 8 none.
        for (int b = 0; b < i % 4; ++b)
            ctx->create<Box>(QStringLiteral("box %1.%2").arg(i).arg(b))->setShelf(s);
        for (const int l : labelsOf(i))
            s->addLabel(labels[l]);
    }
    ctx->create<Box>(QStringLiteral("loose box"));
    ctx->save();
}

void expectShelves(ModelContext* ctx, int shelves)
{
    // Compared by position below, so a plain fetch has to return the shelves in the order in which
    // writeShelves() made them.
    const QList<Shelf*> loaded = ctx->fetch<Shelf>();
    ASSERT_EQ(loaded.size(), shelves);
    const QList<Label*> labels = ctx->fetch<Label>();
    ASSERT_EQ(labels.size(), kLabels);
    // Filled while the shelves are walked, to hold what each label should list: its shelves in
    // rising order, the order in which they were linked.
    std::vector<QList<Shelf*>> labelled(kLabels);
    for (int i = 0; i < shelves; ++i) {
        const Shelf* s = loaded[i];
        SCOPED_TRACE(i);
        // Checked first and fatal: with the wrong shelf at this position, all the values after it
        // would fail as well and hide the cause.
        ASSERT_EQ(s->name(), QStringLiteral("shelf %1").arg(i));
        EXPECT_EQ(s->note(), i % 3 ? std::optional(noteOf(i)) : std::nullopt);
        EXPECT_EQ(s->count(), i % 5 ? std::optional<qint64>(countOf(i)) : std::nullopt);
        // Exact for each shelf, because a multiple of one half has an exact binary form at this
        // size.
        EXPECT_EQ(s->weight(), std::optional(i * 0.5));
        EXPECT_EQ(s->placed(), QDateTime::fromMSecsSinceEpoch(1700000000000 + i, Qt::UTC));
        EXPECT_EQ(s->photo(), i % 7 == 0 ? std::optional(QByteArray(i % 3, char('a' + i % 26))) : std::nullopt);
        EXPECT_EQ(s->sizes(), i % 4 ? QList<qint64>({ i, -i }) : QList<qint64> {});
        QStringList boxes;
        for (int b = 0; b < i % 4; ++b)
            boxes << QStringLiteral("box %1.%2").arg(i).arg(b);
        EXPECT_EQ(names(s->boxes()), boxes);
        for (Box* b : s->boxes())
            EXPECT_EQ(b->shelf(), s);
        QList<Label*> expected;
        for (const int l : labelsOf(i)) {
            expected << labels[l];
            labelled[size_t(l)] << loaded[i];
        }
        EXPECT_EQ(s->labels(), expected);
    }
    // The labels' own lists can be checked only now, after all shelves have added their part.
    for (int l = 0; l < kLabels; ++l)
        EXPECT_EQ(labels[l]->shelves(), labelled[size_t(l)]) << "label " << l;
    const QList<Box*> loose
        = ctx->fetch<Box>({ [](const Box& b) { return b.name() == QLatin1String("loose box"); }, {}, {} });
    ASSERT_EQ(loose.size(), 1);
    EXPECT_EQ(loose[0]->shelf(), nullptr);
    // Loading, following links and reading photos must not count as changes.
    EXPECT_FALSE(ctx->hasChanges());
}

} // namespace

// Small and large loads, from a file and from memory, give back every value, link and order saved.
TEST(PersistenceLoad, EveryValueLinkAndOrderComesBack)
{
    for (const bool inMemory : { false, true })
        for (const int shelves : { 12, 3000 }) {
            SCOPED_TRACE(testing::Message() << (inMemory ? "memory, " : "file, ") << shelves << " shelves");
            QTemporaryDir dir;
            const ModelContainer::Configuration configuration { QStringLiteral("Tests"),
                inMemory ? QString() : dir.filePath(QStringLiteral("load.store")), inMemory };
            auto writer = std::make_unique<ModelContainer>(testPlan(), configuration);
            writeShelves(writer->mainContext(), shelves);
            if (inMemory) {
                // A memory store ends with its container, so the writer stays alive. A new context
                // is used because the main one would return the objects it has just written
                // instead of loading them.
                expectShelves(writer->newContext().get(), shelves);
                continue;
            }
            // Closes the file before the reader opens it, so whatever the reader returns was
            // loaded from disk.
            writer.reset();
            ModelContainer reader(testPlan(), configuration);
            expectShelves(reader.mainContext(), shelves);
        }
}
