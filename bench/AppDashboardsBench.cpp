// The dashboards at 100,000 items: a full refresh of each after a store change, the first visit of
// the home dashboard in a launched window, an edit that moves its figures and charts, a selection
// change on the home dashboard (figures alone, and with the screens), the repairs dashboard over a
// few thousand cases, and the printed list of 10,000 items to a PDF file with its progress.
#include "app/AppShell.h"
#include "app/MainWindow.h"
#include "dashboards/DashboardCharts.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardInspectorModel.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardSelection.h"
#include "dashboards/DashboardTile.h"
#include "dashboards/DeviceListPrinting.h"
#include "dashboards/HomeDashboardModel.h"
#include "dashboards/HomeDashboardView.h"
#include "dashboards/InsightDashboardView.h"
#include "dashboards/InsightListView.h"
#include "dashboards/RepairsDashboardModel.h"
#include "defaults/UserDefaults.h"
#include "mainwindow/ContentView.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/Brand.h"
#include "model/RepairCase.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowModel.h"
#include "models/MainWindowState.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/PromptService.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchScreenWatch.h"
#include "support/BenchStoreGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <optional>

namespace
{
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0), QTimeZone("Europe/Paris"));

// One store per size, opened once with every item loaded, under the services the application
// builds (AppShell) at a pinned instant. One item in fifty has a repair case, a third of them
// closed; they are added to the cached store the first time it is opened.
struct Park {
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath("defaults.ini") };
    std::unique_ptr<AppShell> shell;
    AppServices& services;
    MainWindowState state;
    QList<WarrantyItem*> items;

    explicit Park(int items)
        : shell(openShell(items, defaults))
        , services(shell->services())
    {
        services.now = [] { return kNow; };
        services.calendar = Calendar(QTimeZone("Europe/Paris"));
        this->items = services.context->fetch<WarrantyItem>();
        if (services.context->fetch<RepairCase>().isEmpty())
            addRepairCases();
    }

    static std::unique_ptr<AppShell> openShell(int items, UserDefaults& defaults)
    {
        BenchStoreGenerator::Options options;
        options.items = items;
        AppStore::Opening opening;
        opening.container = VestaloomDataStore::makeContainer(
            false, BenchStoreGenerator::cachedStore(QStringLiteral("dashboards-%1").arg(items), options));
        // "-ui-testing" leaves out the backups and the review prompt, which play no part here.
        return std::make_unique<AppShell>(
            LaunchOptions::fromArguments({ QStringLiteral("vestaloom"), LaunchOptions::uiTestingArgument }),
            std::move(opening), defaults, std::make_unique<DialogPromptService>());
    }

    void addRepairCases()
    {
        const auto statuses = allCases<RepairCaseStatus>();
        for (qsizetype i = 0; i < items.size(); i += 50) {
            const QDateTime opened = kNow.addDays(-(i % 400));
            services.context->create<RepairCase>(QUuid::createUuid(), items[i]->id(),
                i % 100 ? RepairCaseKind::repair : RepairCaseKind::warrantyClaim, statuses[(i / 50) % statuses.size()],
                QString(), std::nullopt, std::nullopt, opened, opened, std::nullopt, std::nullopt,
                QStringLiteral("EUR"), std::nullopt);
        }
        services.context->save();
    }

    // What a context hears when another writer changed `entity` rows (the records are unchanged:
    // the figures are worked out again all the same).
    void notifyChange(const EntityDescriptor& entity, PersistentModel* object, const QUuid& id)
    {
        ChangeNotice notice;
        notice.entries.append({ &entity, 0, id, ChangeNotice::Kind::Updated, object, {} });
        emit services.context->objectsDidChange(notice);
    }
};

// Emptied by main while the application and the model's descriptors still exist.
std::map<int, std::unique_ptr<Park>>& parks()
{
    static std::map<int, std::unique_ptr<Park>> loaded;
    return loaded;
}

Park& park(int items)
{
    auto& slot = parks()[items];
    if (!slot)
        slot = std::make_unique<Park>(items);
    return *slot;
}

// One item's change (second argument 0), or a brand's, which every item derives values from (1).
void notifyChange(Park& p, bool catalogue, int n)
{
    if (catalogue) {
        static QList<Brand*> brands = p.services.context->fetch<Brand>();
        Brand* brand = brands[n % brands.size()];
        p.notifyChange(Brand::descriptor(), brand, brand->id());
    } else {
        WarrantyItem* item = p.items[(n * 7919) % p.items.size()];
        p.notifyChange(WarrantyItem::descriptor(), item, item->id());
    }
}

// A store change as the dashboard hears it: the park's facts follow the notice, then the
// dashboard's figures and the inspector's list are worked out again. With a main window's item
// list beside them (third argument 1), as a user has it: the list and the dashboards read one
// index of the context's items.
void BM_HomeDashboardWithInspectorRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    std::optional<MainWindowModel> window;
    if (state.range(2) != 0)
        window.emplace(p.services.context, p.services.calendar);
    HomeDashboardModel home(p.services, p.state);
    DashboardInspectorModel inspector(p.services, p.state);
    int n = 0;
    for (auto _ : state)
        notifyChange(p, state.range(1) != 0, ++n);
}
BENCHMARK(BM_HomeDashboardWithInspectorRefresh)
    ->ArgNames({ "items", "catalogue", "list" })
    ->Args({ 100'000, 0, 0 })
    ->Args({ 100'000, 1, 0 })
    ->Args({ 100'000, 0, 1 })
    ->Args({ 100'000, 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Shown on the offscreen screen, laid out and painted: what a user sees of a change is the
// dashboard drawn again, not only its figures.
void showAndPaint(QWidget& home, QWidget& inspector)
{
    QCoreApplication::processEvents();
    home.repaint();
    inspector.repaint();
}

// The home dashboard and its inspector, shown side by side and painted once.
struct HomeScreens {
    HomeDashboardView home;
    DashboardInspectorView inspector;

    explicit HomeScreens(Park& p)
        : home(p.services, p.state)
        , inspector(p.services, p.state)
    {
        home.resize(900, 1200);
        inspector.resize(360, 1200);
        home.show();
        inspector.show();
        paint();
    }
    void paint() { showAndPaint(home, inspector); }
};

// The same with the screens: tiles, the three charts drawn anew and the inspector's list, shown
// and painted after each change (second argument as above).
void BM_HomeScreensRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeScreens screens(p);
    int n = 0;
    for (auto _ : state) {
        notifyChange(p, state.range(1) != 0, ++n);
        screens.paint();
    }
}
BENCHMARK(BM_HomeScreensRefresh)
    ->ArgNames({ "items", "catalogue" })
    ->Args({ 100'000, 0 })
    ->Args({ 100'000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A window as the application launches it (its own store opening, every item loaded, the list
// painted, the launch pass done and the window idle), at 1400 × 900 on the offscreen screen.
struct LaunchedWindow {
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath(QStringLiteral("defaults.ini")) };
    std::unique_ptr<AppShell> shell;
    ContentView* content = nullptr;

    explicit LaunchedWindow(int items)
    {
        BenchStoreGenerator::Options options;
        options.items = items;
        const QString base = BenchStoreGenerator::cachedStore(QStringLiteral("dashboards-%1").arg(items), options);
        defaults.set(QStringLiteral("tourCompleted"), true);
        AppStore::Opening opening;
        opening.container = VestaloomDataStore::makeContainer(false, base);
        shell = std::make_unique<AppShell>(
            LaunchOptions::fromArguments({ QStringLiteral("vestaloom"), LaunchOptions::uiTestingArgument }),
            std::move(opening), defaults, std::make_unique<DialogPromptService>());
        shell->finishLaunching();
        MainWindow* window = shell->mainWindows().value(0);
        content = window->findChild<ContentView*>();
        // The launch pass (reference data, widget snapshot) runs once the list has painted: the
        // window is idle once it is done.
        bool launchPassDone = false;
        QObject::connect(content->findChild<LaunchTasks*>(), &LaunchTasks::launchPassFinished,
            [&launchPassDone] { launchPassDone = true; });
        window->resize(1400, 900);
        window->show();
        auto* list = content->findChild<QListView*>(MainWindowIds::itemList);
        QElapsedTimer clock;
        clock.start();
        while ((list->model()->rowCount() == 0 || !launchPassDone) && clock.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // What the launch pass sets going for the dashboards (the park read and ordered on a
        // worker, the home page built out of sight) is done before the window counts as idle.
        const auto prepared = [&] {
            auto* park = shell->services().context->findChild<DashboardPark*>();
            return park && park->figures().ordered && window->findChild<HomeDashboardView*>();
        };
        while (!prepared() && clock.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        settle();
    }
    ~LaunchedWindow()
    {
        shell->finishPendingWork();
        shell.reset();
    }

    MainWindowState& state() const { return content->model().state(); }
    void settle()
    {
        BenchScreenWatch::PaintCount paints;
        BenchScreenWatch::runUntilSettled(paints);
    }
    // The screen of the content column, also when the window shows it in a host that keeps it.
    template <class View> View* column() const
    {
        QWidget* shown = content->contentColumn();
        if (auto* view = qobject_cast<View*>(shown))
            return view;
        return shown ? shown->findChild<View*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }

    // The parts of a destination's screen that show its figures, each with its final content.
    std::vector<BenchScreenWatch::ScreenPaints::Part> parts(SidebarDestination::Kind kind) const
    {
        using Part = BenchScreenWatch::ScreenPaints::Part;
        std::vector<Part> parts;
        if (kind == SidebarDestination::Kind::dashboard) {
            for (int i = 0; i < 7; ++i)
                parts.push_back({ QStringLiteral("tuile %1").arg(i), [this, i]() -> QWidget* {
                                     auto* home = column<HomeDashboardView>();
                                     return home ? home->tiles().value(i) : nullptr;
                                 } });
            for (int i = 0; i < 3; ++i)
                parts.push_back({ QStringLiteral("graphique %1").arg(i), [this, i]() -> QWidget* {
                                     auto* home = column<HomeDashboardView>();
                                     return home ? home->chart(i) : nullptr;
                                 } });
            parts.push_back({ QStringLiteral("équipements récents"), [this]() -> QWidget* {
                                 auto* home = column<HomeDashboardView>();
                                 return home ? home->findChild<QListView*>(DashboardIds::recentList) : nullptr;
                             } });
            parts.push_back({ QStringLiteral("liste de l’inspecteur"),
                [this]() -> QWidget* {
                    auto* inspector = content->window()->findChild<DashboardInspectorView*>();
                    return inspector ? inspector->findChild<QListView*>(DashboardIds::inspectorList) : nullptr;
                },
                [this] {
                    auto* inspector = content->window()->findChild<DashboardInspectorView*>();
                    return inspector && !inspector->model().pending();
                } });
            return parts;
        }
        if (SidebarDestination(kind).isItemList()) {
            parts.push_back({ QStringLiteral("liste des équipements"),
                [this]() -> QWidget* { return content->findChild<QListView*>(MainWindowIds::itemList); } });
            return parts;
        }
        parts.push_back({ QStringLiteral("liste"), [this]() -> QWidget* {
                             auto* view = column<InsightDashboardView>();
                             return view ? view->list() : nullptr;
                         } });
        if (kind == SidebarDestination::Kind::budget)
            parts.push_back({ QStringLiteral("graphique"), [this]() -> QWidget* {
                                 auto* view = column<InsightDashboardView>();
                                 return view ? view->findChild<QWidget*>(DashboardIds::budgetChart) : nullptr;
                             } });
        return parts;
    }

    // Goes to a destination and runs the window's events until its screen has painted its
    // figures; false (with the error given to `state`) when a part never painted.
    bool show(SidebarDestination::Kind kind, benchmark::State& bench)
    {
        BenchScreenWatch::ScreenPaints paints(parts(kind));
        state().setDestination(kind);
        const QStringList missing = paints.wait();
        if (!missing.isEmpty())
            bench.SkipWithError(("never painted: " + missing.join(QStringLiteral(", "))).toStdString().c_str());
        return missing.isEmpty();
    }
    void backToList()
    {
        state().setDestination(SidebarDestination::Kind::all);
        settle();
    }
};

// The first "Accueil" of a launched window: the sidebar's destination chosen, then the window's
// events run until the tiles, the charts, the recent items and the inspector's list have painted
// their figures. Each run launches anew. again_ms: back to the list, then "Accueil" a second time.
void HomeFirstVisit(benchmark::State& state)
{
    double again = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<LaunchedWindow>(int(state.range(0)));
        state.ResumeTiming();
        if (!window->show(SidebarDestination::Kind::dashboard, state))
            break;
        state.PauseTiming();
        window->backToList();
        const auto from = std::chrono::steady_clock::now();
        if (!window->show(SidebarDestination::Kind::dashboard, state))
            break;
        again += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["again_ms"] = benchmark::Counter(again, benchmark::Counter::kAvgIterations);
}
BENCHMARK(HomeFirstVisit)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// A sidebar switch from the item list of a launched window to a dashboard, until its list (and
// the budget's chart) have painted; "Expirés" is the item list narrowed, until it has painted. The window is launched
// once per destination; first_ms is its first switch there, the others follow a return to the list.
void SidebarSwitch(benchmark::State& state, SidebarDestination::Kind kind)
{
    LaunchedWindow window(int(state.range(0)));
    double first = -1;
    for (auto _ : state) {
        const auto from = std::chrono::steady_clock::now();
        if (!window.show(kind, state))
            break;
        if (first < 0)
            first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
        state.PauseTiming();
        window.backToList();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
}
BENCHMARK_CAPTURE(SidebarSwitch, Échéancier, SidebarDestination::Kind::timeline)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(SidebarSwitch, Expirés, SidebarDestination::Kind::expired)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(SidebarSwitch, Budget, SidebarDestination::Kind::budget)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);
BENCHMARK_CAPTURE(SidebarSwitch, Vulnérabilité, SidebarDestination::Kind::vulnerabilities)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

// An edit of one item saved as the user saves it, which moves the dashboard's figures: its price
// (the park's value) and its warranty's length, so that it goes from expired to covered and back
// (the status counts and the charts); then the screens shown and painted.
void HomeScreensRefreshChartChange(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeScreens screens(p);
    // An item bought long enough ago that a year's warranty has ended and ten years' has not.
    WarrantyItem* item = nullptr;
    for (WarrantyItem* candidate : p.items)
        if (candidate->purchaseDate().isValid() && candidate->purchaseDate() < kNow.addYears(-4)
            && candidate->purchaseDate() > kNow.addYears(-6)) {
            item = candidate;
            break;
        }
    if (!item) {
        state.SkipWithError("no item bought four to six years ago");
        return;
    }
    const qint64 months = item->warrantyDurationMonths();
    const std::optional<double> price = item->purchasePrice();
    int n = 0;
    for (auto _ : state) {
        const bool covered = n++ % 2 == 0;
        item->setWarrantyDurationMonths(covered ? 120 : 12);
        item->setPurchasePrice(covered ? 25'000.0 : 50.0);
        p.services.context->save();
        screens.paint();
    }
    item->setWarrantyDurationMonths(months);
    item->setPurchasePrice(price);
    p.services.context->save();
}
BENCHMARK(HomeScreensRefreshChartChange)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(10);

const DashboardSelection selectionChoices[]
    = { DashboardSelection::expirationWindow(30), DashboardSelection::ofStatus(WarrantyStatus::expired),
          DashboardSelection::brand(QStringLiteral("Sans marque")), DashboardSelection::all() };

// A tile or a chart click: the inspector lists the new selection, the tiles and charts redraw.
void BM_HomeSelectionChange(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeDashboardModel home(p.services, p.state);
    DashboardInspectorModel inspector(p.services, p.state);
    int i = 0;
    for (auto _ : state)
        home.select(selectionChoices[i++ % 4]);
}
BENCHMARK(BM_HomeSelectionChange)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_HomeScreensSelectionChange(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeScreens screens(p);
    int i = 0;
    for (auto _ : state) {
        screens.home.model().select(selectionChoices[i++ % 4]);
        screens.paint();
    }
}
BENCHMARK(BM_HomeScreensSelectionChange)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_InsightDashboardRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(1)));
    const auto kind = InsightDashboardView::Kind(state.range(0));
    InsightDashboardView view(p.services, p.state, kind);
    view.resize(900, 1200);
    view.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.refresh();
        QCoreApplication::processEvents();
        view.repaint();
    }
}
BENCHMARK(BM_InsightDashboardRefresh)
    ->ArgNames({ "kind", "items" })
    ->Args({ 0, 100'000 })
    ->Args({ 1, 100'000 })
    ->Args({ 2, 100'000 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_RepairsDashboardRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    RepairsDashboardModel repairs(p.services, p.state);
    for (auto _ : state)
        repairs.refresh();
    state.counters["open"] = double(repairs.openCases().size());
}
BENCHMARK(BM_RepairsDashboardRefresh)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PrintListToPdf(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    QTemporaryDir folder;
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("liste.pdf")));
        DeviceListPrinting::setUpPage(printer);
        const auto document = DeviceListPrinting::makeDocument(
            p.services.context->fetch<WarrantyItem>(), p.services.now(), p.services.calendar);
        pages = DeviceListPrinting::printTo(printer, *document, [](int, int) { return true; });
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintListToPdf)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parks().clear();
    return 0;
}
