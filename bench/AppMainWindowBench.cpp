// The main window at 10,000 and 100,000 items: opening it, typing in its search, changing the
// destination, the sidebar after a save, the menu after a selection change.
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainMenuBar.h"
#include "mainwindow/MainRootView.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "models/SidebarModel.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/CommandBus.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"
#include "shell/UnsavedInputRegistry.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchStoreGenerator.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>

namespace
{
// The services a main window needs, over one store file.
struct Services {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    UserDefaults defaults { folder.filePath("defaults.ini") };
    DialogPromptService prompts;
    FailedSaveReporter failedSaves { prompts };
    CommandBus commands;
    FocusTracker focus;
    ScreenFactories screens;
    UnsavedInputRegistry unsaved;
    AppServices services;

    explicit Services(const QString& base)
    {
        container = VestaloomDataStore::makeContainer(false, base);
        defaults.set("tourCompleted", true);
        services.container = container.get();
        services.context = container->mainContext();
        services.now = [] { return VestaloomClock::now(); };
        services.calendar = Calendar(QTimeZone("Europe/Paris"));
        services.defaults = &defaults;
        services.prompts = &prompts;
        services.failedSaves = &failedSaves;
        services.commands = &commands;
        services.focus = &focus;
        services.screens = &screens;
        services.unsavedInput = &unsaved;
    }
};

QString store(int items)
{
    BenchStoreGenerator::Options options;
    options.items = items;
    return BenchStoreGenerator::cachedStore(QStringLiteral("mainwindow-%1").arg(items), options);
}

// One open window per size, for the measures that change nothing in the store.
struct Window {
    std::unique_ptr<Services> services;
    std::unique_ptr<QMainWindow> frame;
    ContentView* content = nullptr;
};
std::map<int, std::unique_ptr<Window>>& windows()
{
    static std::map<int, std::unique_ptr<Window>> open;
    return open;
}
Window& window(int items)
{
    auto& slot = windows()[items];
    if (!slot) {
        slot = std::make_unique<Window>();
        slot->services = std::make_unique<Services>(store(items));
        slot->frame = std::make_unique<QMainWindow>();
        slot->content = new ContentView(slot->services->services, QStringLiteral("main-1/"));
        slot->frame->setCentralWidget(slot->content);
        MainMenuBar::install(slot->frame.get(), slot->services->services);
        slot->frame->resize(1280, 780);
        slot->frame->show();
        QApplication::processEvents();
    }
    return *slot;
}

// The floor under the next two: opening the store and loading every item, no window.
void BM_OpenStoreOnly(benchmark::State& state)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        Services services(base);
        benchmark::DoNotOptimize(services.services.context->fetch<WarrantyItem>().size());
    }
}
BENCHMARK(BM_OpenStoreOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds the window's content in `frame` and paints it with its list.
ContentView* paintWindow(Services& services, QMainWindow& frame)
{
    auto* content = new ContentView(services.services, QStringLiteral("main-1/"));
    frame.setCentralWidget(content);
    frame.resize(1280, 780);
    benchmark::DoNotOptimize(frame.grab());
    return content;
}

// What a launch pays: a new process (this program, started with "--launch <store> <stage>") that
// creates its application, opens the store, paints the window with its list and, for the second
// figure, runs the launch pass. The child writes the steady clock's reading at that point; the
// figure runs from just before the parent starts it, so process start is included and the
// child's exit is not.
int launchChild(const QString& base, bool throughLaunchPass)
{
    Services services(base);
    QMainWindow frame;
    ContentView* content = paintWindow(services, frame);
    if (throughLaunchPass)
        content->tasks()->runReferenceDataPass();
    const auto reached = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(reached).count()));
    std::fflush(stdout);
    return 0;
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

// Opening the store, building the window and painting it with its list; then the launch pass.
void BM_OpenWindowPainted(benchmark::State& state)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        Services services(base);
        QMainWindow frame;
        paintWindow(services, frame);
        state.PauseTiming();
        frame.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindowPainted)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenWindowThroughLaunchPass(benchmark::State& state)
{
    const QString base = store(int(state.range(0)));
    for (auto _ : state) {
        Services services(base);
        QMainWindow frame;
        paintWindow(services, frame)->tasks()->runReferenceDataPass();
    }
}
BENCHMARK(BM_OpenWindowThroughLaunchPass)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke: the filter, the order and the model update (the list drawn as the view does).
void BM_SearchKeystroke(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    MainWindowState& s = w.content->model().state();
    s.setSearchText("a");
    s.setSearchText(QString());
    const QStringList texts { "l", "la", "lav", "la", "l", "" };
    qsizetype i = 0;
    for (auto _ : state) {
        s.setSearchText(texts[i++ % texts.size()]);
        QApplication::processEvents();
    }
    s.setSearchText(QString());
}
BENCHMARK(BM_SearchKeystroke)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_DestinationChange(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    MainWindowState& s = w.content->model().state();
    const QList<SidebarDestination> destinations { SidebarDestination::Kind::expiring, SidebarDestination::Kind::all,
        SidebarDestination::Kind::expired, SidebarDestination::Kind::all };
    qsizetype i = 0;
    for (auto _ : state) {
        s.setDestination(destinations[i++ % destinations.size()]);
        QApplication::processEvents();
    }
    s.setDestination(SidebarDestination::Kind::all);
}
BENCHMARK(BM_DestinationChange)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The sidebar's counts once the save of one item has been noticed (the save itself excluded).
void BM_SidebarCountsAfterSave(benchmark::State& state)
{
    Window& w = window(int(state.range(0)));
    MainWindowModel& model = w.content->model();
    ModelContext* context = model.context();
    WarrantyItem* item = model.live().index().all().front().item;
    int n = 0;
    ChangeNotice notice;
    QObject::connect(context, &ModelContext::didSave, [&](const ChangeNotice& n) { notice = n; });
    for (auto _ : state) {
        state.PauseTiming();
        item->setTitle(QStringLiteral("Article %1").arg(++n));
        QObject::disconnect(context, &ModelContext::didSave, &model.live(), nullptr);
        context->save();
        QObject::connect(context, &ModelContext::didSave, &model.live(), &LiveItemIndex::apply);
        state.ResumeTiming();
        model.live().apply(notice);
        benchmark::DoNotOptimize(model.counts());
    }
}
BENCHMARK(BM_SidebarCountsAfterSave)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The menu's enabled states after the list's selection changes.
void BM_MenuAfterSelectionChange(benchmark::State& state)
{
    Window& w = window(10'000);
    MainWindowModel& model = w.content->model();
    const QUuid a = model.itemList().idAt(0);
    const QUuid b = model.itemList().idAt(1);
    bool flip = false;
    for (auto _ : state) {
        model.state().setSelectedItem((flip = !flip) ? a : b);
    }
}
BENCHMARK(BM_MenuAfterSelectionChange)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (argc == 4 && qstrcmp(argv[1], "--launch") == 0)
        return launchChild(QString::fromLocal8Bit(argv[2]), qstrcmp(argv[3], "launch-pass") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    windows().clear();
    return 0;
}
