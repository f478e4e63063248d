// The dashboards at 100,000 items: a full refresh of each after a store change, a selection change
// on the home dashboard (figures alone, and with the screens), and the printed list of 10,000
// items to a PDF file with its progress.
#include "dashboards/DashboardInspectorModel.h"
#include "dashboards/DashboardInspectorView.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/DashboardSelection.h"
#include "dashboards/DeviceListPrinting.h"
#include "dashboards/HomeDashboardModel.h"
#include "dashboards/HomeDashboardView.h"
#include "dashboards/InsightDashboardView.h"
#include "dashboards/RepairsDashboardModel.h"
#include "defaults/UserDefaults.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/FailedSaveReporter.h"
#include "shell/PromptService.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchStoreGenerator.h"

#include <QApplication>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <map>

namespace
{
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0), QTimeZone("Europe/Paris"));

// One store per size, opened once with every item loaded.
struct Park {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    UserDefaults defaults { folder.filePath("defaults.ini") };
    DialogPromptService prompts;
    FailedSaveReporter failedSaves { prompts };
    AppServices services;
    MainWindowState state;

    explicit Park(int items)
    {
        BenchStoreGenerator::Options options;
        options.items = items;
        container = VestaloomDataStore::makeContainer(
            false, BenchStoreGenerator::cachedStore(QStringLiteral("dashboards-%1").arg(items), options));
        services.container = container.get();
        services.context = container->mainContext();
        services.now = [] { return kNow; };
        services.calendar = Calendar(QTimeZone("Europe/Paris"));
        services.defaults = &defaults;
        services.prompts = &prompts;
        services.failedSaves = &failedSaves;
        services.context->fetch<WarrantyItem>();
    }
};

Park& park(int items)
{
    static std::map<int, std::unique_ptr<Park>> parks;
    auto& slot = parks[items];
    if (!slot)
        slot = std::make_unique<Park>(items);
    return *slot;
}

// A store change as the dashboard hears it: the park is read again once, then the dashboard's
// figures and the inspector's list follow.
void BM_HomeDashboardWithInspectorRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeDashboardModel home(p.services, p.state);
    DashboardInspectorModel inspector(p.services, p.state);
    DashboardPark& shared = DashboardPark::of(p.services, nullptr);
    for (auto _ : state)
        shared.storeChanged();
}
BENCHMARK(BM_HomeDashboardWithInspectorRefresh)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with the screens: tiles, the three charts drawn anew and the inspector's list.
void BM_HomeScreensRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(0)));
    HomeDashboardView home(p.services, p.state);
    DashboardInspectorView inspector(p.services, p.state);
    home.resize(900, 1200);
    inspector.resize(360, 1200);
    DashboardPark& shared = DashboardPark::of(p.services, nullptr);
    for (auto _ : state)
        shared.storeChanged();
}
BENCHMARK(BM_HomeScreensRefresh)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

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
    HomeDashboardView home(p.services, p.state);
    DashboardInspectorView inspector(p.services, p.state);
    home.resize(900, 1200);
    inspector.resize(360, 1200);
    int i = 0;
    for (auto _ : state)
        home.model().select(selectionChoices[i++ % 4]);
}
BENCHMARK(BM_HomeScreensSelectionChange)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_InsightDashboardRefresh(benchmark::State& state)
{
    Park& p = park(int(state.range(1)));
    const auto kind = InsightDashboardView::Kind(state.range(0));
    InsightDashboardView view(p.services, p.state, kind);
    for (auto _ : state)
        view.refresh();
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
    return 0;
}
