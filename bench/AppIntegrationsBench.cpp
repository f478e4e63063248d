// The desktop services at household scale: reminders, calendar passes, the search index, the idle agent.
#include "support/BenchStoreGenerator.h"

#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"
#include "integrations/CalendarSyncService.h"
#include "integrations/DesktopSearchIndex.h"
#include "integrations/DesktopServiceFiles.h"
#include "integrations/NotificationDesktopCenter.h"
#include "integrations/NotificationManager.h"
#include "integrations/NotificationRequestQueue.h"
#include "integrations/SpotlightIndexer.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyCalendarPlanner.h"
#include "plans/WarrantyNotificationPlanner.h"
#include "store/VestaloomDataStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace
{

struct Park {
    std::unique_ptr<ModelContainer> container;
    QList<WarrantyItem*> items;
};

std::map<int, std::unique_ptr<Park>>& parks()
{
    static std::map<int, std::unique_ptr<Park>> loaded;
    return loaded;
}

Park& park(int items)
{
    auto& slot = parks()[items];
    if (!slot) {
        BenchStoreGenerator::Options options;
        options.items = items;
        const QString base = BenchStoreGenerator::cachedStore(QStringLiteral("integrations-%1").arg(items), options);
        slot = std::make_unique<Park>();
        slot->container = VestaloomDataStore::makeContainer(false, base);
        slot->items = slot->container->mainContext()->fetch<WarrantyItem>();
    }
    return *slot;
}

// The desktop center as the application uses it, minus the bus: always available, no agent to start.
class FileOnlyCenter : public NotificationCenter
{
public:
    explicit FileOnlyCenter(const QString& path)
        : m_center(path, QDBusConnection(QStringLiteral("none")))
    {
    }
    bool isAvailable() override { return true; }
    bool requestAuthorization() override { return true; }
    QList<NotificationRequest> pendingRequests() override { return m_center.pendingRequests(); }
    void removePendingRequests(const QStringList& identifiers) override { m_center.removePendingRequests(identifiers); }
    bool add(const NotificationRequest& request) override { return m_center.add(request); }
    void commit() override { m_center.commit(); }

private:
    NotificationDesktopCenter m_center;
};

// The window's share of a reschedule: the plans (plain values) of every item.
void BM_ReschedulePlansOnTheWindowThread(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    const Calendar calendar = Calendar::current();
    qsizetype plans = 0;
    for (auto _ : state)
        plans = WarrantyNotificationPlanner::plans(p.items, VestaloomClock::now(), calendar).size();
    state.counters["plans"] = double(plans);
}
BENCHMARK(BM_ReschedulePlansOnTheWindowThread)->Arg(10000)->Unit(benchmark::kMillisecond);

// The worker's share: replace the application's requests and write the queue file once.
void BM_RescheduleOnTheWorker(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    const Calendar calendar = Calendar::current();
    const QList<WarrantyNotificationPlan> plans
        = WarrantyNotificationPlanner::plans(p.items, VestaloomClock::now(), calendar);
    QTemporaryDir dir;
    const NotificationManager manager(
        std::make_shared<FileOnlyCenter>(dir.filePath(NotificationRequestQueue::fileName())));
    for (auto _ : state)
        manager.reschedule(plans, calendar).waitForFinished();
    state.counters["plans"] = double(plans.size());
}
BENCHMARK(BM_RescheduleOnTheWorker)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A calendar pass over a calendar that already holds every event (the usual case), the first one,
// and one after an item's change (its title here): the file is read again, unless the calendar
// was small enough to be kept from the previous pass, and written.
void BM_CalendarPass(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    const bool first = state.range(1) == 1;
    const bool afterChange = state.range(1) == 2;
    WarrantyCalendarPlanner::plans(p.items); // relationships loaded once, as in the running application
    QTemporaryDir dir;
    DesktopServiceFiles::overrideDataFolder(dir.path());
    if (!first)
        CalendarSyncService::sync(p.items, std::nullopt).waitForFinished();
    WarrantyItem* changed = p.items.first();
    const QString title = changed->title();
    int events = 0;
    int round = 0;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            QDir(DesktopServiceFiles::calendarFolder()).removeRecursively();
            state.ResumeTiming();
        }
        if (afterChange)
            changed->setTitle(title + QStringLiteral(" %1").arg(++round));
        events = CalendarSyncService::sync(p.items, std::nullopt).result();
    }
    if (afterChange)
        changed->setTitle(title);
    DesktopServiceFiles::overrideDataFolder(QString());
    state.counters["events"] = events;
}
BENCHMARK(BM_CalendarPass)
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 100000, 0 })
    ->Args({ 1000, 2 })
    ->Args({ 10000, 2 })
    ->Args({ 100000, 2 })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A full index pass: the entries built on the window's thread, the file written on the worker.
void BM_FullIndexPass(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    double windowMs = 0;
    for (auto _ : state) {
        QElapsedTimer window;
        window.start();
        QFuture<void> write = SpotlightIndexer::index(p.items, path);
        windowMs = double(window.nsecsElapsed()) / 1e6;
        write.waitForFinished();
    }
    state.counters["window_thread_ms"] = windowMs;
    // The worker's two steps apart: the text, then the atomic, synced replacement of the file.
    QList<DesktopSearchEntry> entries;
    for (const WarrantyItem* item : p.items)
        entries.append(SpotlightIndexer::searchableItem(*item));
    QElapsedTimer step;
    step.start();
    const QByteArray text = DesktopSearchIndex::encode(entries);
    state.counters["encode_ms"] = double(step.nsecsElapsed()) / 1e6;
    step.restart();
    DesktopServiceFiles::writePrivately(path, text);
    state.counters["write_ms"] = double(step.nsecsElapsed()) / 1e6;
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_FullIndexPass)
    ->Arg(100000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

qint64 cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    // After the name: state is field 3, utime 14 and stime 15 (1-based over the whole line).
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

// The agent between triggers: its processor time over ten seconds of waiting, on a private bus.
void BM_AgentIdleBetweenTriggers(benchmark::State& state)
{
    QTemporaryDir dir;
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    if (!bus.waitForReadyRead(5000)) {
        state.SkipWithError("no dbus-daemon");
        return;
    }
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    NotificationRequestQueue::save(dir.filePath(NotificationRequestQueue::fileName()),
        { { QStringLiteral("Vestaloom.expiry.X.0"), QStringLiteral("t"), QStringLiteral("b"),
            QDateTime::currentDateTime().addDays(30) } });
    QProcess agent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    agent.setProcessEnvironment(env);
    agent.start(QStringLiteral(VESTALOOM_AGENT_PATH), { QStringLiteral("--data-folder"), dir.path() });
    agent.waitForStarted();
    QThread::sleep(1);
    double ticks = 0;
    for (auto _ : state) {
        const qint64 before = cpuTicks(agent.processId());
        QThread::sleep(10);
        ticks = double(cpuTicks(agent.processId()) - before);
    }
    state.counters["cpu_ms_per_10s"] = ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
    agent.terminate();
    agent.waitForFinished();
    bus.terminate();
    bus.waitForFinished();
}
BENCHMARK(BM_AgentIdleBetweenTriggers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parks().clear();
    return 0;
}
