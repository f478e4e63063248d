// The desktop widget: one reload (read, decode, rebuild the view), and the program at rest.
#include "VestaloomWidgetWindow.h"
#include "files/WidgetCenter.h"
#include "plans/WidgetSnapshotStore.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace
{
WidgetSnapshot fiveDeadlines()
{
    WidgetSnapshot snapshot;
    snapshot.generatedAt = QDateTime::currentDateTimeUtc().addSecs(-60);
    snapshot.activeCount = 120;
    snapshot.expiringWithin30Days = 9;
    snapshot.localeIdentifier = QStringLiteral("fr_FR");
    for (int i = 0; i < 5; ++i)
        snapshot.upcoming.append({ QUuid::createUuid(), QStringLiteral("Lave-linge séchant hublot %1").arg(i),
            QStringLiteral("Bosch"), snapshot.generatedAt.addDays(i + 2), false });
    return snapshot;
}

// A data folder of its own holding a snapshot, for this process and the programs it starts.
struct SharedFolder {
    QTemporaryDir home;
    SharedFolder()
    {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        WidgetSnapshotStore::write(fiveDeadlines());
    }
};

// A reload as the folder watch or the hourly timer runs it, in the large family.
void BM_WidgetReload(benchmark::State& state)
{
    SharedFolder shared;
    VestaloomWidgetWindow window(WidgetFamily::large, VestaloomProvider(), QString());
    window.show();
    for (auto _ : state) {
        window.reload();
        QApplication::processEvents(); // lays out and paints the new entry
    }
    state.counters["reloads"] = window.reloadCount();
}
BENCHMARK(BM_WidgetReload)->Unit(benchmark::kMillisecond);

qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    // After the name: utime and stime are the 12th and 13th fields.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

double residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// vestaloom-widget between reloads: processor time over ten seconds and resident memory, then
// the time the program takes to show one rewrite of the snapshot.
void BM_WidgetIdleProcess(benchmark::State& state)
{
    SharedFolder shared;
    QProcess widget;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
    widget.setProcessEnvironment(env);
    widget.start(QStringLiteral(VESTALOOM_WIDGET_PATH), { QStringLiteral("--family"), QStringLiteral("large") });
    if (!widget.waitForStarted()) {
        state.SkipWithError("vestaloom-widget did not start");
        return;
    }
    QThread::sleep(2);
    double ticks = 0;
    for (auto _ : state) {
        const qint64 before = cpuTicks(widget.processId());
        QThread::sleep(10);
        ticks = double(cpuTicks(widget.processId()) - before);
    }
    state.counters["cpu_ms_per_10s"] = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    state.counters["rss_MB"] = residentMegabytes(widget.processId());
    // One publication as the application makes it, and the processor time it costs the widget.
    const qint64 before = cpuTicks(widget.processId());
    WidgetSnapshotStore::write(fiveDeadlines());
    WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
    QThread::sleep(2);
    state.counters["cpu_ms_per_publication"]
        = double(cpuTicks(widget.processId()) - before) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    widget.terminate();
    widget.waitForFinished();
}
BENCHMARK(BM_WidgetIdleProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
