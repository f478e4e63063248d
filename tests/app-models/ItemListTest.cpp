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

// A window orders its list on the pool while its other columns are built: the rows read then are
// that order's when the criteria still ask for it, else the order asked.
TEST_F(ModelsFixture, TheOrderPreparedAheadServesOnlyTheOrderAskedWhenTheRowsAreRead)
{
    valid("Zèbre");
    expiring("Lave-linge");
    expired("Four");
    valid("Aspirateur")->setPurchasePrice(300);
    save();
    const struct {
        ItemSort read;
        QStringList titles;
    } cases[] = {
        { ItemSort::expiration, { "Four", "Lave-linge", "Aspirateur", "Zèbre" } },
        { ItemSort::value, { "Aspirateur", "Four", "Lave-linge", "Zèbre" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.read));
        MainWindowModel model(context(), calendar);
        model.live().reload(now);
        model.itemList().prepareOrder(); // by expiry, the order a window opens with
        model.state().setSort(c.read);
        QStringList read;
        for (int row = 0; row < model.itemList().rowCount(); ++row)
            read.append(model.itemList().data(model.itemList().index(row)).toString());
        EXPECT_EQ(read, c.titles);
    }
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
        EXPECT_EQ(titles(), freshlyFiltered()) << step.name;
    }
    window().state().setSearchText("rowenta");
    EXPECT_EQ(titles(), (QStringList { "Aspirateur balai", "Lave-linge Rowenta" }));
}

// The search's matching answers as plain containment does, for every place a needle can stand in
// a text (either end, across the eight-unit steps, the whole text) and for needles that miss by
// their first, middle or last unit, or by a half of a surrogate pair.
TEST(ItemListSearch, MatchingAnswersAsContainmentDoes)
{
    const QString units = QString::fromUtf8("abé ") + QString::fromUtf8("\U0001F600") + QStringLiteral("ab");
    QList<QString> texts { QString() };
    for (int length = 1; length <= 37; ++length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += units.at((i * 7 + length * 3) % units.size());
        texts.append(text);
    }
    int compared = 0;
    for (const QString& text : texts) {
        for (qsizetype from = 0; from <= text.size(); ++from)
            for (qsizetype size = 1; size <= 19 && from + size <= text.size() + 1; ++size) {
                const QString found = text.mid(from, size);
                QList<QString> needles { found };
                for (qsizetype at : { qsizetype(0), found.size() / 2, found.size() - 1 }) {
                    QString missing = found;
                    if (at >= 0 && at < missing.size()) {
                        missing[at] = QChar(u'z');
                        needles.append(missing);
                    }
                }
                for (const QString& needle : std::as_const(needles)) {
                    ++compared;
                    ASSERT_EQ(ItemListFilter::matchesSearch(text, needle), QStringView(text).contains(needle))
                        << text.toStdString() << " / " << needle.toStdString();
                }
            }
    }
    EXPECT_GT(compared, 10'000);
    EXPECT_TRUE(ItemListFilter::matchesSearch(QString(), QString()));
    EXPECT_FALSE(ItemListFilter::matchesSearch(QStringLiteral("ab"), QStringLiteral("abc")));
}

// A search that narrows or widens the rows in a few ranges removes or inserts them, one that
// scatters them or shares only part of them resets; either way the rows are those the whole list
// filtered afresh gives.
TEST_F(ModelsFixture, SearchRowsChangeByRangesOrResetAndMatchAFreshFilter)
{
    for (int n = 0; n < 40; ++n) {
        auto* item = valid(QStringLiteral("Objet %1").arg(n, 2, 10, QLatin1Char('0')));
        if (n % 2 == 0)
            item->setSerialNumber(QStringLiteral("PAIR-%1").arg(n));
    }
    save();
    auto& model = window().itemList();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    struct Step {
        const char* name;
        QString text;
        int resets;
        int removals;
        int insertions;
        int rows;
    };
    const QList<Step> steps {
        { "grown to one run of rows", "objet 1", 0, 2, 0, 10 },
        { "grown again", "objet 12", 0, 2, 0, 1 },
        { "taken back", "objet 1", 0, 0, 2, 10 },
        { "replaced by a text sharing no row", "objet 2", 1, 0, 0, 10 },
        { "cleared", "", 0, 0, 2, 40 },
        { "every other row", "pair", 1, 0, 0, 20 },
        { "an accent that counts", QString::fromUtf8("pàir"), 0, 1, 0, 0 },
        { "capitals fold", "PAIR", 0, 0, 1, 20 },
        { "replaced by a text within it", "pair-1", 0, 2, 0, 5 },
    };
    for (const Step& step : steps) {
        resets.clear();
        removed.clear();
        inserted.clear();
        window().state().setSearchText(step.text);
        EXPECT_EQ(titles(), freshlyFiltered()) << step.name;
        EXPECT_EQ(model.rowCount(), step.rows) << step.name;
        EXPECT_EQ(resets.count(), step.resets) << step.name;
        EXPECT_EQ(removed.count(), step.removals) << step.name;
        EXPECT_EQ(inserted.count(), step.insertions) << step.name;
    }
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

TEST_F(ModelsFixture, TitlesRankedAheadOrderTheListAsCollatingThemDoes)
{
    // Titles of one key that differ by case, accents or numbers only, twins, an empty one.
    const QStringList names { "Objet 10", "Objet 9", "objet 9", QString::fromUtf8("Éclair"), "Eclair", "", "Lampe",
        "Lampe", "lampe", "Objet 09", QString::fromUtf8("Zèbre"), "Abri" };
    QList<WarrantyItem*> items;
    for (int i = 0; i < names.size(); ++i) {
        items.append(makeItem(names[i], i % 3 == 2 ? paris(2024, 5, 1) : paris(2025, 1, 1), 24));
        items.back()->setPurchasePrice(i % 2 ? 100.0 : 250.0);
    }
    for (int twin = 0; twin < 5; ++twin) // of one key in every order: only identifiers tell them apart
        makeItem(QStringLiteral("Lampe"), paris(2025, 1, 1), 24)->setPurchasePrice(100.0);
    save();
    ItemFactsIndex& index = window().live().index();
    // What each order shows when every title is collated: copies of the facts without ranks.
    const auto collated = [&](ItemSort sort) {
        std::vector<ItemFacts> copies = index.all();
        QList<const ItemFacts*> list;
        for (ItemFacts& f : copies) {
            f.titleRank = -1;
            list.append(&f);
        }
        ItemListFilter::sort(list, sort, StandardTextOrder());
        QList<QUuid> shown;
        for (const ItemFacts* f : list)
            shown.append(f->id);
        return shown;
    };
    // Identifiers, not titles: twins stand in the order of their identifiers.
    const auto eachOrderAsCollated = [&](const char* step) {
        for (const ItemSort sort : ItemSorts::allCases()) {
            window().state().setSort(sort);
            QList<QUuid> shown;
            for (int row = 0; row < window().itemList().rowCount(); ++row)
                shown.append(window().itemList().idAt(row));
            EXPECT_EQ(shown, collated(sort)) << step << ", order " << int(sort);
        }
    };

    index.rankTitlesAhead();
    index.titleRanksAhead().waitForFinished();
    // Renamed after its title was copied: it gets no rank from that copy.
    items[4]->setTitle(QStringLiteral("Dalle"));
    save();
    window().state().setSort(ItemSort::value); // the list takes the ranks as it orders the park
    for (const ItemFacts& f : index.all())
        EXPECT_EQ(f.titleRank >= 0, f.title != QStringLiteral("Dalle")) << qPrintable(f.title);
    eachOrderAsCollated("ranked ahead, one item renamed since");

    // Ranked again, every item: the orders compare ranks alone.
    index.rankTitlesAhead();
    index.titleRanksAhead().waitForFinished();
    window().state().setSort(ItemSort::purchase); // another order than the last: the park ordered again
    for (const ItemFacts& f : index.all())
        EXPECT_GE(f.titleRank, 0) << qPrintable(f.title);
    eachOrderAsCollated("ranked ahead");

    // Ranks prepared in full afterwards replace those of the worker, never mix with them.
    index.prepareTitleRanks(StandardTextOrder());
    eachOrderAsCollated("prepared after");

    // Once prepared, nothing is ranked ahead again.
    index.rankTitlesAhead();
    EXPECT_FALSE(index.titleRanksAhead().isValid());
}

TEST(ItemListSort, ManyItemsOfFewKeysSortAsThePairwiseRuleDoes)
{
    // Enough titles to order on several threads: a few keys (long runs, their titles keyed), many
    // values (short runs, their titles collated pair by pair), titles that differ by case, accents
    // and numbers, some repeated.
    const QStringList stems { "Objet", "objet", QString::fromUtf8("Élément"), "Element", "", "Zone" };
    std::vector<ItemFacts> facts(12'000);
    for (size_t i = 0; i < facts.size(); ++i) {
        ItemFacts& f = facts[i];
        f.id = QUuid::createUuid();
        f.title = QStringLiteral("%1 %2").arg(stems[qsizetype(i % 6)]).arg(i % 4000).trimmed();
        f.expiryKey = double(i % 3) * 86'400'000.0;
        f.purchaseKey = i % 5 ? 0.0 : -std::numeric_limits<double>::infinity();
        f.totalCost = i % 7 ? double(i % 1500) : std::nan("");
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
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);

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
    EXPECT_EQ(moved.count(), 1); // the retitled row
    EXPECT_EQ(inserted.count(), 1); // the new one
    EXPECT_EQ(removed.count(), 1); // the given one
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(window().counts().retired, 0);
}

// Saves of a few items move, insert, remove and redraw their rows alone, never resetting the
// list, with or without a search typed: the rows are those the whole list filtered afresh gives,
// and a row that only changes place keeps its index (a moved row, not a new one).
TEST_F(ModelsFixture, SavesOfAFewItemsChangeTheirRowsAloneAsAFreshFilterWould)
{
    QList<WarrantyItem*> items;
    for (const char* title : { "Bouilloire", "Cafetière", "Four", "Grille-pain", "Hotte", "Lave-linge" })
        items.append(valid(QString::fromUtf8(title)));
    save();
    auto& model = window().itemList();
    const auto titled = [&](const char* title) {
        return *std::find_if(items.begin(), items.end(), [&](WarrantyItem* i) { return i->title() == title; });
    };
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    struct Step {
        const char* name;
        QString search;
        std::function<void()> change;
        const char* followed; // a row that must keep its index across the change, or null
        int moves;
    };
    const QList<Step> steps {
        { "a row moved down", "", [&] { titled("Cafetière")->setTitle("Yaourtière"); }, "Yaourtière", 1 },
        { "a row moved up", "", [&] { titled("Lave-linge")->setTitle("Aspirateur"); }, "Aspirateur", 1 },
        { "a row kept in place", "", [&] { titled("Four")->setSerialNumber("F-1"); }, "Four", 0 },
        { "a row renamed in place", "", [&] { titled("Four")->setTitle("Four S1"); }, "Four S1", 0 },
        { "two rows renamed in place, side by side", "",
            [&] {
                titled("Four S1")->setTitle("Four S2");
                titled("Grille-pain")->setTitle("Grille-pain S2");
            },
            "Grille-pain S2", 0 },
        { "two neighbours renamed past each other", "",
            [&] {
                titled("Four S2")->setTitle("Grille-pain S3");
                titled("Grille-pain S2")->setTitle("Four S3");
            },
            "Four S3", 1 },
        { "two rows swapped", "",
            [&] {
                titled("Hotte")->setTitle("Bac");
                titled("Bouilloire")->setTitle("Robot");
            },
            "Bac", 2 },
        { "a new row and a moved one", "",
            [&] {
                items.append(valid("Centrale vapeur"));
                titled("Robot")->setTitle("Armoire");
            },
            "Armoire", 1 },
        { "a new row before a redrawn one", "",
            [&] {
                items.append(valid("Abricotier"));
                titled("Armoire")->setSerialNumber("A-1");
            },
            "Armoire", 0 },
        { "searching, a row moved within the matches", "e", [&] { titled("Grille-pain S3")->setTitle("Zester"); },
            "Zester", 1 },
        { "searching, a row leaves the matches", "e", [&] { titled("Aspirateur")->setTitle("Robot"); }, nullptr, 0 },
        { "searching, a row enters the matches", "e", [&] { titled("Four S3")->setTitle("Étuve"); }, nullptr, 0 },
        { "an item deleted", "", [&] { context()->remove(titled("Bac")); }, nullptr, 0 },
        { "a row renamed in place beside one deleted", "",
            [&] {
                context()->remove(titled("Robot"));
                titled("Étuve")->setTitle("Étuve S1");
            },
            "Étuve S1", 0 },
    };
    for (const Step& step : steps) {
        window().state().setSearchText(step.search);
        std::optional<QPersistentModelIndex> followed;
        step.change();
        if (step.followed)
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.idAt(row) == titled(step.followed)->id())
                    followed = QPersistentModelIndex(model.index(row));
        resets.clear();
        moved.clear();
        save();
        EXPECT_EQ(titles(), freshlyFiltered()) << step.name;
        EXPECT_EQ(resets.count(), 0) << step.name;
        EXPECT_EQ(moved.count(), step.moves) << step.name;
        if (followed)
            EXPECT_EQ(model.data(*followed).toString(), QString::fromUtf8(step.followed)) << step.name;
    }
}

// Every destination's list is taken in order from the whole park kept sorted: through saves that
// move, retire, add and delete items between the switches, and through a change of order, each list
// is the one the whole park filtered and sorted afresh gives.
TEST_F(ModelsFixture, DestinationListsStayInOrderThroughSavesBetweenSwitches)
{
    auto* washer = valid("Lave-linge");
    auto* oven = expiring("Four");
    valid("Aspirateur");
    expired("Bouilloire");
    auto* tv = expiring("Téléviseur");
    save();
    using K = SidebarDestination::Kind;
    struct Step {
        const char* name;
        SidebarDestination destination;
        std::function<void()> change;
    };
    const QList<Step> steps {
        { "expiring, as opened", K::expiring, {} },
        { "all, a title moved", K::all, [&] { washer->setTitle("Congélateur"); } },
        { "expiring, a title moved there", K::expiring, [&] { oven->setTitle("Xylophone"); } },
        { "expired, an item now expired", K::expired, [&] { tv->setPurchaseDate(paris(2019, 1, 1)); } },
        { "retired, an item retired", K::retired, [&] { washer->setLifecycle(LifecycleStatus::sold); } },
        { "all, a new item", K::all, [&] { valid("Abat-jour"); } },
        { "expiring, an item deleted", K::expiring, [&] { context()->remove(oven); } },
        { "all, by value", K::all, [&] { window().state().setSort(ItemSort::value); } },
        { "expired, by value, a title moved", K::expired, [&] { tv->setTitle("Aaa"); } },
    };
    for (const Step& step : steps) {
        window().state().setDestination(step.destination);
        if (step.change) {
            step.change();
            save();
        }
        EXPECT_EQ(titles(), freshlyFiltered()) << step.name;
        window().state().setDestination(K::renewal); // away and back: the list is made again
        window().state().setDestination(step.destination);
        EXPECT_EQ(titles(), freshlyFiltered()) << step.name;
    }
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
