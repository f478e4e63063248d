// Opening older stores: recognition by structure, lightweight stages, failure leaves the file as it was.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"

#include "CabinetModel.h"
#include "TestWorker.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testmodel::attr;
using testmodel::rel;

namespace
{

// Version 1 knows tools with a name only; version 2 adds their weight (default 1.5) and a
// note, and a new entity of places.
class ToolV1 : public PersistentModel
{
public:
    // Positions in the property list that descriptor() builds, so both must keep one order: Id is
    // 0 and Name is 1. The setter passes such a position to the base class.
    enum Property { Id, Name };
    static const EntityDescriptor& descriptor();
    ToolV1()
        : PersistentModel(descriptor())
    {
    }
    void setName(const QString& v) { setText(Name, v); }

private:
    // Private, yet the materialize function can call it because that lambda is written inside a
    // member of the class.
    explicit ToolV1(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

// Carries the same entity name as ToolV1, "Tool", so both classes describe one table, and a row
// written through ToolV1 can be fetched as a Tool after migration. With no default constructor,
// its objects here come from stored rows.
class Tool : public PersistentModel
{
public:
    enum Property { Id, Name, Weight, Note };
    static const EntityDescriptor& descriptor();
    QString name() const { return textValue(Name); }
    double weight() const { return doubleValue(Weight); }
    std::optional<QString> note() const { return optionalText(Note); }

private:
    explicit Tool(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

class Place : public PersistentModel
{
public:
    static const EntityDescriptor& descriptor();

private:
    explicit Place(Materialize m)
        : PersistentModel(descriptor(), m)
    {
    }
};

const EntityDescriptor& ToolV1::descriptor()
{
    // Built on the first call, once, even if two threads make that call together. The object then
    // lives until the program ends, which the schemas need because they keep its address.
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Tool");
        e.properties = { attr("id", PropertyType::Uuid, false), attr("name", PropertyType::Text, false) };
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new ToolV1(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

const EntityDescriptor& Tool::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Tool");
        // A row from version 1 has neither of the last two properties. The weight may not be
        // absent, so it brings a function that yields 1.5; the note may be absent and needs no
        // default.
        e.properties = { attr("name", PropertyType::Text, false), attr("id", PropertyType::Uuid, false),
            attr("weight", PropertyType::Double, false, [] { return QVariant(1.5); }),
            attr("note", PropertyType::Text, true) };
        // Declaration order differs from version 1: recognition must not depend on it.
        std::swap(e.properties[0], e.properties[1]);
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Tool(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

const EntityDescriptor& Place::descriptor()
{
    static const EntityDescriptor d = [] {
        EntityDescriptor e;
        e.name = QStringLiteral("Place");
        e.properties = { attr("id", PropertyType::Uuid, false) };
        e.materialize = [] { return std::unique_ptr<PersistentModel>(new Place(Materialize::FromStore)); };
        e.finalize();
        return e;
    }();
    return d;
}

Schema v1()
{
    return Schema { QVersionNumber(1, 0, 0), { &ToolV1::descriptor() } };
}

Schema v2()
{
    return Schema { QVersionNumber(2, 0, 0), { &Tool::descriptor(), &Place::descriptor() } };
}

// Lists the schemas from oldest to newest, with one stage joining them. The versions named in the
// stage must equal those in v1() and v2(). Each call returns a new plan, so a test can alter its
// own copy.
MigrationPlan fullPlan()
{
    return MigrationPlan { { v1(), v2() },
        { MigrationStage { QVersionNumber(1, 0, 0), QVersionNumber(2, 0, 0), {} } } };
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class MigrationTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one
    // asks dir for a name. The file itself does not exist yet.
    QString path = dir.filePath(QStringLiteral("old.store"));

    void writeVersion1Store()
    {
        // The container is local, so it is gone when this method returns; tests then read or
        // reopen a file that no writer holds.
        ModelContainer old(MigrationPlan { { v1() }, {} }, { QStringLiteral("Tests"), path, false });
        old.mainContext()->create<ToolV1>()->setName(QStringLiteral("marteau"));
        old.mainContext()->save();
    }
};

} // namespace

TEST_F(MigrationTest, OlderStoreGainsNewTablesAndColumnsWithTheirDefaults)
{
    writeVersion1Store();
    ModelContainer container(fullPlan(), { QStringLiteral("Tests"), path, false });
    // The plan has a single stage, from 1.0.0 to 2.0.0, so a version 1 file takes exactly one.
    EXPECT_EQ(container.migrationStagesRun(), 1);
    const auto tools = container.mainContext()->fetch<Tool>();
    ASSERT_EQ(tools.size(), 1);
    EXPECT_EQ(tools[0]->name(), QStringLiteral("marteau"));
    // An exact comparison works because 1.5 has an exact binary form.
    EXPECT_EQ(tools[0]->weight(), 1.5);
    EXPECT_FALSE(tools[0]->note().has_value());
    EXPECT_EQ(container.mainContext()->fetchCount<Place>(), 0);
}

TEST_F(MigrationTest, CurrentStoreOpensWithoutAnyStage)
{
    {
        // A new file is made straight from the newest schema. The inner block closes it, so the
        // second container has to recognise the structure from disk.
        ModelContainer created(fullPlan(), { QStringLiteral("Tests"), path, false });
    }
    ModelContainer reopened(fullPlan(), { QStringLiteral("Tests"), path, false });
    EXPECT_EQ(reopened.migrationStagesRun(), 0);
}

TEST_F(MigrationTest, FailingStageLeavesTheFileAsItWas)
{
    writeVersion1Store();
    const QByteArray before = bytesOf(path);
    MigrationPlan plan = fullPlan();
    // The hook throws a std::runtime_error while the next check expects a PersistenceError, so the
    // constructor has to translate what a stage throws.
    plan.stages.back().afterApply = [] { throw std::runtime_error("stage failed"); };
    EXPECT_THROW(ModelContainer(plan, { QStringLiteral("Tests"), path, false }), PersistenceError);
    EXPECT_EQ(bytesOf(path), before);
    // A plan that knows version 1 alone must still accept the file with no stage to run, which a
    // half migrated one would not allow.
    ModelContainer stillOld(MigrationPlan { { v1() }, {} }, { QStringLiteral("Tests"), path, false });
    EXPECT_EQ(stillOld.migrationStagesRun(), 0);
}

TEST_F(MigrationTest, UnknownStructureFailsAndLeavesTheFileAsItWas)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // This table shares its name with the entity but has a colour instead of an id and a name, so
    // it fits neither schema of the plan.
    sqlite3_exec(db,
        "CREATE TABLE \"Tool\" (pk INTEGER PRIMARY KEY, colour TEXT); INSERT INTO \"Tool\" VALUES (1, 'x')", nullptr,
        nullptr, nullptr);
    sqlite3_close(db);
    const QByteArray before = bytesOf(path);
    try {
        ModelContainer container(fullPlan(), { QStringLiteral("Tests"), path, false });
        // Reached when the constructor does not throw. A try block replaces EXPECT_THROW because
        // the error code is checked as well.
        FAIL() << "an unknown store must not open";
    } catch (const PersistenceError& e) {
        EXPECT_EQ(e.code(), PersistenceError::Code::UnknownStoreVersion);
    }
    EXPECT_EQ(bytesOf(path), before);
}

// Two processes opening an older store at once: one migrates it, the other finds it current.
TEST_F(MigrationTest, TwoOpenersOfAnOlderStoreAtOnceMigrateItOnce)
{
    for (int round = 0; round < 10; ++round) {
        // The last round left a version 2 file, which writeVersion1Store() could not open with its
        // plan of version 1 alone. In the first round there is nothing to remove.
        QFile::remove(path);
        writeVersion1Store();
        std::atomic<int> stages = 0;
        std::atomic<int> failures = 0;
        testmodel::runTwiceAtOnce([&] {
            try {
                ModelContainer container(fullPlan(), { QStringLiteral("Tests"), path, false });
                // The opener that migrates adds 1 and the one that finds the store current adds 0.
                // A sum of 2 would mean the stage ran twice.
                stages += container.migrationStagesRun();
            } catch (const PersistenceError& e) {
                // Caught inside the callable, so the exception does not leave it, and reported
                // without ending the test; the count lets the assertion below stop at this round.
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
        ASSERT_EQ(failures, 0) << "round " << round;
        EXPECT_EQ(stages, 1) << "round " << round;
    }
}
