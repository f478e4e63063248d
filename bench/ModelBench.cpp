// The model layer at household scale: load everything, save one change, every item's status.
#include "support/BenchStoreGenerator.h"

#include "analytics/ItemFacts.h"
#include "model/DeviceWarranty.h"
#include "model/ItemTag.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace
{

QString storeFor(int items)
{
    BenchStoreGenerator::Options options;
    options.items = items;
    return BenchStoreGenerator::cachedStore(QStringLiteral("model-%1").arg(items), options);
}

void LoadAllItems(benchmark::State& state)
{
    const QString base = storeFor(int(state.range(0)));
    for (auto _ : state) {
        auto container = VestaloomDataStore::makeContainer(false, base);
        const auto items = container->mainContext()->fetch<WarrantyItem>();
        qint64 links = 0;
        for (WarrantyItem* item : items)
            links += item->warranties().size() + item->tags().size() + (item->brandEntity() ? 1 : 0);
        benchmark::DoNotOptimize(links);
        state.counters["items"] = double(items.size());
        // Freeing the objects is not part of loading them.
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}

// Resident memory of this process, in kilobytes.
qint64 residentKilobytes()
{
    qint64 pages = 0;
    qint64 resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4;
}

qint64 minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The child's side of the fresh-process benchmarks: loads as LoadAllItems does, then prints the
// milliseconds, page faults and memory added of the load, or of the first facts rebuild that
// follows it when `facts`, and the item count.
int loadInThisProcess(const QString& base, bool facts)
{
    qint64 residentBefore = residentKilobytes();
    qint64 faultsBefore = minorFaults();
    auto start = std::chrono::steady_clock::now();
    auto container = VestaloomDataStore::makeContainer(false, base);
    const auto items = container->mainContext()->fetch<WarrantyItem>();
    qint64 links = 0;
    for (WarrantyItem* item : items)
        links += item->warranties().size() + item->tags().size() + (item->brandEntity() ? 1 : 0);
    if (facts) {
        residentBefore = residentKilobytes();
        faultsBefore = minorFaults();
        start = std::chrono::steady_clock::now();
        ItemFactsIndex index(container->mainContext(), Calendar(QTimeZone("Europe/Paris")));
        index.rebuild();
        benchmark::DoNotOptimize(index.find(items.front()->id()));
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%f %lld %lld %lld %lld\n", ms, minorFaults() - faultsBefore, residentKilobytes() - residentBefore,
        qint64(items.size()), links);
    std::fflush(stdout);
    std::_Exit(0); // what a launch pays does not include freeing the objects
}

// What a launch pays: a child process started for the measurement opens the store and loads every
// item, on a heap that has never held them. Second argument 0: the child may not use large pages
// (as on a system that gives none), to see what they save. Third argument: the cores the child
// may run on (0: all), as taskset would pin it; the load's threads follow them. `facts`: the
// figures are those of the first facts rebuild after the load, the launch's next step, which
// makes every item's facts in fresh memory.
void freshProcess(benchmark::State& state, bool facts)
{
    const QString base = storeFor(int(state.range(0)));
    const qint64 storeBytes = QFileInfo(VestaloomDataStore::storeURL(base, false)).size();
    cpu_set_t all;
    sched_getaffinity(0, sizeof(all), &all);
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < state.range(2); ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &pinned);
            ++taken;
        }
    for (auto _ : state) {
        QProcess child;
        const auto start = std::chrono::steady_clock::now();
        // Both inherited by the child.
        prctl(PR_SET_THP_DISABLE, state.range(1) == 0 ? 1 : 0, 0, 0, 0);
        if (state.range(2) > 0)
            sched_setaffinity(0, sizeof(pinned), &pinned);
        QStringList arguments { QStringLiteral("--load-in-this-process"), base };
        if (facts)
            arguments << QStringLiteral("facts");
        child.start(QCoreApplication::applicationFilePath(), arguments);
        const bool started = child.waitForStarted(-1);
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
        sched_setaffinity(0, sizeof(all), &all);
        if (started)
            child.waitForFinished(-1);
        const double processSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 5) {
            state.SkipWithError("the child process gave no figures");
            return;
        }
        const double items = figures[3].toDouble();
        state.SetIterationTime(figures[0].toDouble() / 1000);
        state.counters["process_s"] = processSeconds;
        state.counters["faults"] = figures[1].toDouble();
        state.counters["KB_per_item"] = figures[2].toDouble() / items;
        state.counters["x_store"] = figures[2].toDouble() * 1024 / double(storeBytes);
    }
}

void LoadAllItemsFreshProcess(benchmark::State& state)
{
    freshProcess(state, false);
}

void FactsFirstRebuildFreshProcess(benchmark::State& state)
{
    freshProcess(state, true);
}

void SaveOneChangedItem(benchmark::State& state)
{
    const QString base = storeFor(int(state.range(0)));
    auto container = VestaloomDataStore::makeContainer(false, base);
    ModelContext* context = container->mainContext();
    const auto items = context->fetch<WarrantyItem>();
    int n = 0;
    for (auto _ : state) {
        items[n % items.size()]->setTitle(QStringLiteral("Renommé %1").arg(n));
        context->save();
        ++n;
    }
}

void AllStatuses(benchmark::State& state)
{
    const QString base = storeFor(int(state.range(0)));
    auto container = VestaloomDataStore::makeContainer(false, base);
    const auto items = container->mainContext()->fetch<WarrantyItem>();
    const Calendar calendar(QTimeZone("Europe/Paris"));
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0), QTimeZone("Europe/Paris"));
    for (auto _ : state) {
        int valid = 0;
        for (WarrantyItem* item : items) {
            benchmark::DoNotOptimize(item->effectiveExpirationDate(calendar));
            valid += item->status(now, calendar) == WarrantyStatus::valid ? 1 : 0;
        }
        benchmark::DoNotOptimize(valid);
    }
}

// What the window pays on becoming active: nothing committed elsewhere, or one item renamed by
// another process (a second container on the file).
void RefreshFromStore(benchmark::State& state)
{
    const bool changedElsewhere = state.range(1) != 0;
    const QString base = storeFor(int(state.range(0)));
    auto window = VestaloomDataStore::makeContainer(false, base);
    auto otherProcess = VestaloomDataStore::makeContainer(false, base);
    ModelContext* context = window->mainContext();
    benchmark::DoNotOptimize(context->fetch<WarrantyItem>().size());
    const auto theirs = otherProcess->mainContext()->fetch<WarrantyItem>();
    int n = 0;
    for (auto _ : state) {
        if (changedElsewhere) {
            state.PauseTiming();
            theirs[n % theirs.size()]->setTitle(QStringLiteral("Renommé ailleurs %1").arg(n));
            otherProcess->mainContext()->save();
            ++n;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(window->refreshFromStore());
    }
}

// Inserting a whole household at once (an import, a restore): objects made and saved.
void InsertAndSaveItems(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto container = VestaloomDataStore::makeContainer(false, dir.path());
        BenchStoreGenerator::Options options;
        options.items = int(state.range(0));
        state.ResumeTiming();
        BenchStoreGenerator::populate(*container->mainContext(), options);
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(InsertAndSaveItems)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadAllItems)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadAllItemsFreshProcess)
    ->ArgNames({ "items", "largePages", "cores" })
    ->Args({ 10000, 1, 0 })
    ->Args({ 100000, 0, 0 })
    ->Args({ 100000, 1, 0 })
    ->Args({ 100000, 0, 2 })
    ->Args({ 100000, 1, 2 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(FactsFirstRebuildFreshProcess)
    ->ArgNames({ "items", "largePages", "cores" })
    ->Args({ 100000, 0, 2 })
    ->Args({ 100000, 1, 2 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(SaveOneChangedItem)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshFromStore)
    ->Args({ 100000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 100000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(AllStatuses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--load-in-this-process") == 0) {
        QCoreApplication app(argc, argv);
        return loadInThisProcess(QString::fromLocal8Bit(argv[2]), argc == 4 && std::strcmp(argv[3], "facts") == 0);
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
