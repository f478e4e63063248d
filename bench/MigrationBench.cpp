// Opening a version 1 store of 10,000 items: the four stages must cost the same with or without attachments.
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "schema-history/LegacyStoreWriter.h"
#include "schema-history/v3/Brand.h"
#include "schema-history/v3/DeviceWarranty.h"
#include "schema-history/v3/EquipmentCategory.h"
#include "schema-history/v3/ItemTag.h"
#include "schema-history/v3/Vendor.h"
#include "schema-history/v3/WarrantyExtension.h"
#include "schema-history/v3/WarrantyItem.h"
#include "store/VestaloomDataStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{

namespace V3 = VestaloomSchemaV3;

constexpr int itemCount = 10000;

QDateTime day(int n)
{
    return QDateTime(QDate(2015, 1, 1).addDays(n), QTime(12, 0), QTimeZone::utc());
}

// A household book as release 1 wrote it: reference rows, each item linked to them with two
// warranties, one extension and two tags; every tenth item carries a receipt of `receiptBytes`.
void writeVersion1Store(const QString& path, int receiptBytes)
{
    auto container = LegacyStoreWriter::open(QVersionNumber(1, 0, 0), path);
    ModelContext& context = *container->mainContext();
    std::vector<V3::Brand*> brands;
    std::vector<V3::Vendor*> vendors;
    std::vector<V3::EquipmentCategory*> categories;
    std::vector<V3::ItemTag*> tags;
    for (int i = 0; i < 100; ++i) {
        brands.push_back(context.create<V3::Brand>());
        brands.back()->setName(QStringLiteral("Marque %1").arg(i));
        vendors.push_back(context.create<V3::Vendor>());
        vendors.back()->setCompanyName(QStringLiteral("Magasin %1").arg(i));
    }
    for (int i = 0; i < 20; ++i) {
        categories.push_back(context.create<V3::EquipmentCategory>());
        categories.back()->setName(QStringLiteral("Catégorie %1").arg(i));
        tags.push_back(context.create<V3::ItemTag>());
        tags.back()->setName(QStringLiteral("Étiquette %1").arg(i));
    }
    // One buffer shared by every receipt: the file holds each copy, memory holds one.
    const QByteArray receipt(receiptBytes, 'r');
    for (int i = 0; i < itemCount; ++i) {
        auto* item = context.create<V3::WarrantyItem>();
        item->setTitle(QStringLiteral("Appareil %1").arg(i));
        item->setBrand(brands[size_t(i % 100)]->name());
        item->setBrandEntity(brands[size_t(i % 100)]);
        item->setVendorEntity(vendors[size_t((i * 7) % 100)]);
        item->setCategoryEntity(categories[size_t(i % 20)]);
        item->setTags({ tags[size_t(i % 20)], tags[size_t((i + 7) % 20)] });
        item->setPurchaseDate(day(i % 3650));
        item->setPurchasePrice(50.0 + i % 2000);
        item->setSerialNumber(QStringLiteral("SN-%1").arg(i, 7, 10, QLatin1Char('0')));
        item->setAlertLeadDays({ 30, 7 });
        if (receiptBytes > 0 && i % 10 == 0) {
            item->setReceiptData(receipt);
            item->setReceiptFileExtension(QStringLiteral("jpg"));
        }
        for (int w = 0; w < 2; ++w) {
            auto* warranty = context.create<V3::DeviceWarranty>();
            warranty->setKindRawValue(w == 0 ? QStringLiteral("Fabricant") : QStringLiteral("Légale"));
            warranty->setStartDate(day(i % 3650));
            warranty->setEndDate(day(i % 3650 + 730));
            warranty->setItem(item);
        }
        auto* extension = context.create<V3::WarrantyExtension>();
        extension->setProvider(QStringLiteral("Extension Plus"));
        extension->setDurationMonths(24);
        extension->setItem(item);
    }
    context.save();
}

QString benchFolder()
{
    return QDir::temp().filePath(QStringLiteral("vestaloom-bench"));
}

// The pristine version 1 file, written once and reused by later runs.
QString version1Template(int receiptBytes)
{
    const QString path
        = QDir(benchFolder())
              .filePath(
                  QStringLiteral("migration-v1-%1-items-%2-byte-receipts.store").arg(itemCount).arg(receiptBytes));
    if (!QFileInfo::exists(path))
        writeVersion1Store(path, receiptBytes);
    return path;
}

// A fresh copy of the template where the store factory looks for it, under `base`, flushed to
// disk so that the system writing back a large copy does not weigh on the timed opening.
void placeCopy(const QString& templatePath, const QString& base)
{
    const QString target = VestaloomDataStore::storeURL(base, false);
    QDir().mkpath(QFileInfo(target).path());
    std::filesystem::copy_file(
        templatePath.toStdString(), target.toStdString(), std::filesystem::copy_options::overwrite_existing);
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Opening through the store factory runs the four stages; the time is the container's creation.
void OpenVersion1Store(benchmark::State& state)
{
    const int receiptBytes = int(state.range(0));
    const QString templatePath = version1Template(receiptBytes);
    const QString base = QDir(benchFolder()).filePath(QStringLiteral("migration-work"));
    double closing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        placeCopy(templatePath, base);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        auto container = VestaloomDataStore::makeContainer(false, base);
        state.SetIterationTime(seconds(timer));
        state.PauseTiming();
        if (container->migrationStagesRun() != 4)
            state.SkipWithError("the store was not migrated from version 1");
        timer.restart();
        container.reset(); // the write-ahead log goes back into the file
        closing += seconds(timer);
        state.ResumeTiming();
    }
    QDir(base).removeRecursively();
    state.counters["store_MiB"] = double(QFileInfo(templatePath).size()) / (1024.0 * 1024.0);
    state.counters["receipt_MiB"] = double(itemCount / 10) * receiptBytes / (1024.0 * 1024.0);
    state.counters["close_ms"] = benchmark::Counter(closing * 1000.0, benchmark::Counter::kAvgIterations);
}

// For comparison: the same store once migrated, opened again without any stage.
void OpenMigratedStore(benchmark::State& state)
{
    const int receiptBytes = int(state.range(0));
    const QString base = QDir(benchFolder()).filePath(QStringLiteral("migration-current-%1").arg(receiptBytes));
    placeCopy(version1Template(receiptBytes), base);
    VestaloomDataStore::makeContainer(false, base);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto container = VestaloomDataStore::makeContainer(false, base);
        state.SetIterationTime(seconds(timer));
        if (container->migrationStagesRun() != 0)
            state.SkipWithError("the store was not current");
    }
    QDir(base).removeRecursively();
}

} // namespace

BENCHMARK(OpenVersion1Store)
    ->ArgName("receiptBytes")
    ->Arg(0)
    ->Arg(64 * 1024)
    ->Arg(1024 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(OpenMigratedStore)
    ->ArgName("receiptBytes")
    ->Arg(0)
    ->Arg(1024 * 1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
