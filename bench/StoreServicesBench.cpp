// The store services at household scale: the launch-time reference-data pass and the item list in title order.
#include "support/BenchStoreGenerator.h"

#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/ReferenceDataMigrator.h"
#include "store/VestaloomDataStore.h"
#include "store/WarrantyCatalogRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace
{

const Calendar& paris()
{
    static const Calendar calendar(QTimeZone("Europe/Paris"));
    return calendar;
}

// Copies the store folder of one base directory into another (the database and its journals).
void copyStore(const QString& fromBase, const QString& toBase)
{
    const QDir from(QFileInfo(VestaloomDataStore::storeURL(fromBase, false)).absolutePath());
    const QDir to(QFileInfo(VestaloomDataStore::storeURL(toBase, false)).absolutePath());
    QDir().mkpath(to.absolutePath());
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::remove(to.filePath(name));
        QFile::copy(from.filePath(name), to.filePath(name));
    }
}

// A store as older releases left it: brands, sellers and categories as free texts only.
QString freeTextStore(int items)
{
    BenchStoreGenerator::Options options;
    options.items = items;
    options.linkReferences = false;
    return BenchStoreGenerator::cachedStore(QStringLiteral("storeservices-free-%1").arg(items), options);
}

// The same store after one launch-time pass, made once and reused.
QString migratedStore(int items)
{
    const QString base = QDir(QDir::temp().filePath(QStringLiteral("vestaloom-bench")))
                             .filePath(QStringLiteral("storeservices-migrated-%1").arg(items));
    if (!QFileInfo::exists(VestaloomDataStore::storeURL(base, false))) {
        copyStore(freeTextStore(items), base);
        auto container = VestaloomDataStore::makeContainer(false, base);
        ReferenceDataMigrator::migrate(*container->mainContext(), paris(), true);
    }
    return base;
}

// One pass per iteration on a fresh copy of the store, opened anew: the timing covers what a
// launch pays, loading the records included; copying and opening are not timed.
void runPassOnCopies(benchmark::State& state, const QString& source)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir scratch;
        copyStore(source, scratch.path());
        auto container = VestaloomDataStore::makeContainer(false, scratch.path());
        state.ResumeTiming();

        ReferenceDataMigrator::migrate(*container->mainContext(), paris(), true);

        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = double(state.range(0));
}

void LaunchPassFirstRun(benchmark::State& state)
{
    runPassOnCopies(state, freeTextStore(int(state.range(0))));
}

void LaunchPassSecondRun(benchmark::State& state)
{
    runPassOnCopies(state, migratedStore(int(state.range(0))));
}

// The second run alone, on a context that has the records in memory already.
void LaunchPassSecondRunLoaded(benchmark::State& state)
{
    QTemporaryDir scratch;
    copyStore(migratedStore(int(state.range(0))), scratch.path());
    auto container = VestaloomDataStore::makeContainer(false, scratch.path());
    ModelContext* context = container->mainContext();
    benchmark::DoNotOptimize(context->fetch<WarrantyItem>().size());
    for (auto _ : state)
        ReferenceDataMigrator::migrate(*context, paris(), true);
}

void FetchItemsInTitleOrder(benchmark::State& state)
{
    const QString base = migratedStore(int(state.range(0)));
    auto container = VestaloomDataStore::makeContainer(false, base);
    SwiftDataWarrantyCatalogRepository repository(*container->mainContext());
    benchmark::DoNotOptimize(repository.fetchItems().size());
    for (auto _ : state) {
        const QList<WarrantyItem*> items = repository.fetchItems();
        benchmark::DoNotOptimize(items.constData());
    }
}

} // namespace

BENCHMARK(LaunchPassFirstRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaunchPassSecondRun)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LaunchPassSecondRunLoaded)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FetchItemsInTitleOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The pass's own log lines would interleave with the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("ReferenceDataMigration.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
