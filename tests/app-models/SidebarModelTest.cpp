/*
 * Checks the sidebar as a two-level model, with sections at the top and destinations beneath, and
 * the counts shown beside them. The helper section() flattens one section into plain rows that the
 * tests compare by position. The last test leaves the sidebar model aside and compares the counts
 * kept by the window's live index with a full recount after each change.
 */
#include "ModelsFixture.h"

#include "model/Manufacturer.h"
#include "models/SidebarModel.h"

#include <functional>

namespace
{
// The count stays a QVariant so that a row without a count, which is invalid, differs from a row
// that counts 0.
struct Shown {
    QString identifier;
    QString title;
    QVariant count;
};
QList<Shown> section(const SidebarModel& model, int s)
{
    QList<Shown> rows;
    const QModelIndex parent = model.index(s, 0);
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        rows.append(
            { i.data(SidebarModel::IdentifierRole).toString(), i.data().toString(), i.data(SidebarModel::CountRole) });
    }
    return rows;
}
} // namespace

TEST_F(ModelsFixture, EmptyStoreShowsEveryFixedRow)
{
    SidebarModel model(window());
    // Declared after the model it watches, so it is destroyed first; in Fatal mode an inconsistent
    // model aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList headers;
    for (int s = 0; s < model.rowCount(); ++s) {
        headers.append(model.index(s, 0).data().toString());
        EXPECT_FALSE(model.flags(model.index(s, 0)) & Qt::ItemIsSelectable);
    }
    EXPECT_EQ(headers, (QStringList { "Dashboard", "Équipements", "Référentiels", "Catégories", "Aide" }));
    EXPECT_EQ(section(model, 0).size(), 6);
    EXPECT_FALSE(section(model, 0).first().count.isValid());
    const auto items = section(model, 1);
    ASSERT_EQ(items.size(), 4); // no retired row
    for (const Shown& row : items)
        EXPECT_EQ(row.count, QVariant(0));
    const auto references = section(model, 2);
    ASSERT_EQ(references.size(), 8);
    EXPECT_EQ(references[5].identifier, "vestaloom.sidebar.warranty-extensions");
    EXPECT_EQ(references[7].identifier, "vestaloom.sidebar.categories-management");
    EXPECT_TRUE(section(model, 3).isEmpty());
    EXPECT_EQ(section(model, 4).first().title, "Livret");
}

TEST_F(ModelsFixture, CountsFollowTheStore)
{
    auto* kitchen = category("Cuisine");
    // Two categories may share a name: each keeps its own row, told apart by the identifier.
    auto* twin = category("Cuisine");
    twin->setSymbol("fork.knife");
    auto* a = valid("A");
    a->setCategoryEntity(kitchen);
    expiring("B");
    context()->create<Manufacturer>()->setName("Bosch");
    save();
    SidebarModel model(window());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(section(model, 1)[0].count, QVariant(2));
    EXPECT_EQ(section(model, 1)[1].count, QVariant(1));
    EXPECT_EQ(section(model, 2)[0].count, QVariant(1));
    const auto categories = section(model, 3);
    ASSERT_EQ(categories.size(), 2);
    EXPECT_NE(categories[0].identifier, categories[1].identifier);
    EXPECT_EQ(categories[0].identifier.startsWith("vestaloom.sidebar.category-"), true);

    a->setLifecycle(LifecycleStatus::sold);
    save();
    const auto items = section(model, 1);
    // The retired row exists only while some item is retired, so the section goes from 4 rows to 5
    // here and back to 4 below.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[4].identifier, "vestaloom.sidebar.retired");
    EXPECT_EQ(items[4].count, QVariant(1));
    EXPECT_EQ(items[0].count, QVariant(1));
    // Nothing here relies on the order of the two namesakes; the kitchen's row is found by the
    // upper-case id that ends its identifier.
    int kitchenRow
        = section(model, 3)[0].identifier.endsWith(kitchen->id().toString(QUuid::WithoutBraces).toUpper()) ? 0 : 1;
    // A sold item no longer counts in its category, whose row stays with 0.
    EXPECT_EQ(section(model, 3)[kitchenRow].count, QVariant(0));
    a->setLifecycle(LifecycleStatus::active);
    save();
    EXPECT_EQ(section(model, 1).size(), 4);
    EXPECT_TRUE(model.indexOf(SidebarDestination(SidebarDestination::Kind::livret)).isValid());
    EXPECT_FALSE(model.indexOf(SidebarDestination(SidebarDestination::Kind::retired)).isValid());
}

// The counts kept through a run of changes are those counted afresh over every item after each.
TEST_F(ModelsFixture, KeptCountsEqualAFreshCountAfterEveryKindOfChange)
{
    auto* kitchen = category("Cuisine");
    auto* garden = category("Jardin");
    auto* a = valid("A");
    a->setCategoryEntity(kitchen);
    auto* b = expiring("B");
    b->setCategoryEntity(kitchen);
    auto* c = expired("C");
    save();
    LiveItemIndex& live = window().live();
    EXPECT_EQ(live.counts(), SidebarCounts::of(live.index()));
    WarrantyItem* added = nullptr;
    // The steps build on one another: B moves to the garden before it is deleted, and the garden
    // is deleted while D still belongs to it.
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        { "a title", [&] { a->setTitle("A2"); } },
        { "a status", [&] { c->setPurchaseDate(paris(2025, 2, 1)); } },
        { "a category", [&] { b->setCategoryEntity(garden); } },
        { "the last active item of a category retired", [&] { a->setLifecycle(LifecycleStatus::sold); } },
        { "an item back in use", [&] { a->setLifecycle(LifecycleStatus::active); } },
        { "an item added",
            [&] {
                added = expiring("D");
                added->setCategoryEntity(garden);
            } },
        { "an item deleted", [&] { context()->remove(b); } },
        { "a category deleted", [&] { context()->remove(garden); } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.make();
        save();
        // of() recounts the whole index, so a count that drifts in the incremental update shows up
        // at the step that caused it.
        EXPECT_EQ(live.counts(), SidebarCounts::of(live.index()));
        EXPECT_EQ(window().counts(), live.counts());
    }
    // Only the date moves, with no save, so the counts must be redone for items that did not
    // change themselves.
    live.setNow(now.addYears(3)); // every status moves
    EXPECT_EQ(live.counts(), SidebarCounts::of(live.index()));
    // Four items were made and B was deleted; A, C and D are all out of warranty three years on.
    EXPECT_EQ(live.counts().expired, 3);
}
