#include "ModelsFixture.h"

#include "base/StandardTextOrder.h"
#include "model/Brand.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "models/ItemRowsModel.h"
#include "models/StoreReading.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <cmath>
#include <functional>
#include <limits>

TEST_F(ModelsFixture, NewWindowListsActiveItemsByExpiryThenTitle)
{
    valid("Zèbre");
    expiring("Lave-linge");
    expired("Four");
    valid("Aspirateur");
    auto* sold = valid("Vélo");
    sold->setLifecycle(LifecycleStatus::sold);
    save();
    EXPECT_EQ(titles(), (QStringList { "Four", "Lave-linge", "Aspirateur", "Zèbre" }));
    window().state().setDestination(std::nullopt);
    EXPECT_EQ(titles(), (QStringList { "Four", "Lave-linge", "Aspirateur", "Zèbre" }));
    window().state().setDestination(SidebarDestination::Kind::retired);
    EXPECT_EQ(titles(), QStringList { "Vélo" });
}

TEST_F(ModelsFixture, StatusDestinationsListOnlyThatStatus)
{
    expiring("A");
    expired("B");
    valid("C");
    auto* renew = valid("D");
    addExtension(renew, 12, 50.0, true, paris(2025, 6, 20));
    save();
    struct Case {
        SidebarDestination::Kind kind;
        QStringList expected;
    };
    for (const Case& c :
        { Case { SidebarDestination::Kind::expiring, { "A" } }, Case { SidebarDestination::Kind::expired, { "B" } },
            Case { SidebarDestination::Kind::renewal, { "D" } } }) {
        window().state().setDestination(c.kind);
        EXPECT_EQ(titles(), c.expected);
    }
    const SidebarCounts counts = window().counts();
    EXPECT_EQ(counts.all, 4);
    EXPECT_EQ(counts.expiring, 1);
    EXPECT_EQ(counts.expired, 1);
    EXPECT_EQ(counts.renewal, 1);
    EXPECT_EQ(counts.retired, 0);
}

TEST_F(ModelsFixture, CategoryListNeedsTheCategoryRecord)
{
    auto* kitchen = category("Cuisine");
    auto* a = valid("Four");
    a->setCategoryEntity(kitchen);
    valid("Legacy")->setCategoryRawValue("Cuisine");
    save();
    window().state().setDestination(SidebarDestination::category(kitchen->id()));
    EXPECT_EQ(titles(), QStringList { "Four" });
    EXPECT_EQ(window().itemListTitle(), "Cuisine");
    EXPECT_EQ(window().counts().activeByCategory.value(kitchen->id()), 1);
    window().state().setDestination(SidebarDestination::category(QUuid::createUuid()));
    EXPECT_EQ(window().itemListTitle(), "Catégorie");
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(ModelsFixture, SearchIsCaseInsensitiveUntrimmedAndAccentsCount)
{
    auto* machine = valid("Machine à café");
    machine->setSerialNumber(QStringLiteral("SN-778"));
    machine->setModelNumber(QStringLiteral("MODEL-9"));
    auto* tv = valid("Téléviseur");
    auto* tag = context()->create<ItemTag>();
    tag->setName("Salon");
    tv->appendTag(tag);
    auto* maker = context()->create<Manufacturer>();
    maker->setName("Bosch");
    auto* drill = valid("Perceuse");
    drill->setManufacturer(maker);
    valid("Frigo")->setReceiptOCRText(QStringLiteral("TICKET garantie étendue"));
    save();
    struct Case {
        QString search;
        QStringList expected;
    };
    const QList<Case> cases {
        { "MACHINE", { "Machine à café" } }, { "a cafe", {} }, // accents count
        { "à CAFÉ", { "Machine à café" } }, { "sn-778", { "Machine à café" } },
        { "model-9", {} }, // the model number is not searched
        { "salon", { "Téléviseur" } }, { "bosch", { "Perceuse" } }, { "étendue", { "Frigo" } },
        { " ", { "Frigo", "Machine à café", "Perceuse", "Téléviseur" } }, // one blank matches all
        { " machine", {} }, // untrimmed: the title starts the text
    };
    for (const Case& c : cases) {
        window().state().setSearchText(c.search);
        QStringList got = titles();
        got.sort();
        EXPECT_EQ(got, c.expected) << c.search.toStdString();
    }
}

// The texts folded ahead are read by a worker in a context of its own: they answer as the
// window's own folds do, and an item renamed after the worker read keeps a fold of its new text.
TEST_F(ModelsFixture, TextsFoldedAheadFromTheStoreAnswerAsTheWindowsOwn)
{
    auto* machine = valid("Machine à café");
    machine->setSerialNumber(QStringLiteral("SN-778"));
    auto* tag = context()->create<ItemTag>();
    tag->setName("Salon");
    valid("Téléviseur")->appendTag(tag);
    auto* renamed = valid("Frigo");
    save();
    LiveItemIndex& live = window().live();
    live.foldSearchTextsAhead();
    QThreadPool::globalInstance()->waitForDone(); // the worker has read the store
    renamed->setTitle(QStringLiteral("Congélateur"));
    save();
    // The folds are handed over on the window's thread.
    while (!live.searchTextsFolded().isFinished())
        QCoreApplication::processEvents();

    const QList<std::pair<QString, QStringList>> cases {
        { "sn-778", { "Machine à café" } },
        { "salon", { "Téléviseur" } },
        { "congél", { "Congélateur" } },
        { "frigo", {} },
    };
    for (const auto& [search, expected] : cases) {
        window().state().setSearchText(search);
        EXPECT_EQ(titles(), expected) << search.toStdString();
    }
}

// The worker reads the store a slice at a time: over more items than a slice holds, each item's
// fold lands on that item, and an identifier the store holds twice, in two slices, is folded by
// the search from its own item, as the window's own folds do.
TEST_F(ModelsFixture, TextsFoldedAheadOverSeveralSlicesOfTheStoreAnswerAsTheWindowsOwn)
{
    const int count = StoreReading::recordsPerSlice + 5;
    QList<WarrantyItem*> items;
    for (int i = 0; i < count; ++i)
        items.append(valid(QStringLiteral("Objet n°%1").arg(i, 5, 10, QChar('0'))));
    items[3]->setSerialNumber(QStringLiteral("SN-PREMIÈRE"));
    items[count - 2]->setSerialNumber(QStringLiteral("SN-DERNIÈRE"));
    items[count - 1]->setTitle(QStringLiteral("Jumeau B"));
    items[count - 1]->setId(items[1]->id()); // the same identifier, a slice apart
    items[1]->setTitle(QStringLiteral("Jumeau A"));
    save();
    LiveItemIndex& live = window().live();
    live.foldSearchTextsAhead();
    while (!live.searchTextsFolded().isFinished())
        QCoreApplication::processEvents();

    const QList<std::pair<QString, QStringList>> cases {
        { "sn-première", { "Objet n°00003" } },
        { "SN-DERNIERE", {} }, // accents count
        { "sn-dernière", { QStringLiteral("Objet n°%1").arg(count - 2, 5, 10, QChar('0')) } },
        { QStringLiteral("n°%1").arg(count - 3, 5, 10, QChar('0')),
            { QStringLiteral("Objet n°%1").arg(count - 3, 5, 10, QChar('0')) } },
        { "n°00000", { "Objet n°00000" } },
        // Twins of one identifier are both shown and searched through the item it names, with
        // folds made ahead as with the window's own.
        { "jumeau", { "Jumeau B", "Jumeau B" } },
        { "jumeau a", {} },
        { "jumeau b", { "Jumeau B", "Jumeau B" } },
    };
    for (const auto& [search, expected] : cases) {
        window().state().setSearchText(search);
        QStringList got = titles();
        got.sort();
        EXPECT_EQ(got, expected) << search.toStdString();
    }
}

// Typing builds on the matches of the text before; what the list shows must stay what the whole
// list filtered afresh would show, through store changes and renamed reference records.
TEST_F(ModelsFixture, TypingAndTakingBackMatchesTheWholeListFilteredAfresh)
{
    auto* dyson = context()->create<Brand>();
    dyson->setName("Dyson");
    auto* vacuum = valid("Aspirateur balai");
    vacuum->setBrandEntity(dyson);
    valid("Lave-vaisselle");
    auto* washer = valid("Lave-linge");
    expiring("Sèche-linge");
    valid("ΤΟΣΑ"); // a capital sigma folds by its place in a word
    save();
    WarrantyItem* iron = nullptr;
    const auto fresh = [&] {
        QStringList expected;
        for (const ItemFacts* f : ItemListFilter::filtered(window().live().index(), window().itemList().criteria()))
            expected.append(f->title);
        return expected;
    };
    const auto saved = [&](const std::function<void()>& change) {
        return [this, change] {
            change();
            save();
        };
    };
    struct Step {
        const char* name;
        QString text;
        std::function<void()> change;
    };
    const QList<Step> steps {
        { "first letter", "l", {} },
        { "extended", "li", {} },
        { "extended again", "lin", {} },
        { "taken back", "li", {} },
        { "unrelated text", "dy", {} },
        { "the brand renamed while typing", "dys", saved([&] { dyson->setName("Rowenta"); }) },
        { "extended after the rename", "dyso", {} },
        { "another brand word", "row", {} },
        { "an item added while typing", "rowe", saved([&] { iron = valid("Rowenta fer"); }) },
        { "a matching item retitled away", "rowen", saved([&] { iron->setTitle("Fer"); }) },
        { "an item retitled into the matches", "rowent", saved([&] { washer->setTitle("Rowenta lave-linge"); }) },
        { "an item retitled, the text kept", "rowent", saved([&] { washer->setTitle("Lave-linge Rowenta"); }) },
        { "taken back to one letter", "r", {} },
        { "sigma at the end", "τος", {} },
        { "sigma inside", "τοσα", {} },
        { "capitals", "ΤΟΣΑ", {} },
        { "cleared", "", {} },
    };
    for (const Step& step : steps) {
        window().state().setSearchText(step.text);
        if (step.change)
            step.change();
        EXPECT_EQ(titles(), fresh()) << step.name;
    }
    window().state().setSearchText("rowenta");
    EXPECT_EQ(titles(), (QStringList { "Aspirateur balai", "Lave-linge Rowenta" }));
}

TEST_F(ModelsFixture, ValueOrderBreaksTiesByTitleThenId)
{
    auto* b = valid("B");
    b->setPurchasePrice(100);
    auto* a = valid("A");
    a->setPurchasePrice(100);
    auto* c = valid("C");
    c->setPurchasePrice(300);
    addExtension(a, 12, 50.0);
    valid("D");
    save();
    window().state().setSort(ItemSort::value);
    EXPECT_EQ(titles(), (QStringList { "C", "A", "B", "D" }));
    window().state().setSort(ItemSort::purchase);
    EXPECT_EQ(titles(), (QStringList { "A", "B", "C", "D" }));
}

TEST_F(ModelsFixture, EachOrderSortsItemsOfOneKeyAsThePairwiseRuleDoes)
{
    // Many items share a key: titles that differ by case, accents or numbers only, an empty
    // one, twins that only their identifiers tell apart.
    const QStringList names { "Objet 10", "Objet 9", "objet 9", QString::fromUtf8("Éclair"), "Eclair", "eclair", "",
        QString::fromUtf8("Zèbre"), "Lampe", "Lampe", "lampe", "Objet 09" };
    for (int i = 0; i < names.size(); ++i) {
        WarrantyItem* item = makeItem(names[i], i % 3 == 2 ? paris(2024, 5, 1) : paris(2025, 1, 1), 24);
        item->setPurchasePrice(i % 2 ? 100.0 : 250.0);
    }
    save();
    const ItemFactsIndex& index = window().live().index();
    const StandardTextOrder order;
    QList<const ItemFacts*> all;
    for (const ItemFacts& f : index.all())
        all.append(&f);
    // Without the titles' ranks, then with them, then with some missing (a new item since).
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1)
            index.prepareTitleRanks(order);
        if (pass == 2) {
            makeItem(QStringLiteral("Objet 9"), paris(2025, 1, 1), 24)->setPurchasePrice(100.0);
            save();
            all.clear();
            for (const ItemFacts& f : index.all())
                all.append(&f);
        }
        for (const ItemSort sort : ItemSorts::allCases()) {
            SCOPED_TRACE(testing::Message() << "pass " << pass << ", order " << int(sort));
            QList<const ItemFacts*> expected = all;
            std::stable_sort(expected.begin(), expected.end(),
                [&](const ItemFacts* a, const ItemFacts* b) { return ItemListFilter::precedes(*a, *b, sort, order); });
            QList<const ItemFacts*> sorted = all;
            std::reverse(sorted.begin(), sorted.end());
            ItemListFilter::sort(sorted, sort, order);
            EXPECT_EQ(sorted, expected);
        }
    }
    window().state().setSort(ItemSort::expiration);
    const QStringList shown = titles();
    EXPECT_LT(shown.indexOf("Objet 9"), shown.indexOf("Objet 10")) << "numbers by value";
}

TEST(ItemListSort, ManyItemsOfFewKeysSortAsThePairwiseRuleDoes)
{
    // Enough titles to key on several threads: a few keys, titles that differ by case, accents
    // and numbers, some repeated.
    const QStringList stems { "Objet", "objet", QString::fromUtf8("Élément"), "Element", "", "Zone" };
    std::vector<ItemFacts> facts(12'000);
    for (size_t i = 0; i < facts.size(); ++i) {
        ItemFacts& f = facts[i];
        f.id = QUuid::createUuid();
        f.title = QStringLiteral("%1 %2").arg(stems[qsizetype(i % 6)]).arg(i % 4000).trimmed();
        f.expiryKey = double(i % 3) * 86'400'000.0;
        f.purchaseKey = i % 5 ? 0.0 : -std::numeric_limits<double>::infinity();
        f.totalCost = i % 7 ? 49.0 : std::nan("");
    }
    const StandardTextOrder order;
    QList<const ItemFacts*> all;
    for (const ItemFacts& f : facts)
        all.append(&f);
    for (const ItemSort sort : ItemSorts::allCases()) {
        SCOPED_TRACE(int(sort));
        QList<const ItemFacts*> expected = all;
        std::sort(expected.begin(), expected.end(),
            [&](const ItemFacts* a, const ItemFacts* b) { return ItemListFilter::precedes(*a, *b, sort, order); });
        QList<const ItemFacts*> sorted = all;
        ItemListFilter::sort(sorted, sort, order);
        EXPECT_TRUE(sorted == expected);
    }
}

TEST_F(ModelsFixture, StoreChangesMoveOnlyTouchedRows)
{
    auto* a = valid("A");
    auto* b = expiring("B");
    valid("C");
    save();
    ASSERT_EQ(titles(), (QStringList { "B", "A", "C" }));
    auto& model = window().itemList();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    a->setTitle("D");
    save();
    EXPECT_EQ(titles(), (QStringList { "B", "C", "D" }));
    expired("E");
    save();
    EXPECT_EQ(titles(), (QStringList { "E", "B", "C", "D" }));
    b->setLifecycle(LifecycleStatus::given);
    save();
    EXPECT_EQ(titles(), (QStringList { "E", "C", "D" }));
    context()->remove(b);
    save();
    EXPECT_EQ(titles(), (QStringList { "E", "C", "D" }));
    a->setSerialNumber(QStringLiteral("S-1")); // stays in place: redrawn only
    save();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 2); // the moved row and the new one
    EXPECT_EQ(removed.count(), 2); // the moved row and the given one
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(window().counts().retired, 0);
}

TEST_F(ModelsFixture, RollbackPutsRowsBack)
{
    auto* a = valid("A");
    valid("B");
    save();
    ASSERT_EQ(titles(), (QStringList { "A", "B" }));
    a->setTitle("Z");
    context()->rollback();
    EXPECT_EQ(titles(), (QStringList { "A", "B" }));
}

TEST_F(ModelsFixture, RowsCarryTheirDisplayLines)
{
    auto* item = valid("Four");
    item->setBrand("Miele");
    item->setSerialNumber(QStringLiteral("X1"));
    item->setAlertLeadDays({ 30, 7 });
    auto* t1 = context()->create<ItemTag>();
    t1->setName("Cuisine");
    auto* t2 = context()->create<ItemTag>();
    t2->setName("Gros");
    item->setTags({ t1, t2 });
    valid("Nu");
    save();
    auto& m = window().itemList();
    const QModelIndex four = m.index(m.rowOf(item->id()));
    EXPECT_EQ(m.data(four, ItemListModel::BrandLineRole).toString(), QString::fromUtf8("Miele · X1"));
    EXPECT_EQ(m.data(four, ItemListModel::TagsLineRole).toString(), "#Cuisine  #Gros");
    EXPECT_EQ(m.data(four, ItemListModel::AlertLabelRole).toString(), "1 semaine avant, 1 mois avant");
    EXPECT_TRUE(m.data(four, ItemListModel::ExpiryLineRole).toString().startsWith("Expiration : "));
    const QModelIndex bare = m.index(1 - four.row());
    EXPECT_FALSE(m.data(bare, ItemListModel::TagsLineRole).isValid());
    EXPECT_FALSE(m.data(bare, ItemListModel::AlertLabelRole).isValid());
}

// The rows of a brand or a dashboard read statuses at the window's clock, not the process's, and
// follow a deletion and its rollback without being set again.
TEST_F(ModelsFixture, ItemRowsReadTheWindowsClockAndFollowDeletions)
{
    auto* soon = expiring("Lave-linge");
    auto* old = expired("Four");
    save();
    ItemRowsModel rows(context(), calendar, [this] { return now; });
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    rows.setItems({ soon, old });
    const auto status = [&](int row) { return rows.data(rows.index(row), ItemListModel::StatusRole).toInt(); };
    EXPECT_EQ(status(0), int(WarrantyStatus::expiringSoon));
    EXPECT_EQ(status(1), int(WarrantyStatus::expired));
    const QUuid oldId = old->id();
    EXPECT_EQ(rows.idAt(1), oldId) << "read from the item before any change";

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    context()->remove(old);
    context()->rollback();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(rows.data(rows.index(1)).toString(), "Four");

    context()->remove(old);
    save();
    EXPECT_FALSE(rows.data(rows.index(1)).isValid());
    EXPECT_EQ(rows.data(rows.index(1), ItemListModel::IdRole).toUuid(), rows.idAt(1));
    EXPECT_EQ(rows.idAt(1), oldId) << "a deleted item's row keeps its id";
    EXPECT_EQ(rows.ids(), QList<QUuid>({ soon->id(), oldId }));
    EXPECT_EQ(rows.data(rows.index(0)).toString(), "Lave-linge");
}

// Criteria and store changes that come before anyone reads the rows owe no signal; the first
// reading shows them all, and later changes signal as usual.
TEST_F(ModelsFixture, TheFirstReadingOfTheListShowsEarlierChangesWithoutSignals)
{
    expiring("A");
    valid("B");
    save();
    MainWindowModel model(context(), calendar);
    model.live().reload(now);
    ItemListModel& list = model.itemList();
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);

    model.state().setDestination(SidebarDestination::Kind::expiring);
    auto* c = expiring("C");
    save();
    EXPECT_EQ(resets.count() + inserted.count() + removed.count(), 0);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.ids(), (QList<QUuid> { list.idAt(0), c->id() }));
    EXPECT_EQ(list.data(list.index(0)).toString(), "A");

    c->setTitle("0");
    save();
    EXPECT_EQ(list.data(list.index(0)).toString(), "0");
    model.state().setDestination(SidebarDestination::Kind::all);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_GT(resets.count() + inserted.count() + removed.count(), 0);
}
