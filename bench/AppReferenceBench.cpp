// The reference tables at scale: the device-warranty table of a store of 100,000 items that has
// been through the launch pass (300,000 warranties) opened (and searched at once), searched and
// sorted, and a keystroke in a table of 5,000 vendors.
#include "base/VestaloomClock.h"
#include "model/DeviceWarranty.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "reference/ReferenceTableFrame.h"
#include "reference/ReferenceTableModel.h"
#include "reference/ReferenceTableView.h"
#include "reference/ReferenceTables.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"
#include "store/ReferenceDataMigrator.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchAppServices.h"
#include "support/BenchStoreGenerator.h"

#include <QApplication>
#include <QLocale>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <map>

namespace
{
using Kind = ScreenFactories::ReferenceKind;

// The services of a table over one store, its records already loaded (as in a running window).
struct Services {
    std::unique_ptr<ModelContainer> container;
    BenchAppServices app { *container };
    AppServices& services = app.services;

    explicit Services(std::unique_ptr<ModelContainer> opened)
        : container(std::move(opened))
    {
        services.context->fetch<WarrantyItem>();
        services.context->fetch<DeviceWarranty>();
        services.context->fetch<Vendor>();
    }
};

// Dropped before the application object, whose end they must not outlive.
std::map<int, std::unique_ptr<Services>>& stores()
{
    static std::map<int, std::unique_ptr<Services>> open;
    return open;
}

// The store as a user has it: the launch pass has given every item its warranty record.
Services& itemStore()
{
    std::unique_ptr<Services>& services = stores()[0];
    if (!services) {
        BenchStoreGenerator::Options options;
        options.items = 100'000;
        const QString path = BenchStoreGenerator::cachedStore(QStringLiteral("reference-launched-100000"), options);
        services = std::make_unique<Services>(VestaloomDataStore::makeContainer(false, path));
        ReferenceDataMigrator::migrate(*services->services.context, services->services.calendar, true);
        services->services.context->fetch<DeviceWarranty>();
    }
    return *services;
}

Services& vendorStore()
{
    std::unique_ptr<Services>& services = stores()[1];
    if (!services) {
        services = std::make_unique<Services>(VestaloomDataStore::makeInMemoryContainer());
        ModelContext& context = *services->services.context;
        for (int i = 0; i < 5'000; ++i)
            context.insert(std::make_unique<Vendor>(QUuid::createUuid(), QStringLiteral("Magasin %1 Électro").arg(i),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, VestaloomClock::now()));
        context.save();
    }
    return *services;
}

std::unique_ptr<ReferenceTableView> openTable(Services& s, Kind kind)
{
    std::unique_ptr<ReferenceTableView> view(makeReferenceTable(s.services, kind, nullptr));
    view->resize(900, 700);
    view->show();
    QApplication::processEvents();
    return view;
}

std::map<Kind, std::unique_ptr<ReferenceTableView>>& tables()
{
    static std::map<Kind, std::unique_ptr<ReferenceTableView>> open;
    return open;
}

ReferenceTableView& table(Kind kind)
{
    auto& slot = tables()[kind];
    if (!slot)
        slot = openTable(kind == Kind::vendor ? vendorStore() : itemStore(), kind);
    return *slot;
}

void BM_WarrantyTableOpen(benchmark::State& state)
{
    Services& s = itemStore();
    for (auto _ : state) {
        auto view = openTable(s, Kind::deviceWarranty);
        benchmark::DoNotOptimize(view->frame().model().rowCount());
    }
    state.counters["rows"] = double(table(Kind::deviceWarranty).frame().model().rowCount());
}
BENCHMARK(BM_WarrantyTableOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The table opened and searched at once: the search waits for every row's searched texts, read
// on the window's thread and folded on a worker, which an opening alone leaves for later.
void BM_WarrantyTableOpenAndSearch(benchmark::State& state)
{
    Services& s = itemStore();
    for (auto _ : state) {
        auto view = openTable(s, Kind::deviceWarranty);
        view->frame().model().setSearch(QStringLiteral("lave"));
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->frame().model().rowCount());
    }
}
BENCHMARK(BM_WarrantyTableOpenAndSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keystroke in the search field, the view repainted: the longer query, then the shorter one
// in turn (a letter typed, then erased); both keep a real share of the rows.
void keystroke(benchmark::State& state, Kind kind, const QString& shorter, const QString& longer)
{
    ReferenceTableView& view = table(kind);
    ReferenceTableModel& model = view.frame().model();
    model.setSearch(shorter);
    QApplication::processEvents();
    bool typed = false;
    qint64 shown = 0;
    for (auto _ : state) {
        model.setSearch((typed = !typed) ? longer : shorter);
        QApplication::processEvents();
        shown += model.rowCount();
    }
    state.counters["shown"] = benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
    if (shown == 0)
        state.SkipWithError("the query matches no row");
    model.setSearch(QString());
}

// Typed "lave" → "lave-": the washing machines' two warranties each, a tenth of the table.
void BM_WarrantyTableKeystroke(benchmark::State& state)
{
    keystroke(state, Kind::deviceWarranty, QStringLiteral("lave"), QStringLiteral("lave-"));
}
BENCHMARK(BM_WarrantyTableKeystroke)->Unit(benchmark::kMillisecond);

// "lave" → "perc": neither query holds the other, so every keystroke searches every row.
void BM_WarrantyTableKeystrokeUnrelated(benchmark::State& state)
{
    keystroke(state, Kind::deviceWarranty, QStringLiteral("lave"), QStringLiteral("perc"));
}
BENCHMARK(BM_WarrantyTableKeystrokeUnrelated)->Unit(benchmark::kMillisecond);

// "magasin 1" → "magasin 12": 1,111 vendors, then 111.
void BM_VendorTableKeystroke(benchmark::State& state)
{
    keystroke(state, Kind::vendor, QStringLiteral("magasin 1"), QStringLiteral("magasin 12"));
}
BENCHMARK(BM_VendorTableKeystroke)->Unit(benchmark::kMillisecond);

// A click on "Organisme" (a text column): the first one makes the collation keys, the next
// ones only sort over them.
void BM_WarrantyTableSortByProvider(benchmark::State& state)
{
    ReferenceTableModel& model = table(Kind::deviceWarranty).frame().model();
    for (auto _ : state) {
        model.clickColumn(2);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WarrantyTableSortByProvider)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WarrantyTableSortByProvider)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_WarrantyTableSortByEnd(benchmark::State& state)
{
    ReferenceTableModel& model = table(Kind::deviceWarranty).frame().model();
    for (auto _ : state) {
        model.clickColumn(3);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WarrantyTableSortByEnd)->Unit(benchmark::kMillisecond)->Iterations(6);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tables().clear();
    stores().clear();
    return 0;
}
