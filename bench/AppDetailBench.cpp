// The item detail page in a store of 100,000 items: opening the page of an item with three
// warranties, two shared contracts and a receipt (built, laid out and painted), and redrawing it
// after one of its warning toggles is saved.
#include "base/VestaloomClock.h"
#include "detail/DetailIdentifiers.h"
#include "detail/ItemDetailView.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/ScreenFactories.h"
#include "store/VestaloomDataStore.h"
#include "support/BenchAppServices.h"
#include "support/BenchStoreGenerator.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QTimeZone>
#include <benchmark/benchmark.h>

namespace
{
struct Store {
    // No follow-up registered: the toggles' reminders are not measured.
    std::unique_ptr<ModelContainer> container = open();
    BenchAppServices app { *container };
    AppServices& services = app.services;
    QUuid itemId;

    static std::unique_ptr<ModelContainer> open()
    {
        BenchStoreGenerator::Options options;
        options.items = 100'000;
        return VestaloomDataStore::makeContainer(
            false, BenchStoreGenerator::cachedStore(QStringLiteral("detail-100000"), options));
    }

    // The main window's kept item facts exist, as in the application.
    Store()
    {
        prepareItem();
        LiveItemIndex::of(services.context, services.calendar);
    }

    // The middle item of the store, given what it lacks of three warranties, two contracts and a
    // receipt (once: the store file keeps them).
    void prepareItem()
    {
        ModelContext& context = *services.context;
        const auto items = context.fetch<WarrantyItem>();
        WarrantyItem* item = items.at(items.size() / 2);
        itemId = item->id();
        const QDateTime start = item->purchaseDate();
        while (item->warranties().size() < 3) {
            auto* w = context.create<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::supplemental,
                QStringLiteral("Assureur"), start, start.addYears(4), QStringLiteral("C-1"), 7, std::nullopt);
            w->setItem(item);
        }
        while (item->sharedExtensions().size() < 2) {
            auto* c = context.create<SharedWarrantyExtension>(QUuid::createUuid(), QStringLiteral("Pack"),
                QStringLiteral("Assureur"), start, start.addYears(5), 99.0, std::nullopt);
            c->setCoveredItems({ item, items.at(0), items.at(1) });
        }
        if (!item->receiptData()) {
            QImage image(1200, 1600, QImage::Format_RGB32);
            image.fill(Qt::white);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            item->setReceiptData(bytes);
            item->setReceiptFileExtension(QStringLiteral("png"));
            item->setReceiptOCRText(QStringLiteral("FACTURE\nTotal TTC 499,00 €"));
        }
        if (context.hasChanges())
            context.save();
    }
};

Store& store()
{
    static Store opened;
    return opened;
}

void BM_OpenDetailPage(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) {
        ItemDetailView page(s.services, s.itemId, [](const QUuid&) {});
        page.resize(640, 1000);
        page.show();
        benchmark::DoNotOptimize(page.grab());
    }
}
BENCHMARK(BM_OpenDetailPage)->Unit(benchmark::kMillisecond);

// A warning toggle pressed: the item saved, then the page drawn again from the store.
void BM_ToggleAndRedraw(benchmark::State& state)
{
    Store& s = store();
    ItemDetailView page(s.services, s.itemId, [](const QUuid&) {});
    page.resize(640, 1000);
    page.show();
    const QString toggle = QString::fromLatin1(DetailIds::alertPrefix) + QStringLiteral("2");
    for (auto _ : state) {
        page.findChild<QPushButton*>(toggle)->click();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(page.grab());
    }
}
BENCHMARK(BM_ToggleAndRedraw)->Unit(benchmark::kMillisecond);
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
