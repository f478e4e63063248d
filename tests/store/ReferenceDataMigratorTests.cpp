// Tests of the duplicate test and merge, and of the launch-time reference-data pass.
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SavedItemFilter.h"
#include "model/Vendor.h"
#include "store/ReferenceDataMigrator.h"
#include "store/ReferenceDataTestSupport.h"
#include "store/VestaloomDataStore.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

#include <QUuid>
#include <algorithm>

namespace
{

// QUuid::fromString gives a null identifier for malformed text, without an error, so a typing
// mistake in a case table would show only as a wrong survivor.
QUuid uuid(const char* text)
{
    return QUuid::fromString(QLatin1String(text));
}

// Finds the identifier by attribute name through the row's entity, so one function serves every
// model type used in the dump. A missing link is written as "-".
QString idText(const PersistentModel* row)
{
    if (!row)
        return QStringLiteral("-");
    return TextKit::uuidText(row->value(row->entity().indexOf(QStringLiteral("id"))).toUuid());
}

// Like the other helpers below, it takes the context as an argument, because the survivor test
// works in a store of its own for each case. A caller that needs a known tie-break passes the
// identifier; the others get a random one.
Brand* newBrand(
    ModelContext& context, const QString& name, const QDateTime& createdAt, const QUuid& id = QUuid::createUuid())
{
    return context.create<Brand>(id, name, std::nullopt, createdAt);
}
EquipmentCategory* newCategory(
    ModelContext& context, const QString& name, const QDateTime& createdAt, const QUuid& id = QUuid::createUuid())
{
    return context.create<EquipmentCategory>(
        id, name, QStringLiteral("tv"), QStringLiteral("#000000"), createdAt, std::nullopt);
}
Vendor* newVendor(
    ModelContext& context, const QString& name, const QDateTime& createdAt, const QUuid& id = QUuid::createUuid())
{
    return context.create<Vendor>(
        id, name, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, createdAt);
}
// No creation date is passed, unlike for the other kinds. That is why the survivor among
// manufacturers is decided by the identifier text alone.
Manufacturer* newManufacturer(ModelContext& context, const QString& name, const QUuid& id = QUuid::createUuid())
{
    return context.create<Manufacturer>(id, name, std::nullopt, std::nullopt, std::nullopt);
}
ItemTag* newTag(
    ModelContext& context, const QString& name, const QDateTime& createdAt, const QUuid& id = QUuid::createUuid())
{
    return context.create<ItemTag>(id, name, QStringLiteral("#000000"), createdAt);
}

// Tests prepare rows and items in the fixture's context, save, run the migrator on that same
// context, then check either the live objects or, through storedNames and dump, what another
// context reads back from the store.
class ReferenceDataMigratorTests : public StoreFixture
{
protected:
    Brand* brand(const QString& name, const QDateTime& createdAt) { return newBrand(*context(), name, createdAt); }
    EquipmentCategory* category(const QString& name, const QDateTime& createdAt)
    {
        return newCategory(*context(), name, createdAt);
    }
    Vendor* vendor(const QString& name, const QDateTime& createdAt) { return newVendor(*context(), name, createdAt); }
    Manufacturer* manufacturer(const QString& name) { return newManufacturer(*context(), name); }
    ItemTag* tag(const QString& name, const QDateTime& createdAt) { return newTag(*context(), name, createdAt); }
    // An item with a free-text brand, category and seller, and nothing linked.
    WarrantyItem* freeTextItem(const QString& title, const QString& brandText, const QString& categoryText,
        const std::optional<QString>& vendorText)
    {
        WarrantyItem* item = makeItem(title, now);
        item->setBrand(brandText);
        item->setCategoryRawValue(categoryText);
        item->setVendor(vendorText);
        return item;
    }
    // Merging is on unless a test turns it off. The calendar is passed on because warranty end
    // dates are computed in months.
    void migrate(bool mergeDuplicates = true) { ReferenceDataMigrator::migrate(*context(), calendar, mergeDuplicates); }

    // The getter's address selects both the model type and the text to read: &Vendor::companyName
    // fetches vendors. The names come in fetch order, so a caller that does not care about the
    // order sorts them itself.
    template <class T> QStringList storedNames(QString (T::*field)() const)
    {
        QStringList out;
        auto reader = container()->newContext();
        for (const T* row : reader->fetch<T>())
            out << (row->*field)();
        return out;
    }

    // Everything the pass may touch, as another context reads it from the store, one sorted line per row.
    QStringList dump()
    {
        auto reader = container()->newContext();
        QStringList lines;
        for (const WarrantyItem* item : reader->fetch<WarrantyItem>()) {
            QStringList tags;
            // Tags stay in list order, so a pass that only reordered an item's tags would change
            // the dump.
            for (const ItemTag* t : item->tags())
                tags << idText(t);
            QStringList warranties;
            for (const DeviceWarranty* w : item->warranties())
                warranties << QStringLiteral("%1/%2/%3/%4/%5/%6")
                                  .arg(w->kindRawValue(), w->providerName(), w->startDate().toString(Qt::ISODateWithMs),
                                      w->endDate().toString(Qt::ISODateWithMs))
                                  .arg(w->alertLeadDays().value_or(-1))
                                  .arg(w->notes().value_or(QStringLiteral("-")));
            // Sorted, unlike the tags and lead days: the order of an item's warranties is not part
            // of what is compared.
            warranties.sort();
            QStringList leadDays;
            for (qint64 d : item->alertLeadDays())
                leadDays << QString::number(d);
            // All nine values go into one arg call, which replaces the markers in a single pass; a
            // percent sign inside a value is therefore not taken for a marker.
            lines << QStringLiteral(
                "item %1 brand=%2 category=%3 vendor=%4 maker=%5 tags=%6 demo=%7 lead=%8 warranties=%9")
                         .arg(idText(item), idText(item->brandEntity()), idText(item->categoryEntity()),
                             idText(item->vendorEntity()), idText(item->manufacturer()), tags.join(u','),
                             item->isSampleData() ? QStringLiteral("yes") : QStringLiteral("no"), leadDays.join(u','),
                             warranties.join(u';'));
        }
        for (const Brand* b : reader->fetch<Brand>())
            lines << QStringLiteral("brand %1 %2").arg(idText(b), b->name());
        for (const EquipmentCategory* c : reader->fetch<EquipmentCategory>())
            lines << QStringLiteral("category %1 %2").arg(idText(c), c->name());
        for (const Vendor* v : reader->fetch<Vendor>())
            lines << QStringLiteral("vendor %1 %2").arg(idText(v), v->companyName());
        for (const Manufacturer* m : reader->fetch<Manufacturer>())
            lines << QStringLiteral("maker %1 %2").arg(idText(m), m->name());
        for (const ItemTag* t : reader->fetch<ItemTag>())
            lines << QStringLiteral("tag %1 %2").arg(idText(t), t->name());
        // With the lines sorted, two dumps of equal content are equal even if the rows were
        // fetched in another order.
        lines.sort();
        return lines;
    }

    // The two dates are a year apart, so wherever a creation date decides, the row made with early
    // is the older one.
    const QDateTime early = paris(2024, 1, 1);
    const QDateTime late = paris(2025, 1, 1);
};

// --- Duplicate merge ----------------------------------------------------------------------------

enum class Kind { brand, category, vendor, manufacturer, tag };

// Each case puts two rows with the same name key into a store, links one item to each, merges, and
// checks that both items end on the expected survivor.
TEST_F(ReferenceDataMigratorTests, TheOldestRowOfANameKeySurvivesAndKeepsEveryItem)
{
    struct Row {
        QString name;
        QDateTime createdAt;
        // Kept as text because the tie-break compares texts; the table can then be read in the
        // order the merge uses.
        const char* id;
    };
    struct Case {
        const char* name;
        Kind kind;
        Row first; // inserted first into the store
        Row second;
        bool firstSurvives;
    };
    // Equal creation dates force the decision down to the identifiers.
    const QDateTime same = paris(2024, 6, 1);
    // In the cases decided by age, the older row has the larger identifier, so a comparison by
    // identifier alone would fail them: "Bosch" of 2024 with FFFFFFFF beats "bosch " of 2025 with
    // 00000000. In the LG case, text order puts 00000000 first, while an order by UUID variant
    // would put the 8000 row before the C000 one. Swapped insertions show that store order has no
    // say.
    const Case cases[] = {
        { "the earlier brand survives", Kind::brand, { "Bosch", early, "FFFFFFFF-0000-4000-8000-000000000000" },
            { "bosch ", late, "00000000-0000-4000-8000-000000000000" }, true },
        { "the earlier brand survives whatever the store order", Kind::brand,
            { "bosch ", late, "00000000-0000-4000-8000-000000000000" },
            { "Bosch", early, "FFFFFFFF-0000-4000-8000-000000000000" }, false },
        { "brands of the same instant: the smaller identifier text survives", Kind::brand,
            { "Sony", same, "BBBBBBBB-0000-4000-8000-000000000000" },
            { "SONY", same, "AAAAAAAA-0000-4000-8000-000000000000" }, false },
        { "identifiers compare as texts, not by UUID variant", Kind::brand,
            { "LG", same, "00000000-0000-0000-C000-000000000001" },
            { "lg", same, "FFFFFFFF-0000-0000-8000-000000000001" }, true },
        { "manufacturers: the smaller identifier text survives", Kind::manufacturer,
            { "APPLE", late, "FFFFFFFF-0000-4000-8000-000000000000" },
            { "Apple", early, "11111111-0000-4000-8000-000000000000" }, false },
        { "manufacturers ignore the store order", Kind::manufacturer,
            { "Apple", early, "11111111-0000-4000-8000-000000000000" },
            { "APPLE", late, "FFFFFFFF-0000-4000-8000-000000000000" }, true },
        { "categories: accents and case do not count", Kind::category,
            { "Électroménager", late, "00000000-0000-4000-8000-000000000000" },
            { "electromenager", early, "FFFFFFFF-0000-4000-8000-000000000000" }, false },
        { "vendors: blanks and line breaks at both ends do not count", Kind::vendor,
            { "DARTY", early, "FFFFFFFF-0000-4000-8000-000000000000" },
            { "\u00a0darty\n", late, "00000000-0000-4000-8000-000000000000" }, true },
        { "tags with empty names are duplicates", Kind::tag, { "", late, "00000000-0000-4000-8000-000000000000" },
            { "   ", early, "FFFFFFFF-0000-4000-8000-000000000000" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A store of its own for each case.
        auto store = VestaloomDataStore::makeInMemoryContainer();
        ModelContext& ctx = *store->mainContext();

        // The result is a base pointer so that the rest of the test is the same for all kinds. For
        // manufacturers the row's date is dropped, since they are created without one.
        auto make = [&](const Row& row) -> PersistentModel* {
            switch (c.kind) {
            case Kind::brand:
                return newBrand(ctx, row.name, row.createdAt, uuid(row.id));
            case Kind::category:
                return newCategory(ctx, row.name, row.createdAt, uuid(row.id));
            case Kind::vendor:
                return newVendor(ctx, row.name, row.createdAt, uuid(row.id));
            case Kind::manufacturer:
                return newManufacturer(ctx, row.name, uuid(row.id));
            case Kind::tag:
                return newTag(ctx, row.name, row.createdAt, uuid(row.id));
            }
            // Reached only if a Kind has no case above. Adding a kind means extending all three
            // lambdas.
            return nullptr;
        };
        // Each kind hangs on its own relation, so the base pointer is cast back before the call.
        // Tags are a list, replaced here by a list of one.
        auto link = [&](WarrantyItem* item, PersistentModel* row) {
            switch (c.kind) {
            case Kind::brand:
                item->setBrandEntity(modelCast<Brand>(row));
                break;
            case Kind::category:
                item->setCategoryEntity(modelCast<EquipmentCategory>(row));
                break;
            case Kind::vendor:
                item->setVendorEntity(modelCast<Vendor>(row));
                break;
            case Kind::manufacturer:
                item->setManufacturer(modelCast<Manufacturer>(row));
                break;
            case Kind::tag:
                item->setTags({ modelCast<ItemTag>(row) });
                break;
            }
        };
        // The counterpart of link. For tags, value(0) gives null on an empty list, so a lost tag
        // fails the comparison instead of reading out of range.
        auto linked = [&](const WarrantyItem* item) -> PersistentModel* {
            switch (c.kind) {
            case Kind::brand:
                return item->brandEntity();
            case Kind::category:
                return item->categoryEntity();
            case Kind::vendor:
                return item->vendorEntity();
            case Kind::manufacturer:
                return item->manufacturer();
            case Kind::tag:
                return item->tags().value(0);
            }
            return nullptr;
        };
        PersistentModel* first = make(c.first);
        PersistentModel* second = make(c.second);
        WarrantyItem* onFirst = ctx.create<WarrantyItem>();
        WarrantyItem* onSecond = ctx.create<WarrantyItem>();
        link(onFirst, first);
        link(onSecond, second);
        // Saving first leaves the context without pending changes, so the hasChanges check after
        // the merge speaks only of the merge.
        ctx.save();

        EXPECT_EQ(ReferenceDataMigrator::hasDuplicates(ctx), std::optional<bool>(true));
        // The result is the number of rows deleted: two rows of one key leave one and count as 1.
        EXPECT_EQ(ReferenceDataMigrator::mergeDuplicates(ctx), 1);
        PersistentModel* survivor = c.firstSurvives ? first : second;
        PersistentModel* removed = c.firstSurvives ? second : first;
        EXPECT_FALSE(survivor->isDeleted());
        EXPECT_TRUE(removed->isDeleted());
        // The first check guards a link that was already right, or the moved one if the second row
        // survives; the other check covers the opposite case.
        EXPECT_EQ(linked(onFirst), survivor);
        EXPECT_EQ(linked(onSecond), survivor);
        // The merge has saved its own work, so the caller has nothing left to commit.
        EXPECT_FALSE(ctx.hasChanges());
        EXPECT_EQ(ReferenceDataMigrator::hasDuplicates(ctx), std::optional<bool>(false));
        // Deleting a duplicate must not take the item linked to it along.
        EXPECT_EQ(store->newContext()->fetchCount<WarrantyItem>(), 2);
    }
}

// The six tags form four name keys: "Cuisine" and "Été" occur twice, "Garage" and "Salon" once.
// Every list is checked both on the live items and as stored.
TEST_F(ReferenceDataMigratorTests, TagListsAreRebuiltWithTheKeptTagsInFirstPlaceOrder)
{
    ItemTag* a0 = tag(QStringLiteral("Cuisine"), early);
    ItemTag* a = tag(QStringLiteral("cuisine"), late);
    ItemTag* b = tag(QStringLiteral("Garage"), late);
    ItemTag* x = tag(QStringLiteral("Été"), early);
    ItemTag* x2 = tag(QStringLiteral("ete "), late);
    ItemTag* y = tag(QStringLiteral("Salon"), late);

    struct Case {
        const char* name;
        QList<ItemTag*> before;
        QList<ItemTag*> after;
    };
    // In the second case, x2 gives way to x at place 0, y follows at place 1, and the x at the end
    // is dropped because it is already in the list: { x2, y, x } becomes { x, y }.
    const QList<Case> cases = {
        { "a later duplicate gives way to the older tag", { a, b }, { a0, b } },
        { "two tags of one name key leave one, at the place of the first", { x2, y, x }, { x, y } },
        { "tags without duplicates keep their order", { y, b }, { y, b } },
        { "no tags stay no tags", {}, {} },
    };
    QList<WarrantyItem*> items;
    for (const Case& c : cases) {
        WarrantyItem* item = makeItem(QString::fromUtf8(c.name), now);
        item->setTags(c.before);
        items << item;
    }
    context()->save();

    // Two rows go, a and x2. The number does not depend on how many items carried them.
    EXPECT_EQ(ReferenceDataMigrator::mergeDuplicates(*context()), 2);
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(items[i]->tags(), cases[i].after);
    }
    auto reader = container()->newContext();
    QStringList storedTags;
    for (const WarrantyItem* item : reader->fetch<WarrantyItem>())
        for (const ItemTag* t : item->tags())
            storedTags << t->name();
    // The items' lists follow one another in fetch order: Cuisine and Garage from the first, Été
    // and Salon from the second, Salon and Garage from the third, nothing from the last.
    EXPECT_EQ(storedTags, (QStringList { "Cuisine", "Garage", "Été", "Salon", "Salon", "Garage" }));
}

TEST_F(ReferenceDataMigratorTests, BuyersAreNeverMergedAndSavedSearchesKeepTheirIdentifiers)
{
    // The two buyers agree in every field except identifier and date, so they would be duplicates
    // if buyers were compared at all.
    context()->create<Buyer>(
        QUuid::createUuid(), QStringLiteral("Camille"), QStringLiteral("Martin"), std::nullopt, early);
    context()->create<Buyer>(
        QUuid::createUuid(), QStringLiteral("Camille"), QStringLiteral("Martin"), std::nullopt, late);
    context()->save();
    EXPECT_EQ(ReferenceDataMigrator::hasDuplicates(*context()), std::optional<bool>(false));

    brand(QStringLiteral("Bosch"), early);
    Brand* later = brand(QStringLiteral("BOSCH"), late);
    // Copied before the merge, which deletes this row.
    const QUuid laterID = later->id();
    auto filter = std::make_unique<SavedItemFilter>();
    filter->setName(QStringLiteral("Bosch"));
    // The search holds the brand's identifier as a plain value, not as a link. The merge moves the
    // links of items but leaves this value alone, even though its row is gone.
    filter->setBrandID(laterID);
    // The context takes ownership of the filter, so the local pointer is empty from here on.
    context()->insert(std::move(filter));
    context()->save();

    EXPECT_EQ(ReferenceDataMigrator::mergeDuplicates(*context()), 1);
    auto reader = container()->newContext();
    EXPECT_EQ(reader->fetchCount<Buyer>(), 2);
    EXPECT_EQ(reader->fetch<SavedItemFilter>().value(0)->brandID(), std::optional<QUuid>(laterID));
}

// The three rows are left unsaved on purpose: a save inside the merge would clear the pending
// changes, and that is how the test would notice it.
TEST_F(ReferenceDataMigratorTests, AMergeWithNothingToDoNeitherSavesNorLogs)
{
    brand(QStringLiteral("Bosch"), early);
    brand(QStringLiteral("Sony"), early);
    tag(QStringLiteral("Bosch"), early); // the same name in another kind is no duplicate
    ReferenceDataLogCapture log;
    EXPECT_EQ(ReferenceDataMigrator::hasDuplicates(*context()), std::optional<bool>(false));
    EXPECT_EQ(ReferenceDataMigrator::mergeDuplicates(*context()), 0);
    EXPECT_TRUE(context()->hasChanges()) << "nothing was saved";
    EXPECT_TRUE(log.lines().isEmpty());
}

// The bosch pair loses one row and the three Fnac rows lose two, so the merge returns 3 and logs
// one line for both kinds together.
TEST_F(ReferenceDataMigratorTests, AMergeSavesAndLogsTheNumberOfRowsDeleted)
{
    brand(QStringLiteral("Bosch"), early);
    brand(QStringLiteral("bosch"), late);
    vendor(QStringLiteral("Fnac"), early);
    vendor(QStringLiteral("FNAC"), late);
    vendor(QStringLiteral("fnac "), late);
    context()->save();
    ReferenceDataLogCapture log;
    EXPECT_EQ(ReferenceDataMigrator::mergeDuplicates(*context()), 3);
    EXPECT_EQ(log.texts(), QStringList { QStringLiteral("3 doublons de référentiel fusionnés après un import") });
    EXPECT_EQ(storedNames(&Vendor::companyName), QStringList { QStringLiteral("Fnac") });
}

TEST_F(ReferenceDataMigratorTests, AnUnreadableStoreLeavesTheDuplicateTestUnanswered)
{
    brand(QStringLiteral("Bosch"), early);
    context()->save();
    // A separate context, opened while the table is still whole, so that only the reads made after
    // the damage fail.
    auto reader = container()->newContext();
    breakTable(*container(), Brand::descriptor().name);
    EXPECT_EQ(ReferenceDataMigrator::hasDuplicates(*reader), std::nullopt);
    // The same failure is reported in two ways: the duplicate test answers with no value, while
    // the merge throws. A caller of the merge must catch it.
    EXPECT_THROW(ReferenceDataMigrator::mergeDuplicates(*reader), PersistenceError);
    EXPECT_FALSE(reader->hasChanges());
}

TEST_F(ReferenceDataMigratorTests, AMergeWhoseSaveFailsIsRolledBackSoNoLaterSaveCommitsIt)
{
    Brand* kept = brand(QStringLiteral("Bosch"), early);
    Brand* duplicate = brand(QStringLiteral("bosch"), late);
    WarrantyItem* item = makeItem(QStringLiteral("Perceuse"), now);
    // The item hangs on the row the merge would delete, so the rollback has two things to restore:
    // the row and this link.
    item->setBrandEntity(duplicate);
    context()->save();

    ReferenceDataLogCapture log;
    // Only the next save fails. The later one in this test goes through and would commit anything
    // the merge had left behind.
    container()->failNextSave();
    EXPECT_THROW(ReferenceDataMigrator::mergeDuplicates(*context()), PersistenceError);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_FALSE(duplicate->isDeleted());
    // The link is back on the duplicate, not on the row it would have been moved to.
    EXPECT_EQ(item->brandEntity(), duplicate);
    EXPECT_TRUE(log.lines().isEmpty());

    // The next, unrelated save commits only its own change.
    kept->setWebsiteURL(QStringLiteral("https://www.bosch.fr"));
    context()->save();
    // Both spellings are still stored, so neither the failed merge nor the save after it deleted a
    // row.
    EXPECT_EQ(storedNames(&Brand::name), (QStringList { QStringLiteral("Bosch"), QStringLiteral("bosch") }));
}

// --- Launch-time pass ---------------------------------------------------------------------------

TEST_F(ReferenceDataMigratorTests, AnEmptyStoreIsSeededAndTheCountsAreLogged)
{
    ReferenceDataLogCapture log;
    migrate();
    EXPECT_FALSE(context()->hasChanges());
    // The names are compared without sorting, so the order in which the seeds are created is part
    // of what is tested.
    EXPECT_EQ(storedNames(&Manufacturer::name), (QStringList { "Apple", "Samsung", "Bosch" }));
    EXPECT_EQ(
        storedNames(&Brand::name), (QStringList { "Apple", "Samsung", "Bosch", "Sony", "LG", "Dell", "HP", "Makita" }));

    struct Seeded {
        QString name;
        QString symbol;
    };
    const Seeded expected[]
        = { { "Informatique", "desktopcomputer" }, { "Électroménager", "washer" }, { "Véhicule", "car" },
              { "Outillage", "wrench.and.screwdriver" }, { "Audio/Vidéo", "tv" }, { "Autre", "shippingbox" } };
    auto reader = container()->newContext();
    const auto categories = reader->fetch<EquipmentCategory>();
    // An assertion, because the loop below indexes expected, which has exactly six entries.
    ASSERT_EQ(categories.size(), 6);
    for (qsizetype i = 0; i < categories.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(categories[i]->name(), expected[i].name);
        EXPECT_EQ(categories[i]->symbol(), expected[i].symbol);
        // All seeded categories share one colour and have no expected lifespan; only name and
        // symbol differ.
        EXPECT_EQ(categories[i]->colorHex(), QStringLiteral("#4A90E2"));
        EXPECT_EQ(categories[i]->expectedLifespanMonths(), std::nullopt);
    }
    // The totals include the rows seeded in this very pass: 3, 8 and 6 from a store that held
    // none.
    EXPECT_EQ(log.texts(),
        (QStringList { QStringLiteral("Starting reference data migration..."),
            QStringLiteral("Reference data migration completed: 0 items processed, 3 "
                           "manufacturers, 8 brands, 6 categories") }));
}

// Each kind is judged by itself. One brand is enough to keep the brand list from being filled up
// to eight, while manufacturers and categories, still empty, get their seeds. Tags have no seeds.
TEST_F(ReferenceDataMigratorTests, OnlyEmptyKindsAreSeeded)
{
    brand(QStringLiteral("Apple"), early);
    context()->save();
    migrate();
    EXPECT_EQ(storedNames(&Brand::name), QStringList { QStringLiteral("Apple") });
    EXPECT_EQ(storedNames(&Manufacturer::name).size(), 3);
    EXPECT_EQ(storedNames(&EquipmentCategory::name).size(), 6);
    EXPECT_TRUE(storedNames(&ItemTag::name).isEmpty());
}

// The store holds no brand or category before the pass, so the links expected here lead to rows
// seeded by the same pass. Seeding therefore has to come before linking.
TEST_F(ReferenceDataMigratorTests, FreeTextsAreLinkedToExistingBrandsAndCategoriesNeverCreated)
{
    struct Case {
        const char* name;
        QString brandText;
        QString categoryText;
        QString expectedBrand; // "-" for no link
        QString expectedCategory;
    };
    // Texts are matched by the same kind of key as duplicates: " apple " finds "Apple" and
    // "Electromenager" finds "Électroménager", while the row keeps its own spelling.
    const Case cases[] = {
        { "blanks and case do not count", " apple ", "Informatique", "Apple", "Informatique" },
        { "accents do not count", "SAMSUNG", "Electromenager", "Samsung", "Électroménager" },
        { "an unknown brand or category stays unlinked", "Marque inconnue", "Jardin", "-", "-" },
        { "empty texts stay unlinked", "", "", "-", "-" },
    };
    QList<WarrantyItem*> items;
    for (const Case& c : cases)
        items << freeTextItem(QString::fromUtf8(c.name), c.brandText, c.categoryText, std::nullopt);
    context()->save();
    migrate();
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(
            items[i]->brandEntity() ? items[i]->brandEntity()->name() : QStringLiteral("-"), cases[i].expectedBrand);
        EXPECT_EQ(items[i]->categoryEntity() ? items[i]->categoryEntity()->name() : QStringLiteral("-"),
            cases[i].expectedCategory);
    }
    // Still the eight seeded brands and, below, six categories: "Marque inconnue" and "Jardin"
    // have added no rows.
    EXPECT_EQ(storedNames(&Brand::name).size(), 8);
    EXPECT_EQ(storedNames(&EquipmentCategory::name).size(), 6);
}

// Vendors differ from brands and categories in that a text without a matching row creates one. The
// seven items cover first spelling, second spelling, existing link, blanks, empty text, no text
// and a vendor already stored.
TEST_F(ReferenceDataMigratorTests, MissingVendorsAreCreatedOncePerNameKeyAndLinkedWhereAbsent)
{
    Vendor* existing = vendor(QStringLiteral("Darty"), early);
    // This text comes first and so gives the new vendor its name; " boulanger" on the next item
    // has the same key and joins it.
    WarrantyItem* capitalised = freeTextItem(QStringLiteral("1"), QString(), QString(), QStringLiteral("Boulanger"));
    WarrantyItem* lowerCase = freeTextItem(QStringLiteral("2"), QString(), QString(), QStringLiteral(" boulanger"));
    WarrantyItem* alreadyLinked = freeTextItem(QStringLiteral("3"), QString(), QString(), QStringLiteral("Ikea"));
    // The text says "Ikea" but the link says "Darty". The pass keeps the link, yet still creates a
    // vendor for the text.
    alreadyLinked->setVendorEntity(existing);
    // Three blanks are not an empty text: they create a vendor whose name is the blanks,
    // untrimmed. Only a really empty or absent text is passed over.
    WarrantyItem* spaces = freeTextItem(QStringLiteral("4"), QString(), QString(), QStringLiteral("   "));
    WarrantyItem* empty = freeTextItem(QStringLiteral("5"), QString(), QString(), QString());
    WarrantyItem* none = freeTextItem(QStringLiteral("6"), QString(), QString(), std::nullopt);
    WarrantyItem* known = freeTextItem(QStringLiteral("7"), QString(), QString(), QStringLiteral("DARTY"));
    context()->save();

    migrate();
    QStringList names = storedNames(&Vendor::companyName);
    // Sorted so that the order of creation does not matter; the name made of blanks then comes
    // before the letters.
    names.sort();
    EXPECT_EQ(names,
        (QStringList {
            QStringLiteral("   "), QStringLiteral("Boulanger"), QStringLiteral("Darty"), QStringLiteral("Ikea") }));
    ASSERT_NE(capitalised->vendorEntity(), nullptr);
    EXPECT_EQ(capitalised->vendorEntity()->companyName(), QStringLiteral("Boulanger"));
    // The same row object, not merely an equal name: one vendor serves both items.
    EXPECT_EQ(lowerCase->vendorEntity(), capitalised->vendorEntity());
    EXPECT_EQ(alreadyLinked->vendorEntity(), existing);
    ASSERT_NE(spaces->vendorEntity(), nullptr);
    EXPECT_EQ(spaces->vendorEntity()->companyName(), QStringLiteral("   "));
    EXPECT_EQ(empty->vendorEntity(), nullptr);
    EXPECT_EQ(none->vendorEntity(), nullptr);
    EXPECT_EQ(known->vendorEntity(), existing);
    // The vendor made for "Ikea" has no items: the only item naming it was already linked.
    for (const Vendor* v : context()->fetch<Vendor>()) {
        if (v->companyName() == QStringLiteral("Ikea")) {
            EXPECT_TRUE(v->items().isEmpty());
        }
    }
}

// The lead days 0, 2, 7 and 30 are given out in turn and start again after the fourth. Position 5
// gets the entry at 5 mod 4 = 1, which is 2.
TEST_F(ReferenceDataMigratorTests, DemonstrationItemsAreMarkedAndGetLeadDaysByPosition)
{
    struct Case {
        const char* name;
        bool demonstration;
        QList<qint64> leadDays;
        QList<qint64> expected;
    };
    // The order of the cases matters, since an item's place decides its lead days. The item with {
    // 15 } stands at position 6, where an empty list would have become { 7 }.
    const Case cases[] = {
        { "position 0", true, {}, { 0 } },
        { "position 1", true, {}, { 2 } },
        { "position 2", true, {}, { 7 } },
        { "position 3", true, {}, { 30 } },
        { "position 4", true, {}, { 0 } },
        { "position 5", true, {}, { 2 } },
        { "a demonstration item keeps its own lead days", true, { 15 }, { 15 } },
        { "an ordinary item keeps an empty list", false, {}, {} },
    };
    QList<WarrantyItem*> items;
    for (const Case& c : cases) {
        WarrantyItem* item = makeItem(QString::fromUtf8(c.name), now);
        // This note is what the pass recognises a demonstration item by. The flag itself is not
        // set here, so a true value afterwards comes from the pass.
        if (c.demonstration)
            item->setNotes(QStringLiteral("Donnée de démonstration"));
        item->setAlertLeadDays(c.leadDays);
        items << item;
    }
    context()->save();
    migrate();
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Checked for ordinary items too: they must not be marked, and their empty list stays
        // empty.
        EXPECT_EQ(items[i]->isSampleData(), cases[i].demonstration);
        EXPECT_EQ(items[i]->alertLeadDays(), cases[i].expected);
    }
}

// The provider is taken from the linked manufacturer if there is one, then from the brand row,
// then from the free text. The warranty runs from the purchase date for the item's number of
// months.
TEST_F(ReferenceDataMigratorTests, ItemsWithoutDeviceWarrantyGetAManufacturerWarranty)
{
    // Its name is empty, but its presence still decides: the provider becomes empty and does not
    // fall back to the brand text "Sony".
    Manufacturer* unnamed = manufacturer(QString());
    Brand* sony = brand(QStringLiteral("Sony"), early);
    struct Case {
        const char* name;
        QDateTime purchase;
        qint64 months;
        Manufacturer* maker;
        QString brandText;
        Brand* brandRow;
        QList<qint64> leadDays;
        QString provider;
        QDateTime end;
        // No value when the item has no lead days; otherwise the first of its list, so { 30, 7 }
        // gives 30.
        std::optional<qint64> lead;
    };
    // Months are counted on the calendar, not in days: 31 January 2025 plus one month has no 31st
    // to land on and ends on 28 February. Zero months gives a warranty that ends where it starts,
    // and 24 months from 10 May 2024 end on 10 May 2026.
    const Case cases[] = {
        { "31 January plus one month ends on the last day of February", paris(2025, 1, 31), 1, nullptr, "Sony", nullptr,
            {}, "Sony", paris(2025, 2, 28), std::nullopt },
        { "no months: it starts and ends on the purchase date", paris(2024, 5, 10), 0, nullptr, "Sony", nullptr, {},
            "Sony", paris(2024, 5, 10), std::nullopt },
        { "a manufacturer without name gives an empty provider", paris(2024, 5, 10), 24, unnamed, "Sony", nullptr, {},
            "", paris(2026, 5, 10), std::nullopt },
        { "the brand row's name comes before the free text", paris(2024, 5, 10), 12, nullptr, "sony", sony, {}, "Sony",
            paris(2025, 5, 10), std::nullopt },
        { "the first lead day is the warranty's", paris(2024, 5, 10), 12, nullptr, "Miele", nullptr, { 30, 7 }, "Miele",
            paris(2025, 5, 10), 30 },
    };
    QList<WarrantyItem*> items;
    for (const Case& c : cases) {
        WarrantyItem* item = makeItem(QString::fromUtf8(c.name), c.purchase, c.months);
        item->setManufacturer(c.maker);
        item->setBrand(c.brandText);
        // Null in all cases but one. "Miele" matches no brand row, so that item has to fall
        // through to its free text.
        item->setBrandEntity(c.brandRow);
        item->setAlertLeadDays(c.leadDays);
        items << item;
    }
    // A legal warranty is not a manufacturer's, but any device warranty is enough to keep the pass
    // from adding one.
    WarrantyItem* legalOnly = makeItem(QStringLiteral("garantie légale seule"), paris(2024, 5, 10), 24);
    addWarranty(legalOnly, WarrantyKind::legal, paris(2024, 5, 10), paris(2026, 5, 10));
    context()->save();

    migrate();
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto warranties = items[i]->warranties();
        // Stops here if no warranty was made, because first() needs a list that is not empty.
        ASSERT_EQ(warranties.size(), 1);
        const DeviceWarranty* w = warranties.first();
        EXPECT_EQ(w->kind(), WarrantyKind::manufacturer);
        // The raw value is the text kept in the store, so it is checked besides the enum.
        EXPECT_EQ(w->kindRawValue(), QStringLiteral("Fabricant"));
        EXPECT_EQ(w->providerName(), cases[i].provider);
        EXPECT_EQ(w->startDate(), cases[i].purchase);
        EXPECT_EQ(w->endDate(), cases[i].end);
        EXPECT_EQ(w->alertLeadDays(), cases[i].lead);
        EXPECT_EQ(w->contractNumber(), std::nullopt);
        EXPECT_EQ(w->notes(), std::nullopt);
    }
    EXPECT_EQ(legalOnly->warranties().size(), 1);
}

TEST_F(ReferenceDataMigratorTests, ExtensionsAreMirroredUnlessAnEqualSupplementalWarrantyExists)
{
    // Shared by the existing warranties and the extensions, so a case differs from an exact match
    // only in what it changes itself.
    const QDateTime start = paris(2025, 3, 1);
    struct Extension {
        QString provider;
        QDateTime start;
    };
    // An extension counts as already mirrored when a supplemental warranty has the same provider
    // and the same start. The start is compared to the second and the provider with its case and
    // accents.
    struct Case {
        const char* name;
        QList<Extension> extensions;
        int expectedMirrors;
        // Last and with a default, so that only the cases about accents need to name it. There a
        // composed é and an e followed by a combining accent must compare as equal, although their
        // code units differ.
        QString existingProvider = QStringLiteral("Assureur");
    };
    // Every item already holds a supplemental warranty from its existing provider starting at `start`.
    const Case cases[] = {
        { "the same provider and start is not mirrored", { { "Assureur", start } }, 0 },
        { "a start one second later is mirrored", { { "Assureur", start.addSecs(1) } }, 1 },
        { "a provider differing only in case is mirrored", { { "assureur", start } }, 1 },
        { "two identical extensions give one mirror", { { "Garantie+", start }, { "Garantie+", start } }, 1 },
        { "a decomposed accent is the same provider", { { QStringLiteral("Assure\u0301"), start } }, 0,
            QStringLiteral("Assur\u00e9") },
        { "a composed accent is the same provider", { { QStringLiteral("Assur\u00e9"), start } }, 0,
            QStringLiteral("Assure\u0301") },
        { "a provider without the accent is mirrored", { { "Assure", start } }, 1, QStringLiteral("Assur\u00e9") },
    };
    QList<WarrantyItem*> items;
    for (const Case& c : cases) {
        WarrantyItem* item = makeItem(QString::fromUtf8(c.name), paris(2023, 3, 1), 24);
        // This warranty also keeps the pass from adding a manufacturer's one, so every further
        // warranty on the item is a mirror.
        DeviceWarranty* existing = addWarranty(item, WarrantyKind::supplemental, start, start.addYears(1));
        existing->setProviderName(c.existingProvider);
        // For two identical extensions, the mirror made for the first is the equal warranty that
        // stops the second.
        for (const Extension& e : c.extensions) {
            WarrantyExtension* extension = addExtension(item, 12);
            extension->setProvider(e.provider);
            extension->setStartDate(e.start);
            extension->setNotes(QStringLiteral("contrat n° 42"));
        }
        items << item;
    }
    context()->save();
    migrate();
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto warranties = items[i]->warranties();
        ASSERT_EQ(warranties.size(), 1 + cases[i].expectedMirrors);
        // Skips the warranty that was there before; the mirrors come after it in the list.
        for (const DeviceWarranty* mirror : warranties.mid(1)) {
            // The first extension can stand for all, since the one case with several has identical
            // ones.
            const Extension& source = cases[i].extensions.first();
            EXPECT_EQ(mirror->kindRawValue(), QStringLiteral("Extension"));
            EXPECT_EQ(mirror->providerName(), source.provider);
            EXPECT_EQ(mirror->startDate(), source.start);
            // The end is twelve calendar months after the extension's own start, not after the
            // purchase.
            EXPECT_EQ(mirror->endDate(), calendar.addingMonths(12, source.start).value());
            // Notes are carried over to the mirror, but it gets no lead days.
            EXPECT_EQ(mirror->alertLeadDays(), std::nullopt);
            EXPECT_EQ(mirror->notes(), std::optional<QString>(QStringLiteral("contrat n° 42")));
        }
    }
}

// Two brands share the key of the item's text, and its spelling even equals the newer one exactly.
// Age still decides, so the link goes to the row a later merge would keep.
TEST_F(ReferenceDataMigratorTests, WithoutMergingDuplicatesStayAndItemsAreLinkedToTheOlder)
{
    Brand* older = brand(QStringLiteral("SONY"), early);
    Brand* newer = brand(QStringLiteral("Sony"), late);
    WarrantyItem* item = freeTextItem(QStringLiteral("Téléviseur"), QStringLiteral("Sony"), QString(), std::nullopt);
    context()->save();
    ReferenceDataLogCapture log;
    migrate(false);
    EXPECT_FALSE(newer->isDeleted());
    EXPECT_EQ(item->brandEntity(), older);
    EXPECT_EQ(storedNames(&Brand::name).size(), 2);
    // Looks for the launch wording, which differs from the one used after an import.
    EXPECT_EQ(log.count(QStringLiteral("1 doublons de référentiel fusionnés au lancement")), 0);
}

TEST_F(ReferenceDataMigratorTests, MergingAtLaunchLogsItAndStillCountsTheRowsAsFetched)
{
    brand(QStringLiteral("SONY"), early);
    Brand* newer = brand(QStringLiteral("Sony"), late);
    WarrantyItem* item = makeItem(QStringLiteral("Téléviseur"), now);
    item->setBrandEntity(newer);
    // One manufacturer and one category are enough to prevent seeding, which keeps the totals
    // below at 1 and 1.
    manufacturer(QStringLiteral("Apple"));
    category(QStringLiteral("Jardin"), early);
    context()->save();
    ReferenceDataLogCapture log;
    migrate(true);
    EXPECT_TRUE(newer->isDeleted());
    EXPECT_EQ(item->brandEntity()->name(), QStringLiteral("SONY"));
    // The merge line stands between start and completion. The total says 2 brands although one was
    // deleted, because it counts the rows as fetched before the merge.
    EXPECT_EQ(log.texts(),
        (QStringList { QStringLiteral("Starting reference data migration..."),
            QStringLiteral("1 doublons de référentiel fusionnés au lancement"),
            QStringLiteral("Reference data migration completed: 1 items processed, 1 "
                           "manufacturers, 2 brands, 1 categories") }));
    // Index 1 is the merge line; a merge at launch is reported as information, not as a warning.
    EXPECT_EQ(log.lines().value(1).level, QtInfoMsg);
}

TEST_F(ReferenceDataMigratorTests, ASecondPassOnTheSameStoreChangesNothing)
{
    // A store as older releases and imports leave it: free texts, duplicates, demonstration
    // items, extensions not yet mirrored.
    brand(QStringLiteral("Bosch"), early);
    Brand* laterBosch = brand(QStringLiteral("bosch "), late);
    ItemTag* cuisine = tag(QStringLiteral("Cuisine"), early);
    ItemTag* laterCuisine = tag(QStringLiteral("CUISINE"), late);
    manufacturer(QStringLiteral("Miele"));
    // Gives the first pass work of several sorts: a category to link despite its missing accents,
    // a vendor to create, two tags of one key to reduce to one, an extension to mirror and a
    // manufacturer's warranty to add.
    WarrantyItem* a = freeTextItem(QStringLiteral("Lave-linge"), QStringLiteral("Miele"),
        QStringLiteral("Electromenager"), QStringLiteral("Darty"));
    a->setTags({ laterCuisine, cuisine });
    addExtension(a, 24);
    WarrantyItem* b = freeTextItem(
        QStringLiteral("Perceuse"), QStringLiteral("BOSCH"), QStringLiteral("Outillage"), QStringLiteral("darty "));
    // Linked to the duplicate that the merge deletes, so the first pass also has a brand link to
    // move.
    b->setBrandEntity(laterBosch);
    b->setNotes(QStringLiteral("Donnée de démonstration"));
    WarrantyItem* c = freeTextItem(QStringLiteral("Voiture"), QStringLiteral("Renault"), QStringLiteral("Véhicule"),
        QStringLiteral("Garage du coin"));
    // The seller's warranty keeps the pass from adding a manufacturer's one, while the extension
    // on the next line still needs its mirror.
    addWarranty(c, WarrantyKind::seller, now, now.addYears(1));
    addExtension(c, 12);
    context()->save();

    migrate();
    // Taken from the store after the first pass, so the comparison below covers only what the
    // second one does.
    const QStringList afterFirst = dump();
    ReferenceDataLogCapture log;
    int saves = 0;
    // Connected after the first pass, so that pass's own save is not counted.
    QObject::connect(context(), &ModelContext::didSave, [&saves] { ++saves; });
    migrate();
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(saves, 0) << "links that already name their rows are not written again";
    EXPECT_EQ(dump(), afterFirst);
    // The totals now show one brand: the duplicate was deleted in the first pass and is no longer
    // fetched.
    EXPECT_EQ(log.count(QStringLiteral("Reference data migration completed: 3 items processed, 1 manufacturers, 1 "
                                       "brands, 6 categories")),
        1);
    // The two lines are the start and the completion.
    EXPECT_EQ(log.lines().size(), 2) << "nothing merged the second time";
}

TEST_F(ReferenceDataMigratorTests, AFailedPassIsRolledBackSoTheNextSaveDoesNotCommitIt)
{
    // The texts make the pass change several kinds of data before it saves: seeded brands, a link
    // to "Bosch", a new vendor "Castorama" and a warranty. All of it has to be undone.
    WarrantyItem* item
        = freeTextItem(QStringLiteral("Perceuse"), QStringLiteral("Bosch"), QString(), QStringLiteral("Castorama"));
    context()->save();
    ReferenceDataLogCapture log;
    container()->failNextSave();
    EXPECT_THROW(migrate(), PersistenceError);
    EXPECT_FALSE(context()->hasChanges());
    // Asked of the same context, which must have forgotten the brands it had seeded.
    EXPECT_EQ(context()->fetchCount<Brand>(), 0);
    EXPECT_EQ(item->brandEntity(), nullptr);
    EXPECT_TRUE(item->warranties().isEmpty());
    // The completion line is missing because the pass did not get past its save.
    EXPECT_EQ(log.texts(), QStringList { QStringLiteral("Starting reference data migration...") });

    // An unrelated save afterwards commits only itself.
    item->setTitle(QStringLiteral("Perceuse à percussion"));
    context()->save();
    // A new context shows what the title's save really wrote: none of the rows from the failed
    // pass.
    auto reader = container()->newContext();
    EXPECT_EQ(reader->fetchCount<Brand>(), 0);
    EXPECT_EQ(reader->fetchCount<Manufacturer>(), 0);
    EXPECT_EQ(reader->fetchCount<Vendor>(), 0);
    EXPECT_EQ(reader->fetchCount<DeviceWarranty>(), 0);

    // And the pass runs whole the next time.
    migrate();
    // The rolled-back context can be used again without being replaced: the repeated pass seeds
    // "Bosch" and links the item to it.
    EXPECT_EQ(item->brandEntity()->name(), QStringLiteral("Bosch"));
}

} // namespace
