// The real `vestaloom` program at 10,000 and 100,000 items, as the user meets it: from its start to
// the item list drawn with its rows, and to the end of the window thread's last busy slice.
//
// Each run starts the built program (offscreen) in a home of its own that holds the generated
// store, with the tour done, after one launch has already gone through its launch pass (the store
// as a user has it). The program writes its moments when VESTALOOM_LAUNCH_TRACE is set (see
// mainwindow/LaunchTasksTrace.h); the figures run from just before the start, on the monotonic
// clock both processes share. Medians of five runs.
#include "backup/BackupDestinationStore.h"
#include "defaults/UserDefaults.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchStoreGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace
{

// The built program, or the one VESTALOOM_BENCH_PROGRAM names (an earlier build, to compare).
QString program()
{
    if (const QString chosen = qEnvironmentVariable("VESTALOOM_BENCH_PROGRAM"); !chosen.isEmpty())
        return chosen;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../Vestaloom/vestaloom"));
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A home with its own data, settings, cache and runtime folders: the store copied in, the tour done.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    std::optional<QString> backups; // the backup folder, emptied before each run, when backups are on

    explicit Home(int items, bool withBackups = false)
    {
        BenchStoreGenerator::Options options;
        options.items = items;
        const QString base = BenchStoreGenerator::cachedStore(QStringLiteral("mainwindow-%1").arg(items), options);
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString appData = QDir(data).filePath(QStringLiteral("Vestaloom/Vestaloom"));
        const QString from = VestaloomDataStore::storeURL(base, false);
        const QString to = VestaloomDataStore::storeURL(appData, false);
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(from, to);
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VESTALOOM_LAUNCH_TRACE"), QStringLiteral("1"));
        // The settings file the program reads (its own names under this home's configuration
        // folder); the backup folder as it resolves there.
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        {
            UserDefaults defaults(QDir(environment.value(QStringLiteral("XDG_CONFIG_HOME")))
                                      .filePath(QStringLiteral("Vestaloom/Vestaloom.defaults")));
            defaults.set(QStringLiteral("tourCompleted"), true);
            if (withBackups) {
                // The application's folder, where no backup is yet: the launch makes one each run.
                defaults.set(BackupDestinationStore::kindKey, rawValue(BackupDestinationStore::Kind::appPrivate));
                backups = BackupDestinationStore(defaults).resolvedDirectory();
            }
        }
        qunsetenv("XDG_DATA_HOME");
    }
};

struct Run {
    qint64 started = 0;
    std::optional<qint64> painted;
    std::optional<qint64> launchPass;
    qint64 lastBusyEnd = 0;
    bool settled = false;
    bool backupDone = false;
    double peakMB = 0; // resident memory at its highest (VmHWM)
    double backupPeakMB = 0; // the same when the backup ended, before the work that waits for it
    double restMB = 0; // resident memory once settled (VmRSS)
};

// A memory figure of /proc/<pid>/status, in megabytes.
double statusMB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts the program and reads its moments until it has settled, then ends it.
std::optional<Run> launch(Home& home)
{
    if (home.backups)
        QDir(*home.backups).removeRecursively();
    QProcess process;
    process.setProcessEnvironment(home.environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    Run run;
    run.started = nowNs();
    process.start(program(), {});
    if (!process.waitForStarted(10'000))
        return std::nullopt;
    QByteArray pending;
    const qint64 deadline = run.started + 120'000'000'000LL;
    const auto done = [&] { return run.settled && (run.backupDone || !home.backups); };
    while (!done() && nowNs() < deadline && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        pending += process.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() < 3 || words[0] != "vestaloom-launch-trace")
                continue;
            if (words[1] == "painted")
                run.painted = words[2].toLongLong();
            else if (words[1] == "launch-pass")
                run.launchPass = words[2].toLongLong();
            else if (words[1] == "busy" && words.size() == 4)
                run.lastBusyEnd = words[3].toLongLong();
            else if (words[1] == "settled")
                run.settled = run.launchPass.has_value();
            else if (words[1] == "backup-done") {
                run.backupDone = true;
                if (words.size() == 4)
                    run.backupPeakMB = words[3].toDouble() / 1024.0;
            }
        }
    }
    run.peakMB = statusMB(process.processId(), "VmHWM");
    run.restMB = statusMB(process.processId(), "VmRSS");
    process.kill();
    process.waitForFinished(10'000);
    if (!done() || !run.painted)
        return std::nullopt;
    return run;
}

// One home per size (and with or without backups), already through one launch.
Home& home(int items, bool withBackups = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Home>> homes;
    auto& slot = homes[{ items, withBackups }];
    if (!slot) {
        slot = std::make_unique<Home>(items, withBackups);
        launch(*slot);
    }
    return *slot;
}

enum class Figure { painted, threadFree, backupDone };

void measure(benchmark::State& state, Figure figure)
{
    Home& h = home(int(state.range(0)), figure == Figure::backupDone);
    for (auto _ : state) {
        const std::optional<Run> run = launch(h);
        if (!run) {
            state.SkipWithError("the program did not paint its list and settle");
            return;
        }
        const qint64 reached = figure == Figure::painted ? *run->painted : std::max(run->lastBusyEnd, *run->painted);
        state.SetIterationTime(double(reached - run->started) / 1e9);
        state.counters["peak_MB"] = run->peakMB;
        state.counters["settled_MB"] = run->restMB;
        if (figure == Figure::backupDone)
            state.counters["backup_peak_MB"] = run->backupPeakMB;
    }
}

// Medians of a few launches, each one run.
void launches(benchmark::internal::Benchmark* b, int runs)
{
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(runs)->ReportAggregatesOnly(true);
}

void BM_RealProgramListPainted(benchmark::State& state)
{
    measure(state, Figure::painted);
}
BENCHMARK(BM_RealProgramListPainted)->Arg(10'000)->Arg(100'000)->Apply([](auto* b) { launches(b, 5); });

// The end of the last slice in which the window's thread answered nothing for over a frame.
void BM_RealProgramWindowThreadFree(benchmark::State& state)
{
    measure(state, Figure::threadFree);
}
BENCHMARK(BM_RealProgramWindowThreadFree)->Arg(10'000)->Arg(100'000)->Apply([](auto* b) { launches(b, 5); });

// A launch that makes its daily backup (none is in the folder): the resident memory at its peak
// and once the backup is done and the program settled, beside the runs above without one, and
// its peak when the backup ended (the launch's passes that wait for the backup come after it).
void BM_RealProgramLaunchBackup(benchmark::State& state)
{
    measure(state, Figure::backupDone);
}
BENCHMARK(BM_RealProgramLaunchBackup)->Arg(100'000)->Apply([](auto* b) { launches(b, 3); });

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vestaloom"));
    QCoreApplication::setApplicationName(QStringLiteral("Vestaloom"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
