// The main window at 10,000 and 100,000 items: opening it, typing in its search, changing the
// destination, the sidebar after a save, the menu after a selection change.
#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "backup/BackupDestinationStore.h"
#include "backup/BackupRotation.h"
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "i18n/ApplicationLocale.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/ListActions.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/AppStore.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchScreenWatch.h"
#include "support/BenchStoreGenerator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace
{
// The application's data, settings and cache folders, one set for the whole run (the children
// inherit them): what a launch writes goes there, never into the user's own folders.
const char* const homeVariable = "VESTALOOM_BENCH_HOME";
QDir home()
{
    return QDir(qEnvironmentVariable(homeVariable));
}
void useOwnFolders()
{
    if (qEnvironmentVariableIsSet(homeVariable))
        return; // a child: its parent's folders
    static QTemporaryDir folder;
    qputenv(homeVariable, folder.path().toLocal8Bit());
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME" })
        qputenv(variable, home().filePath(QString::fromLatin1(variable)).toLocal8Bit());
}

// The application over one store file, built as the application builds it: the shell's own store
// opening, services, registered screens, main window and launch tasks. The settings hold the tour
// done and the application's folder as backup destination, where a backup of this instant waits,
// so that no launch backup runs during a measure (a launch does not wait for it).
struct Launch {
    UserDefaults defaults { home().filePath(QStringLiteral("defaults.ini")) };
    std::unique_ptr<AppShell> shell;

    explicit Launch(const QString& base)
    {
        defaults.set(QStringLiteral("tourCompleted"), true);
        defaults.set(BackupDestinationStore::kindKey, rawValue(BackupDestinationStore::Kind::appPrivate));
        if (const auto backups = BackupDestinationStore(defaults).resolvedDirectory()) {
            QDir().mkpath(*backups);
            QFile(QDir(*backups).filePath(BackupRotation::filename(VestaloomClock::now(), BackupReason::scheduled)))
                .open(QIODevice::WriteOnly);
        }
        AppStore::Request request = AppStore::requestForLaunch(false);
        request.baseDirectory = base;
        shell = std::make_unique<AppShell>(
            LaunchOptions(), AppStore::open(request), defaults, std::make_unique<DialogPromptService>());
    }
    ~Launch() { shell->finishPendingWork(); }
    MainWindow* window() const { return shell->mainWindows().value(0); }
    ContentView* content() const { return window() ? window()->findChild<ContentView*>() : nullptr; }
};

QString store(int items)
{
    BenchStoreGenerator::Options options;
    options.items = items;
    return BenchStoreGenerator::cachedStore(QStringLiteral("mainwindow-%1").arg(items), options);
}

// Holds back the item list's first paint until its rows are drawn, then notes the instant.
class FirstListPaint : public QObject
{
public:
    explicit FirstListPaint(QWidget* viewport) { viewport->installEventFilter(this); }
    bool done() const { return m_reached.has_value(); }
    std::chrono::steady_clock::time_point reached() const { return *m_reached; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_painting || done())
            return false;
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        m_reached = std::chrono::steady_clock::now();
        return true;
    }

private:
    bool m_painting = false;
    std::optional<std::chrono::steady_clock::time_point> m_reached;
};

// Launches the application over the store and runs its event loop until the list has painted and,
// with `throughLaunchPass`, until the launch pass (reference data, widget snapshot, notification
// authorisation) has finished. The instant each was reached.
struct Reached {
    std::chrono::steady_clock::time_point painted;
    std::chrono::steady_clock::time_point launchPass;
};
Reached launchAndPaint(Launch& launch, bool throughLaunchPass)
{
    launch.shell->finishLaunching();
    ContentView* content = launch.content();
    auto* list = content->findChild<QListView*>(MainWindowIds::itemList);
    FirstListPaint paint(list->viewport());
    std::optional<std::chrono::steady_clock::time_point> passed;
    QObject::connect(
        content->tasks(), &LaunchTasks::launchPassFinished, content,
        [&passed] { passed = std::chrono::steady_clock::now(); }, Qt::QueuedConnection);
    while (!paint.done() || (throughLaunchPass && !passed))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return { paint.reached(), passed.value_or(paint.reached()) };
}

// One open window per size, for the measures that change nothing in the store.
std::map<int, std::unique_ptr<Launch>>& windows()
{
    static std::map<int, std::unique_ptr<Launch>> open;
    return open;
}
Launch& window(int items)
{
    auto& slot = windows()[items];
    if (!slot) {
        slot = std::make_unique<Launch>(store(items));
        launchAndPaint(*slot, true);
    }
    return *slot;
}

// The floor under the next two: opening the store and loading every item, no window.
void BM_OpenStoreOnly(benchmark::State& state)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        AppStore::Request request = AppStore::requestForLaunch(false);
        request.baseDirectory = base;
        const AppStore::Opening opening = AppStore::open(request);
        benchmark::DoNotOptimize(opening.container->mainContext()->fetch<WarrantyItem>().size());
    }
}
BENCHMARK(BM_OpenStoreOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a launch pays: a new process (this program, started with "--launch <store> <stage>") that
// launches the application over the store, paints the window with its list and, for the second
// figure, finishes the launch pass. The child writes the steady clock's reading at that point; the
// figure runs from just before the parent starts it, so process start is included and the
// child's exit is not.
int launchChild(const QString& base, bool throughLaunchPass)
{
    Launch launch(base);
    const Reached reached = launchAndPaint(launch, throughLaunchPass);
    const auto at = (throughLaunchPass ? reached.launchPass : reached.painted).time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(at).count()));
    std::fflush(stdout);
    std::_Exit(0); // the figure ends at the printed instant; what follows would only be freeing
}

void freshLaunch(benchmark::State& state, const char* stage)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        QProcess child;
        const auto started = std::chrono::steady_clock::now().time_since_epoch();
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--launch"), base, stage });
        if (!child.waitForFinished(120'000) || child.exitCode() != 0) {
            state.SkipWithError("the launch process failed");
            break;
        }
        const qint64 reached = child.readAllStandardOutput().trimmed().toLongLong();
        const qint64 from = std::chrono::duration_cast<std::chrono::nanoseconds>(started).count();
        state.SetIterationTime(double(reached - from) / 1e9);
    }
}
void BM_FreshProcessWindowPainted(benchmark::State& state)
{
    freshLaunch(state, "painted");
}
BENCHMARK(BM_FreshProcessWindowPainted)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
void BM_FreshProcessThroughLaunchPass(benchmark::State& state)
{
    freshLaunch(state, "launch-pass");
}
BENCHMARK(BM_FreshProcessThroughLaunchPass)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// Within this process: opening the store, building the window and painting it with its list; then
// through the launch pass.
void openWindow(benchmark::State& state, bool throughLaunchPass)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        auto launch = std::make_unique<Launch>(base);
        const Reached reached = launchAndPaint(*launch, throughLaunchPass);
        state.SetIterationTime(
            std::chrono::duration<double>((throughLaunchPass ? reached.launchPass : reached.painted) - started)
                .count());
        launch.reset();
    }
}
void BM_OpenWindowPainted(benchmark::State& state)
{
    openWindow(state, false);
}
BENCHMARK(BM_OpenWindowPainted)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

void BM_OpenWindowThroughLaunchPass(benchmark::State& state)
{
    openWindow(state, true);
}
BENCHMARK(BM_OpenWindowThroughLaunchPass)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

qint64 threadCpuNs()
{
    timespec at {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
    return qint64(at.tv_sec) * 1'000'000'000 + at.tv_nsec;
}

// Each change to the list's criteria, taken in turn (each changes the rows), from the change to the
// list's repaint with its new rows (manual time). window_cpu_ms: the window thread's CPU time over
// the same span.
template <class Change> void timeToListRepaint(benchmark::State& state, Launch& w, qsizetype changes, Change change)
{
    auto* list = w.content()->findChild<QListView*>(MainWindowIds::itemList);
    BenchScreenWatch::PaintCount paints;
    BenchScreenWatch::PaintWatch repaint({ list->viewport() });
    BenchScreenWatch::runUntilSettled(paints);
    qsizetype i = 0;
    qint64 cpu = 0;
    for (auto _ : state) {
        const qint64 cpuFrom = threadCpuNs();
        repaint.start();
        const auto started = std::chrono::steady_clock::now();
        change(i++ % changes);
        const bool repainted = BenchScreenWatch::runUntilRepainted(repaint);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        cpu += threadCpuNs() - cpuFrom;
        if (!repainted) {
            state.SkipWithError("the list did not repaint after the change");
            break;
        }
    }
    state.counters["window_cpu_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
}

// Keystrokes in the list's search, the texts taken in turn.
void typeInListSearch(benchmark::State& state, const QStringList& texts)
{
    Launch& w = window(int(state.range(0)));
    MainWindowState& s = w.content()->model().state();
    s.setSearchText("a");
    s.setSearchText(QString());
    timeToListRepaint(state, w, texts.size(), [&](qsizetype i) { s.setSearchText(texts[i]); });
    s.setSearchText(QString());
    QApplication::processEvents();
}

// Typing on and taking back.
void BM_SearchKeystroke(benchmark::State& state)
{
    typeInListSearch(state, { "l", "la", "lav", "la", "l", "" });
}
BENCHMARK(BM_SearchKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The dearest keystroke: each text shares nothing with the one before, so every row is read.
void BM_SearchKeystrokeNewText(benchmark::State& state)
{
    typeInListSearch(state, { "la", "ve", "ri", "ou" });
}
BENCHMARK(BM_SearchKeystrokeNewText)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The sidebar's item lists in turn ("Expire bientôt", "Équipements", "Expirés", "Équipements"), each
// to the list's repaint.
void BM_DestinationChange(benchmark::State& state)
{
    Launch& w = window(int(state.range(0)));
    MainWindowState& s = w.content()->model().state();
    const QList<SidebarDestination> destinations { SidebarDestination::Kind::expiring, SidebarDestination::Kind::all,
        SidebarDestination::Kind::expired, SidebarDestination::Kind::all };
    timeToListRepaint(state, w, destinations.size(), [&](qsizetype i) { s.setDestination(destinations[i]); });
    s.setDestination(SidebarDestination::Kind::all);
    QApplication::processEvents();
}
BENCHMARK(BM_DestinationChange)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The sidebar's counts once the save of one item has been noticed (the save itself excluded). The
// index hears of the save only through the timed apply: the untimed save must not reach it by any
// other signal, and the timed apply must see the change.
void BM_SidebarCountsAfterSave(benchmark::State& state)
{
    Launch& w = window(int(state.range(0)));
    MainWindowModel& model = w.content()->model();
    ModelContext* context = model.context();
    LiveItemIndex& live = model.live();
    WarrantyItem* item = live.index().all().front().item;
    int n = 0;
    int heard = 0;
    ChangeNotice notice;
    QObject::connect(context, &ModelContext::didSave, [&](const ChangeNotice& n) { notice = n; });
    const QMetaObject::Connection counting
        = QObject::connect(&live, &LiveItemIndex::itemsChanged, [&heard] { ++heard; });
    for (auto _ : state) {
        state.PauseTiming();
        item->setTitle(QStringLiteral("Article %1").arg(++n));
        QObject::disconnect(context, &ModelContext::didSave, &live, nullptr);
        heard = 0;
        context->save();
        const int heardDuringSave = heard;
        QObject::connect(context, &ModelContext::didSave, &live, &LiveItemIndex::apply);
        state.ResumeTiming();
        live.apply(notice);
        benchmark::DoNotOptimize(model.counts());
        if (heardDuringSave != 0 || heard != 1) {
            state.SkipWithError("the index did not hear of the save exactly once, in the timed apply");
            break;
        }
    }
    QObject::disconnect(counting);
}
BENCHMARK(BM_SidebarCountsAfterSave)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// What the event loop does between two clicks: paints, and deletes the pages put aside (which
// processEvents() alone leaves to a running event loop, so that they would pile up under the column).
void betweenClicks()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The menu's enabled states after the list's selection changes: from the change to the menu bar's
// last update for it, which comes from the detail page (its "Modifier" and "Partager le dossier…"
// are the page's own; the page publishes them for the new item before building its sections). The
// counter "listRecords" is the time to the window's list records (delete, sorts, saved searches),
// published before the page is told.
void BM_MenuAfterSelectionChange(benchmark::State& state)
{
    Launch& w = window(10'000);
    MainWindowModel& model = w.content()->model();
    const QUuid a = model.itemList().idAt(0);
    const QUuid b = model.itemList().idAt(1);
    auto* remove = w.window()->findChild<QAction*>(QStringLiteral("vestaloom.menu.delete-record"));
    auto* edit = w.window()->findChild<QAction*>(QStringLiteral("vestaloom.menu.edit"));
    if (!remove || !edit) {
        state.SkipWithError("the window has no menu");
        return;
    }
    // Connected after the menu bar: runs once the menu has taken each published value.
    using Clock = std::chrono::steady_clock;
    Clock::time_point menuCurrent;
    std::optional<Clock::time_point> listRecords;
    const QMetaObject::Connection noting
        = QObject::connect(FocusedValues::forWindow(w.window()), &FocusedValues::changed, [&](const QString& key) {
              menuCurrent = Clock::now();
              if (key == FocusedKeys::itemListActions && !listRecords)
                  listRecords = menuCurrent;
          });
    model.state().setSelectedItem(std::nullopt);
    betweenClicks();
    bool flip = false;
    double listRecordsTotal = 0;
    for (auto _ : state) {
        const QUuid next = (flip = !flip) ? a : b;
        listRecords.reset();
        const auto started = Clock::now();
        model.state().setSelectedItem(next);
        state.SetIterationTime(std::chrono::duration<double>(menuCurrent - started).count());
        if (!remove->isEnabled() || !edit->isEnabled() || menuCurrent < started || !listRecords) {
            state.SkipWithError("the menu did not follow the selection");
            break;
        }
        listRecordsTotal += std::chrono::duration<double, std::milli>(*listRecords - started).count();
        betweenClicks();
    }
    state.counters["listRecords_ms"] = benchmark::Counter(listRecordsTotal / double(state.iterations()));
    QObject::disconnect(noting);
}
BENCHMARK(BM_MenuAfterSelectionChange)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The selection flipped between the list's first two items: with `painted`, through the next
// turn of the event loop (the page laid out and painted with the list, the pages put aside
// deleted); without, the menu, the list's selection and the detail column's new page alone.
void flipSelection(benchmark::State& state, bool painted)
{
    Launch& w = window(10'000);
    MainWindowModel& model = w.content()->model();
    const QUuid a = model.itemList().idAt(0);
    const QUuid b = model.itemList().idAt(1);
    bool flip = false;
    for (auto _ : state) {
        model.state().setSelectedItem((flip = !flip) ? a : b);
        if (!painted)
            state.PauseTiming();
        betweenClicks();
        if (!painted)
            state.ResumeTiming();
    }
}

void BM_SelectionChangeWithDetailPage(benchmark::State& state)
{
    flipSelection(state, false);
}
BENCHMARK(BM_SelectionChangeWithDetailPage)->Unit(benchmark::kMillisecond);

void BM_SelectionChangeToPaintedPage(benchmark::State& state)
{
    flipSelection(state, true);
}
BENCHMARK(BM_SelectionChangeToPaintedPage)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    useOwnFolders();
    QApplication app(argc, argv);
    ApplicationLocale::adopt();
    Q_INIT_RESOURCE(shell);
    QApplication::setOrganizationName(QStringLiteral("Vestaloom"));
    QApplication::setApplicationName(QStringLiteral("Vestaloom"));
    if (argc == 4 && qstrcmp(argv[1], "--launch") == 0)
        return launchChild(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "launch-pass") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows().clear();
    return 0;
}
