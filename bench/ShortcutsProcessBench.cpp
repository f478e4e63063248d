// vestaloom-shortcuts as a whole process over a household of 100,000 items: start, open, load, answer, exit.
#include "support/BenchStoreGenerator.h"

#include "store/VestaloomDataStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace
{

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Vestaloom/vestaloom-shortcuts"));
}

QString storeFile()
{
    BenchStoreGenerator::Options options;
    options.items = 100000;
    const QString base = BenchStoreGenerator::cachedStore(QStringLiteral("shortcuts-100000"), options);
    return VestaloomDataStore::storeURL(base, false);
}

// Wall-clock time of one run of the program, from its start to its exit.
void RunCommand(benchmark::State& state, const QStringList& arguments)
{
    const QString store = storeFile();
    for (auto _ : state) {
        QProcess process;
        process.start(program(), QStringList { QStringLiteral("--store"), store } + arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

} // namespace

BENCHMARK_CAPTURE(RunCommand, warranty_summary, QStringList { QStringLiteral("warranty-summary") })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
// A term no item has, so every title, brand and serial number is read.
BENCHMARK_CAPTURE(RunCommand, find_nothing,
    QStringList { QStringLiteral("find-warranty"), QStringLiteral("--search-term"), QStringLiteral("introuvable") })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(RunCommand, find_serial,
    QStringList { QStringLiteral("find-warranty"), QStringLiteral("--search-term"), QStringLiteral("0099999") })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(RunCommand, list_devices, QStringList { QStringLiteral("list-devices") })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
