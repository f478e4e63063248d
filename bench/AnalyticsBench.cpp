// The analyses at household scale: global search, dashboard insights, snapshot, forecasts, sorting.
#include "support/BenchStoreGenerator.h"

#include "analytics/CalendarMemo.h"
#include "analytics/DashboardInsights.h"
#include "analytics/GlobalSearchService.h"
#include "analytics/ItemFacts.h"
#include "analytics/LifecycleAdvice.h"
#include "analytics/SearchTextCache.h"
#include "analytics/WarrantyDashboardService.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/StandardTextOrder.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace
{

// These three are initialised in the order written, and the calendar and the instant both use the
// zone, so it must stay first.
const QTimeZone kParis("Europe/Paris");
const Calendar kCalendar(kParis);
// A fixed instant instead of the system clock, so expiries and forecasts give the same work
// whatever the day of the run.
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0), kParis);

const QString kShortQuery = QStringLiteral("lave");
const QString kLongQuery = QStringLiteral("extension de garantie premium cinq ans");

// About 2 KB of what text recognition reads off a French till receipt, different for each item.
QString receiptText(int index, QRandomGenerator& rng)
{
    static const char* const kLines[] = {
        "FACTURE N° %1 du %2/%3/20%4",
        "Magasin : rayon électroménager et multimédia",
        "Qté 1 x Article réf. %1",
        "Prix unitaire TTC %2,%3 €",
        "Remise fidélité -%4,00 €",
        "TVA 20 %% incluse : %2,%3 €",
        "Paiement carte bancaire sans contact",
        "Conservez ce ticket : il vous sera demandé pour tout échange.",
        "Service après-vente : appelez le 09 %1 %2 %3",
        "Merci de votre visite et à bientôt !",
        "Livraison et installation offertes dès 299 €",
        "Reprise de l’ancien appareil : gratuite",
        "Numéro de série relevé en caisse : %1-%2",
        "Garantie légale de conformité : 2 ans",
        "Mode de règlement : CB **** %4%3",
        "Caissière : Hélène — caisse %4",
    };
    QString text;
    // Lines are added until the text has at least 2048 UTF-16 units, then the cut below may split
    // the last one, so every receipt has exactly the same length.
    while (text.size() < 2048) {
        // The bound is exclusive and gives 0 to 15; it must follow the length of the table, which
        // has 16 lines.
        const QString line = QString::fromUtf8(kLines[rng.bounded(16)]);
        // Each marker takes one number for all its places in the line. The numbers are drawn even
        // for a line without markers, so the generator is called the same way on each pass.
        text += QString(line)
                    .replace(QStringLiteral("%%"), QStringLiteral("%"))
                    .replace(QStringLiteral("%1"), QString::number(index))
                    .replace(QStringLiteral("%2"), QString::number(rng.bounded(100, 999)))
                    .replace(QStringLiteral("%3"), QString::number(rng.bounded(10, 99)))
                    .replace(QStringLiteral("%4"), QString::number(rng.bounded(10, 30)));
        text += QLatin1Char('\n');
    }
    text.truncate(2048);
    return text;
}

// One loaded store per size, kept for the whole run. The stores are this benchmark's own: the
// analyses only read them, and another benchmark's saves must not change what is measured.
struct Park {
    // Declared first and so destroyed last: the lists point to records fetched from its main
    // context, and the facts index is built on that context.
    std::unique_ptr<ModelContainer> container;
    QList<WarrantyItem*> items;
    QList<Manufacturer*> manufacturers;
    QList<Brand*> brands;
    QList<Vendor*> vendors;
    QList<Buyer*> buyers;
    QList<ItemTag*> tags;
    QList<SharedWarrantyExtension*> contracts;
    // Declared last, so that it goes before the container whose context it was given.
    std::unique_ptr<ItemFactsIndex> facts; // made by the first benchmark of kept facts
};

// Emptied by main before the model's static descriptors go away at exit.
std::map<std::pair<int, bool>, std::unique_ptr<Park>>& parks()
{
    // Keyed by item count and receipt flag: 10000 items with receipts and 10000 without are two
    // separate parks.
    static std::map<std::pair<int, bool>, std::unique_ptr<Park>> loaded;
    return loaded;
}

Park& park(int items, bool withReceiptText)
{
    // Indexing the map makes an empty slot on the first request, which is filled below. The park
    // itself lives on the heap, so references to it stay valid when other parks are added.
    auto& slot = parks()[{ items, withReceiptText }];
    if (slot)
        return *slot;
    BenchStoreGenerator::Options options;
    options.items = items;
    // The name carries the size alone: both variants of a size start from the same generated
    // store, and receipt texts are added once the records are loaded.
    const QString base = BenchStoreGenerator::cachedStore(QStringLiteral("analytics-%1").arg(items), options);
    slot = std::make_unique<Park>();
    slot->container = VestaloomDataStore::makeContainer(false, base);
    ModelContext* context = slot->container->mainContext();
    slot->items = context->fetch<WarrantyItem>();
    slot->manufacturers = context->fetch<Manufacturer>();
    slot->brands = context->fetch<Brand>();
    slot->vendors = context->fetch<Vendor>();
    slot->buyers = context->fetch<Buyer>();
    slot->tags = context->fetch<ItemTag>();
    slot->contracts = context->fetch<SharedWarrantyExtension>();
    if (withReceiptText) {
        // A fixed seed, restarted for each park, so the texts are the same from run to run as long
        // as the items are fetched in the same order.
        QRandomGenerator rng(7);
        for (qsizetype i = 0; i < slot->items.size(); ++i)
            slot->items[i]->setReceiptOCRText(receiptText(int(i), rng));
    }
    return *slot;
}

GlobalSearchResults searchIn(const Park& p, const QString& query)
{
    return GlobalSearchService::search(
        query, p.items, p.manufacturers, p.brands, p.vendors, p.buyers, p.tags, p.contracts);
}

// Args: items, receipt text (0/1), long query (0/1).
void GlobalSearch(benchmark::State& state)
{
    // Loading the park happens before the state loop and is therefore not timed.
    const Park& p = park(int(state.range(0)), state.range(1) != 0);
    const QString& query = state.range(2) ? kLongQuery : kShortQuery;
    searchIn(p, query); // folds every text once, as the first keystroke would
    // The count is the same for each run; reporting it shows that the query really finds something
    // and keeps the search's result in use.
    qint64 matches = 0;
    for (auto _ : state)
        matches = searchIn(p, query).totalCount();
    state.counters["matches"] = double(matches);
}

// One keystroke per run through a script of queries, every text folded beforehand; `worst_ms` is
// the slowest keystroke. Script 0: queries typed and erased one key at a time; 1: queries that
// do not contain one another, one after the other (a new query each time). Fourth argument 1: a
// value of some item is written before each keystroke (its own value again), so that every
// record's texts are read again.
void GlobalSearchKeystrokes(benchmark::State& state)
{
    const Park& p = park(int(state.range(0)), state.range(1) != 0);
    QStringList script;
    if (state.range(2) == 0) {
        // "lave-linge" has 10 letters, so it gives 10 prefixes while typed and 9 while erased;
        // "garantie premium" gives 16 and 15. The script is 50 queries long.
        for (const QString& word : { QStringLiteral("lave-linge"), QStringLiteral("garantie premium") }) {
            for (qsizetype n = 1; n <= word.size(); ++n)
                script.append(word.left(n));
            for (qsizetype n = word.size() - 1; n >= 1; --n)
                script.append(word.left(n));
        }
    } else {
        script = { kShortQuery, QStringLiteral("four"), kLongQuery, QStringLiteral("bosch"), QStringLiteral("zz") };
    }
    // An untimed pass over the whole script, so the loop starts with the texts already folded.
    for (const QString& query : script)
        searchIn(p, query);
    qsizetype next = 0;
    qint64 worst = 0;
    const bool written = state.range(3) != 0;
    for (auto _ : state) {
        if (written) {
            // `next` is a place in the script, not a running count, so only as many items as the
            // script has queries are ever written, starting from the first.
            WarrantyItem* item = p.items[next % p.items.size()];
            item->setNotes(item->notes());
        }
        // Started after the write, so `worst_ms` covers the search alone, while the benchmark's
        // own time includes the write as well.
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(searchIn(p, script[next]));
        worst = std::max(worst, timer.nsecsElapsed());
        // Starts the script again at its end; the mean is thus taken over all its queries once the
        // loop has gone round.
        next = (next + 1) % script.size();
    }
    // Nanoseconds to milliseconds: 12,500,000 ns is reported as 12.5.
    state.counters["worst_ms"] = double(worst) / 1e6;
}

// The first search over a park: every text folded, or (third argument 1) the texts folded ahead
// by the worker a load starts, as the window does.
void GlobalSearchFirst(benchmark::State& state)
{
    const Park& p = park(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each run, outside the timing; otherwise only the first run would be a
        // first search.
        SearchTextCache::forCurrentThread().clear();
        if (state.range(2) != 0) {
            GlobalSearchService::foldAhead(p.items);
            // Waits inside the pause, so the worker's folding is neither charged to the search nor
            // still running beside it.
            SearchTextCache::waitForFoldsAhead();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(searchIn(p, kShortQuery));
    }
}

// Times one analysis over the plain park of the first argument. `compute` must pass its result to
// DoNotOptimize itself, as nothing is returned here.
template <class Compute> void dashboard(benchmark::State& state, Compute compute)
{
    const Park& p = park(int(state.range(0)), false);
    const bool first = state.range(1) != 0;
    // One untimed run first, so that whatever the records and the calendar answers load on first
    // use is not counted in the loop.
    compute(p);
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            // Undoes the run above for the calendar answers only; the records stay loaded, so the
            // "first" variant measures the calendar work and not the reading of the store.
            CalendarMemo::clearAll();
            state.ResumeTiming();
        }
        compute(p);
    }
}

void Vulnerabilities(benchmark::State& state)
{
    dashboard(state,
        [](const Park& p) { benchmark::DoNotOptimize(DashboardInsights::vulnerabilities(p.items, kNow, kCalendar)); });
}

void Timeline(benchmark::State& state)
{
    // Unlike the other analyses run through dashboard(), this one also takes the shared contracts.
    dashboard(state, [](const Park& p) {
        benchmark::DoNotOptimize(DashboardInsights::timeline(p.items, p.contracts, 12, kNow, kCalendar));
    });
}

void Budget(benchmark::State& state)
{
    dashboard(
        state, [](const Park& p) { benchmark::DoNotOptimize(DashboardInsights::budget(p.items, kNow, kCalendar)); });
}

void Snapshot(benchmark::State& state)
{
    dashboard(state,
        [](const Park& p) { benchmark::DoNotOptimize(WarrantyDashboardService::snapshot(p.items, kNow, kCalendar)); });
}

void UpcomingReplacements(benchmark::State& state)
{
    dashboard(state, [](const Park& p) {
        benchmark::DoNotOptimize(LifecycleAdvice::upcomingReplacements(p.items, 12, kNow, kCalendar));
    });
}

void ReplacementBudget(benchmark::State& state)
{
    dashboard(state, [](const Park& p) {
        benchmark::DoNotOptimize(LifecycleAdvice::replacementBudget(p.items, 5, kNow, kCalendar));
    });
}

void SortByExpiry(benchmark::State& state)
{
    dashboard(state, [](const Park& p) {
        // The sort works in place, so it gets a copy: sorting the park's own list would hand later
        // runs, and later benchmarks, an ordered input. QList shares its data until the first
        // write, so the real copying falls within the timed run.
        QList<WarrantyItem*> items = p.items;
        WarrantyItemOrdering::sort(items, WarrantyItemOrdering::ItemOrder::expiration, kCalendar);
        benchmark::DoNotOptimize(items);
    });
}

// Gives the park's one facts index, built on first use and then shared by all the benchmarks of
// kept facts. Whoever changes its instant must put kNow back.
ItemFactsIndex& factsOf(Park& p)
{
    if (!p.facts) {
        p.facts = std::make_unique<ItemFactsIndex>(p.container->mainContext(), kCalendar);
        // The instant is set before the rebuild, so the statuses are those of kNow and not of the
        // day of the run.
        p.facts->setNow(kNow);
        p.facts->rebuild();
    }
    return *p.facts;
}

// Every item's facts read again from the records, as after a change of a reference record.
void FactsRebuild(benchmark::State& state)
{
    // Only the item count is read, which is why this benchmark is registered with a single
    // argument.
    ItemFactsIndex& index = factsOf(park(int(state.range(0)), false));
    for (auto _ : state)
        index.rebuild();
}

// Every item's status at another instant, from the kept facts (a new day).
void FactsStatuses(benchmark::State& state)
{
    ItemFactsIndex& index = factsOf(park(int(state.range(0)), false));
    int n = 0;
    // Odd runs ask for kNow plus 86400 seconds, one day on, and even runs for kNow again, so no
    // run asks for the instant already set.
    for (auto _ : state)
        index.setNow(kNow.addSecs(++n % 2 ? 86400 : 0));
    // The index is shared, and after an odd number of runs it would be left a day ahead for the
    // benchmarks that follow.
    index.setNow(kNow);
}

// The counterpart of dashboard() for kept facts: one untimed run, then the loop. It reads no
// second argument and never clears the calendar answers.
template <class Compute> void fromFacts(benchmark::State& state, Compute compute)
{
    const ItemFactsIndex& index = factsOf(park(int(state.range(0)), false));
    compute(index);
    for (auto _ : state)
        compute(index);
}

void FactsSnapshot(benchmark::State& state)
{
    fromFacts(state, [](const ItemFactsIndex& index) {
        // Same instant and calendar as Snapshot, so the two times can be set side by side; the
        // other benchmarks of kept facts mirror theirs in the same way.
        benchmark::DoNotOptimize(WarrantyDashboardService::snapshotFromFacts(index.all(), kNow, kCalendar));
    });
}

void FactsBudget(benchmark::State& state)
{
    fromFacts(state, [](const ItemFactsIndex& index) {
        benchmark::DoNotOptimize(DashboardInsights::budgetFromFacts(index.all(), kNow, kCalendar));
    });
}

void FactsVulnerabilities(benchmark::State& state)
{
    fromFacts(state, [](const ItemFactsIndex& index) {
        benchmark::DoNotOptimize(DashboardInsights::vulnerabilitiesFromFacts(index.all(), kNow, kCalendar));
    });
}

void FactsUpcomingReplacements(benchmark::State& state)
{
    fromFacts(state, [](const ItemFactsIndex& index) {
        benchmark::DoNotOptimize(LifecycleAdvice::upcomingReplacementsFromFacts(index.all(), 12, kNow, kCalendar));
    });
}

void FactsReplacementBudget(benchmark::State& state)
{
    fromFacts(state, [](const ItemFactsIndex& index) {
        benchmark::DoNotOptimize(LifecycleAdvice::replacementBudgetFromFacts(index.all(), 5, kNow, kCalendar));
    });
}

// Second argument 1: the facts are read again before each run, so that the titles' collation
// keys are made anew (the first sort after a launch or a change of every item).
template <WarrantyItemOrdering::ItemOrder order> void FactsSort(benchmark::State& state)
{
    ItemFactsIndex& index = factsOf(park(int(state.range(0)), false));
    // The list is made anew for each sort, so each one starts from the index's own order. Its
    // filling is part of the timed run. It holds pointers into the index, so it must not be kept
    // across a rebuild.
    const auto sorted = [&] {
        QList<const ItemFacts*> list;
        list.reserve(qsizetype(index.all().size()));
        for (const ItemFacts& f : index.all())
            list.append(&f);
        WarrantyItemOrdering::sort(list, order, index);
        benchmark::DoNotOptimize(list.constData());
    };
    // Runs once untimed, so that without the second argument the loop finds the collation keys
    // already made.
    sorted();
    for (auto _ : state) {
        if (state.range(1) != 0) {
            state.PauseTiming();
            index.rebuild();
            state.ResumeTiming();
        }
        sorted();
    }
}

// The list's first order after a launch: a fresh reading, no title ranked yet, a collator of its own.
template <WarrantyItemOrdering::ItemOrder order> void FactsFirstSort(benchmark::State& state)
{
    ItemFactsIndex& index = factsOf(park(int(state.range(0)), false));
    for (auto _ : state) {
        state.PauseTiming();
        // Comes before the list is filled, as the list points to the facts that this call reads
        // again.
        index.rebuild();
        QList<const ItemFacts*> list;
        list.reserve(qsizetype(index.all().size()));
        for (const ItemFacts& f : index.all())
            list.append(&f);
        // Here the list is filled during the pause, unlike in FactsSort, so only the sort and its
        // collator are timed.
        state.ResumeTiming();
        // The text order is a temporary made inside the timed part, so each run pays for building
        // it and inherits nothing from the one before.
        WarrantyItemOrdering::sort(list, order, StandardTextOrder());
        benchmark::DoNotOptimize(list.constData());
    }
}

// Runs through dashboard() like the sort by expiry, and likewise sorts a copy so that each run
// starts from the same order.
void SortByTitle(benchmark::State& state)
{
    dashboard(state, [](const Park& p) {
        QList<WarrantyItem*> items = p.items;
        WarrantyItemOrdering::sort(items, WarrantyItemOrdering::ItemOrder::title, kCalendar);
        benchmark::DoNotOptimize(items);
    });
}

} // namespace

// Receipts go with the smaller park only: 10000 texts of 2048 two-byte units are about 41 MB, and
// 100000 of them would be about 410 MB.
BENCHMARK(GlobalSearch)
    ->ArgNames({ "items", "receipt", "long" })
    ->Args({ 10000, 1, 0 })
    ->Args({ 10000, 1, 1 })
    ->Args({ 100000, 0, 0 })
    ->Args({ 100000, 0, 1 })
    ->Unit(benchmark::kMillisecond);
// The four arguments are read by position as range(0) to range(3), so their order here must match
// the function.
BENCHMARK(GlobalSearchKeystrokes)
    ->ArgNames({ "items", "receipt", "changed", "written" })
    ->Args({ 10000, 1, 0, 0 })
    ->Args({ 10000, 1, 1, 0 })
    ->Args({ 10000, 1, 0, 1 })
    ->Unit(benchmark::kMillisecond);
// The count is fixed because paused work is not measured: left to itself, the library would choose
// the count from the timed part alone and repeat the costly clearing and folding many more times.
BENCHMARK(GlobalSearchFirst)
    ->ArgNames({ "items", "receipt", "ahead" })
    ->Args({ 10000, 1, 0 })
    ->Args({ 10000, 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Second argument 1: the calendar answers are forgotten before each run (a first computation).
#define DASHBOARD(name)                                                                                                \
    BENCHMARK(name)                                                                                                    \
        ->ArgNames({ "items", "first" })                                                                               \
        ->Args({ 100000, 0 })                                                                                          \
        ->Args({ 100000, 1 })                                                                                          \
        ->Unit(benchmark::kMillisecond)
DASHBOARD(Vulnerabilities);
DASHBOARD(Timeline);
DASHBOARD(Budget);
DASHBOARD(Snapshot);
DASHBOARD(UpcomingReplacements);
DASHBOARD(ReplacementBudget);
DASHBOARD(SortByExpiry);
// Registered without the macro, as it runs only with the calendar answers kept.
BENCHMARK(SortByTitle)->ArgNames({ "items", "first" })->Args({ 100000, 0 })->Unit(benchmark::kMillisecond);

// The same answers from kept item facts.
BENCHMARK(FactsRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsStatuses)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsSnapshot)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsBudget)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsVulnerabilities)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsUpcomingReplacements)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsReplacementBudget)->Arg(100000)->Unit(benchmark::kMillisecond);
// Here "first" means that the facts are rebuilt before each run, not that the calendar answers are
// forgotten.
BENCHMARK(FactsSort<WarrantyItemOrdering::ItemOrder::expiration>)
    ->ArgNames({ "items", "first" })
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FactsSort<WarrantyItemOrdering::ItemOrder::title>)
    ->ArgNames({ "items", "first" })
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FactsFirstSort<WarrantyItemOrdering::ItemOrder::expiration>)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactsFirstSort<WarrantyItemOrdering::ItemOrder::title>)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Fixes the default locale before any park is loaded, so that whatever reads it does not
    // depend on the machine's own settings.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Takes the library's own options out of the arguments, and must come before the run for
    // filters and output options to count.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done while the application object still exists, as it is destroyed only when main returns.
    parks().clear();
    return 0;
}
