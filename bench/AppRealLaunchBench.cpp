// The real `vestaloom` program at 10,000 and 100,000 items, as the user meets it: from its start to
// the item list drawn with its rows, and to the end of the window thread's last busy slice.
//
// Each run starts the built program in a home of its own that holds the generated store, with the
// tour done, after one launch has already gone through its launch pass (the store as a user has
// it: its backups go to the application's folder, where the first launch made today's). It runs
// on an X server of the benchmark's own (WINDOW_DISPLAY=:N chooses its display) with a window
// manager and a session bus, as on a desktop, when Xvfb, openbox and dbus-daemon are installed
// (counter on_x 1), else offscreen without a bus (on_x 0). The program writes its moments when
// VESTALOOM_LAUNCH_TRACE is set (see mainwindow/LaunchTasksTrace.h); the figures run from just
// before the start, on the monotonic clock both processes share. Besides the program's own busy
// slices (a call kept waiting over a frame), the window thread's CPU time is sampled from outside:
// a frame of 16 ms in which it ran for more than half counts as busy, so that a run of short calls
// is seen too. A run ends two seconds after the last busy slice of either kind, once the program
// has settled and its other threads have done what the launch gave them (the process as a whole
// ran under half a core for two seconds): the readings and passes that follow the paint count in
// the resident peak. Medians of five runs.
//
// A second argument of 2 pins the program, and the X server, window manager and bus it talks to,
// to two cores (taskset), as on a small machine where they all share them. A third argument of 0
// refuses the program large pages (PR_SET_THP_DISABLE, kept through exec), to weigh the load's
// fresh-memory advice side by side. Besides the time, the CPU time the whole process and its
// window thread had run when the list was painted (cpu_to_paint_ms, window_cpu_to_paint_ms): on
// a shared machine, what the launch asks of the cores whoever else runs.
#include "backup/BackupDestinationStore.h"
#include "defaults/UserDefaults.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchScreenWatch.h"
#include "support/BenchStoreGenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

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

// An X server with a window manager and a session bus for the whole benchmark, when installed.
struct Desktop {
    QTemporaryDir dir;
    QProcess server;
    QProcess windowManager;
    QProcess bus;
    QString display;
    QString busAddress;

    Desktop()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (xvfb.isEmpty() || openbox.isEmpty() || daemon.isEmpty())
            return;
        // The display asked for, else the first number no other server holds.
        const QString asked = qEnvironmentVariable("WINDOW_DISPLAY");
        int number = asked.startsWith(u':') ? asked.mid(1).toInt() : 140;
        while (asked.isEmpty()
            && (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))
                || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))))
            ++number;
        const QString name = QStringLiteral(":%1").arg(number);
        server.start(xvfb,
            { name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1000x24"),
                QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        for (int i = 0; i < 100 && !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)); ++i)
            QThread::msleep(50);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name);
        windowManager.setProcessEnvironment(environment);
        windowManager.start(openbox, { QStringLiteral("--sm-disable") });
        bus.start(daemon,
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--address=unix:path=") + dir.filePath(QStringLiteral("bus")),
                QStringLiteral("--print-address=1") });
        if (!bus.waitForReadyRead(10'000))
            return;
        busAddress = QString::fromUtf8(bus.readAllStandardOutput()).trimmed();
        QThread::msleep(500); // the window manager takes the screen
        display = name;
    }
    ~Desktop()
    {
        for (QProcess* process : { &bus, &windowManager, &server }) {
            process->terminate();
            if (!process->waitForFinished(5'000))
                process->kill();
        }
    }
    bool running() const { return !display.isEmpty(); }

    // Every thread of the server, the window manager and the bus on the first `cores` cores, or
    // on all of them (0).
    void pin(int cores) const
    {
        for (const QProcess* process : { &server, &windowManager, &bus })
            pinProcess(process->processId(), cores);
    }

    static void pinProcess(qint64 pid, int cores)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int count = cores > 0 ? cores : int(sysconf(_SC_NPROCESSORS_CONF));
        for (int cpu = 0; cpu < count && cpu < CPU_SETSIZE; ++cpu)
            CPU_SET(cpu, &set);
        const QStringList threads
            = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& thread : threads)
            sched_setaffinity(pid_t(thread.toLongLong()), sizeof(set), &set);
    }
};

Desktop& desktop()
{
    static Desktop shared;
    return shared;
}

// A home with its own data, settings, cache and runtime folders: the store copied in, the tour done.
struct Home {
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    QString backups; // the backup folder, in the application's data
    bool backupEachRun; // emptied before each run, so that each launch makes its backup

    explicit Home(int items, bool backupEachRun = false)
        : backupEachRun(backupEachRun)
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
        if (desktop().running()) {
            environment.insert(QStringLiteral("DISPLAY"), desktop().display);
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), desktop().busAddress);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        environment.insert(QStringLiteral("VESTALOOM_LAUNCH_TRACE"), QStringLiteral("1"));
        // The settings file the program reads (its own names under this home's configuration
        // folder); the backup folder as it resolves there.
        qputenv("XDG_DATA_HOME", data.toLocal8Bit());
        {
            UserDefaults defaults(QDir(environment.value(QStringLiteral("XDG_CONFIG_HOME")))
                                      .filePath(QStringLiteral("Vestaloom/Vestaloom.defaults")));
            defaults.set(QStringLiteral("tourCompleted"), true);
            // The application's folder, where no backup is yet: the first launch makes one.
            defaults.set(BackupDestinationStore::kindKey, rawValue(BackupDestinationStore::Kind::appPrivate));
            backups = BackupDestinationStore(defaults).resolvedDirectory().value_or(QString());
        }
        qunsetenv("XDG_DATA_HOME");
    }
};

struct Run {
    qint64 started = 0;
    std::optional<qint64> painted;
    std::optional<qint64> launchPass;
    qint64 lastBusyEnd = 0; // the program's own busy slices
    qint64 lastCpuBusyEnd = 0; // the window thread's, by its CPU time
    qint64 lastProcessBusyEnd = 0; // the whole process's, by its CPU time
    qint64 windowCpuNs = 0; // the window thread's CPU time over the whole run
    bool settled = false;
    bool backupDone = false;
    double peakMB = 0; // resident memory at its highest over the whole launch (VmHWM)
    double restMB = 0; // resident memory once settled (VmRSS)
    qint64 cpuToPaintNs = 0; // the whole process's CPU time when the list was painted
    qint64 windowCpuToPaintNs = 0; // the window thread's
};

// The CPU time the window thread (the process's first) has run, in nanoseconds.
std::optional<qint64> windowThreadCpuNs(qint64 pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!schedstat.open(QIODevice::ReadOnly))
        return std::nullopt;
    return schedstat.readAll().split(' ').value(0).toLongLong();
}

// The CPU time all the process's threads have run, in nanoseconds.
std::optional<qint64> processCpuNs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // After the name: utime and stime are the 12th and 13th fields, in clock ticks.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1'000'000'000LL / sysconf(_SC_CLK_TCK);
}

// Samples of a CPU time; busyEnd moves to each frame in which it ran over half.
class CpuBusyWatch
{
public:
    explicit CpuBusyWatch(qint64 frameNs = 16'000'000)
        : m_frameNs(frameNs)
    {
    }
    void sample(qint64 at, qint64 cpu, qint64* busyEnd)
    {
        m_samples.push_back({ at, cpu });
        while (m_samples.size() > 2 && at - m_samples[1].first >= m_frameNs)
            m_samples.pop_front();
        const auto& [from, cpuFrom] = m_samples.front();
        if (at - from >= m_frameNs && (cpu - cpuFrom) * 2 > at - from)
            *busyEnd = at;
    }

private:
    qint64 m_frameNs;
    std::deque<std::pair<qint64, qint64>> m_samples;
};

// Starts the program and reads its moments until it has settled, then ends it. `backup`: the
// launch makes a backup, and the run ends once it is done.
std::optional<Run> launch(Home& home, bool backup, int cores = 0, bool largePages = true)
{
    if (home.backupEachRun)
        QDir(home.backups).removeRecursively();
    if (desktop().running())
        desktop().pin(cores);
    QProcess process;
    process.setProcessEnvironment(home.environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    Run run;
    CpuBusyWatch watch;
    // The process's time is counted in clock ticks: judged over frames long enough to see them.
    CpuBusyWatch processWatch(200'000'000);
    qint64 cpuAtStart = 0;
    // Inherited by the process started, and kept through its exec.
    prctl(PR_SET_THP_DISABLE, largePages ? 0 : 1, 0, 0, 0);
    run.started = nowNs();
    // taskset becomes the program (exec): the pid, and so the window thread watched, stay the same.
    if (cores > 0)
        process.start(
            QStringLiteral("taskset"), { QStringLiteral("-c"), QStringLiteral("0-%1").arg(cores - 1), program() });
    else
        process.start(program(), {});
    const bool started = process.waitForStarted(10'000);
    prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    if (!started)
        return std::nullopt;
    QByteArray pending;
    const qint64 deadline = run.started + 120'000'000'000LL;
    constexpr qint64 quiet = 2'000'000'000LL;
    const auto done = [&] {
        return run.settled && run.painted && (run.backupDone || !backup)
            && nowNs() - std::max({ run.lastBusyEnd, run.lastCpuBusyEnd, run.lastProcessBusyEnd, *run.painted })
            > quiet;
    };
    bool costAtPaint = false;
    while (!done() && nowNs() < deadline && process.state() == QProcess::Running) {
        process.waitForReadyRead(4);
        // Read as soon as the paint is known: a few milliseconds after it at most.
        const bool atPaint = run.painted && !std::exchange(costAtPaint, true);
        if (const std::optional<qint64> cpu = windowThreadCpuNs(process.processId())) {
            if (!cpuAtStart)
                cpuAtStart = *cpu;
            run.windowCpuNs = *cpu - cpuAtStart;
            watch.sample(nowNs(), *cpu, &run.lastCpuBusyEnd);
            if (atPaint)
                run.windowCpuToPaintNs = *cpu;
        }
        if (const std::optional<qint64> cpu = processCpuNs(process.processId())) {
            processWatch.sample(nowNs(), *cpu, &run.lastProcessBusyEnd);
            if (atPaint)
                run.cpuToPaintNs = *cpu;
        }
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
            else if (words[1] == "backup-done")
                run.backupDone = true;
        }
    }
    run.peakMB = BenchScreenWatch::statusMB("VmHWM", QStringLiteral("/proc/%1/status").arg(process.processId()));
    run.restMB = BenchScreenWatch::statusMB("VmRSS", QStringLiteral("/proc/%1/status").arg(process.processId()));
    process.kill();
    process.waitForFinished(10'000);
    if (desktop().running())
        desktop().pin(0);
    if (!done() || !run.painted)
        return std::nullopt;
    return run;
}

// One home per size (and with or without a backup each run), already through one launch and
// its backup.
Home& home(int items, bool backupEachRun = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Home>> homes;
    auto& slot = homes[{ items, backupEachRun }];
    if (!slot) {
        slot = std::make_unique<Home>(items, backupEachRun);
        launch(*slot, true);
    }
    return *slot;
}

enum class Figure { painted, threadFree, backupDone };

void measure(benchmark::State& state, Figure figure)
{
    Home& h = home(int(state.range(0)), figure == Figure::backupDone);
    const int cores = state.range(1) > 0 ? int(state.range(1)) : 0;
    const bool largePages = state.range(2) != 0;
    for (auto _ : state) {
        const std::optional<Run> run = launch(h, figure == Figure::backupDone, cores, largePages);
        if (!run) {
            state.SkipWithError("the program did not paint its list and settle");
            return;
        }
        const qint64 busyEnd = std::max({ run->lastBusyEnd, run->lastCpuBusyEnd, *run->painted });
        const qint64 reached = figure == Figure::painted ? *run->painted : busyEnd;
        state.SetIterationTime(double(reached - run->started) / 1e9);
        state.counters["on_x"] = desktop().running() ? 1 : 0;
        state.counters["peak_MB"] = run->peakMB;
        state.counters["settled_MB"] = run->restMB;
        // When the window thread was last busy, by the program's own slices and by its CPU time.
        state.counters["busy_slice_end_ms"] = double(std::max(run->lastBusyEnd, *run->painted) - run->started) / 1e6;
        state.counters["cpu_busy_end_ms"] = double(std::max(run->lastCpuBusyEnd, *run->painted) - run->started) / 1e6;
        state.counters["window_cpu_ms"] = double(run->windowCpuNs) / 1e6;
        state.counters["cpu_to_paint_ms"] = double(run->cpuToPaintNs) / 1e6;
        state.counters["window_cpu_to_paint_ms"] = double(run->windowCpuToPaintNs) / 1e6;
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
BENCHMARK(BM_RealProgramListPainted)
    ->ArgNames({ "items", "cores", "largePages" })
    ->Args({ 10'000, 0, 1 })
    ->Args({ 100'000, 0, 1 })
    ->Args({ 100'000, 0, 0 })
    ->Args({ 100'000, 2, 1 })
    ->Args({ 100'000, 2, 0 })
    ->Apply([](auto* b) { launches(b, 5); });

// The end of the window thread's last busy slice: a call kept waiting over a frame, or a frame in
// which it ran over half the time.
void BM_RealProgramWindowThreadFree(benchmark::State& state)
{
    measure(state, Figure::threadFree);
}
BENCHMARK(BM_RealProgramWindowThreadFree)
    ->ArgNames({ "items", "cores", "largePages" })
    ->Args({ 10'000, 0, 1 })
    ->Args({ 100'000, 0, 1 })
    ->Args({ 100'000, 2, 1 })
    ->Apply([](auto* b) { launches(b, 5); });

// A launch that makes its daily backup (none is in the folder): the resident memory at its peak
// over the whole launch and once the backup is done and the program settled, beside the runs
// above without one.
void BM_RealProgramLaunchBackup(benchmark::State& state)
{
    measure(state, Figure::backupDone);
}
BENCHMARK(BM_RealProgramLaunchBackup)
    ->ArgNames({ "items", "cores", "largePages" })
    ->Args({ 100'000, 0, 1 })
    ->Args({ 100'000, 2, 1 })
    ->Apply([](auto* b) { launches(b, 3); });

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
