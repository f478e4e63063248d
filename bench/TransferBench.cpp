// The exchange formats at household scale: JSON archive export and import, CSV import, beside
// the sqlite3 command-line tool importing the same rows into plain tables (the physical floor).
#include "support/BenchStoreGenerator.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/CSVImportService.h"
#include "transfer/DataTransferService.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace
{

using Clock = std::chrono::steady_clock;

// What every benchmark of one size works on, made once: the source store, its archive and CSV.
struct Material {
    QString sourceBase; // folder of the generated store
    QByteArray json;
    DataTransferService::Archive archive;
    QByteArray csv;
    QString floorFolder; // items.csv, warranties.csv, extensions.csv, export.csv
};

QString csvField(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

template <class T> QString optionalField(const std::optional<T>& value)
{
    if (!value)
        return QString();
    if constexpr (std::is_same_v<T, QString>)
        return csvField(*value);
    else if constexpr (std::is_same_v<T, QUuid>)
        return value->toString(QUuid::WithoutBraces);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value->toString(Qt::ISODate);
    else
        return QString::number(*value);
}

// The rows of the archive as three plain CSV files, one table each, every column of the record.
void writeFloorFiles(const DataTransferService::Archive& archive, const QString& folder)
{
    QFile items(folder + QStringLiteral("/items.csv"));
    QFile warranties(folder + QStringLiteral("/warranties.csv"));
    QFile extensions(folder + QStringLiteral("/extensions.csv"));
    items.open(QIODevice::WriteOnly);
    warranties.open(QIODevice::WriteOnly);
    extensions.open(QIODevice::WriteOnly);
    QTextStream i(&items), w(&warranties), e(&extensions);
    for (const auto& r : archive.items) {
        QStringList tagIDs;
        for (const QUuid& id : r.tagIDs.value_or(QList<QUuid>()))
            tagIDs.append(id.toString(QUuid::WithoutBraces));
        QStringList leads;
        for (qint64 d : r.alertLeadDays.value_or(QList<qint64>()))
            leads.append(QString::number(d));
        i << r.id.toString(QUuid::WithoutBraces) << ',' << csvField(r.title) << ',' << csvField(r.category) << ','
          << csvField(r.brand) << ',' << optionalField(r.manufacturerID) << ',' << optionalField(r.modelNumber) << ','
          << optionalField(r.serialNumber) << ',' << r.purchaseDate.toString(Qt::ISODate) << ','
          << r.warrantyDurationMonths << ',' << optionalField(r.purchasePrice) << ',' << r.currency << ','
          << optionalField(r.vendor) << ',' << optionalField(r.notes) << ',' << optionalField(r.brandID) << ','
          << optionalField(r.vendorID) << ',' << optionalField(r.buyerID) << ',' << optionalField(r.categoryID) << ','
          << csvField(tagIDs.join(QLatin1Char(' '))) << ',' << leads.join(QLatin1Char(' ')) << ','
          << (r.isSampleData.value_or(false) ? 1 : 0) << ',' << optionalField(r.repairability) << ','
          << optionalField(r.replacementValue) << ',' << optionalField(r.lifecycle) << ','
          << optionalField(r.lifecycleDate) << ',' << optionalField(r.resalePrice) << '\n';
        for (const auto& x : r.warranties.value_or(QList<DataTransferService::WarrantyRecord>())) {
            w << x.id.toString(QUuid::WithoutBraces) << ',' << r.id.toString(QUuid::WithoutBraces) << ','
              << csvField(x.kind) << ',' << csvField(x.providerName) << ',' << x.startDate.toString(Qt::ISODate) << ','
              << x.endDate.toString(Qt::ISODate) << ',' << optionalField(x.contractNumber) << ','
              << optionalField(x.alertLeadDays) << ',' << optionalField(x.notes) << '\n';
        }
        for (const auto& x : r.extensions) {
            e << x.id.toString(QUuid::WithoutBraces) << ',' << r.id.toString(QUuid::WithoutBraces) << ','
              << csvField(x.provider) << ',' << optionalField(x.cost) << ',' << x.durationMonths << ','
              << x.startDate.toString(Qt::ISODate) << ',' << (x.isRenewable ? 1 : 0) << ','
              << optionalField(x.renewalFrequencyMonths) << ',' << optionalField(x.nextRenewalDate) << ','
              << optionalField(x.notes) << '\n';
        }
    }
}

template <class T> QList<T*> all(ModelContext& context)
{
    return context.fetch<T>();
}

QByteArray exportAll(ModelContext& c)
{
    return DataTransferService::json(all<WarrantyItem>(c), all<Manufacturer>(c), all<Brand>(c), all<Vendor>(c),
        all<Buyer>(c), all<EquipmentCategory>(c), all<ItemTag>(c));
}

Material& material(int items)
{
    static std::map<int, std::unique_ptr<Material>> made;
    std::unique_ptr<Material>& m = made[items];
    if (m)
        return *m;
    m = std::make_unique<Material>();
    BenchStoreGenerator::Options options;
    options.items = items;
    m->sourceBase = BenchStoreGenerator::cachedStore(QStringLiteral("transfer-%1").arg(items), options);
    auto container = VestaloomDataStore::makeContainer(false, m->sourceBase);
    ModelContext& context = *container->mainContext();
    m->json = exportAll(context);
    m->archive = DataTransferService::decodeJSON(m->json);
    m->csv = DataTransferService::csv(all<WarrantyItem>(context));
    m->floorFolder = QDir::temp().filePath(QStringLiteral("vestaloom-bench/transfer-floor-%1").arg(items));
    QDir().mkpath(m->floorFolder);
    writeFloorFiles(m->archive, m->floorFolder);
    QFile exported(m->floorFolder + QStringLiteral("/export.csv"));
    exported.open(QIODevice::WriteOnly);
    exported.write(m->csv);
    return *m;
}

// A copy of the source store in a fresh folder (the store file and its WAL companions).
QString copyOfSource(const Material& m, const QTemporaryDir& into)
{
    const QString from = QFileInfo(VestaloomDataStore::storeURL(m.sourceBase, false)).absolutePath();
    const QString to = QFileInfo(VestaloomDataStore::storeURL(into.path(), false)).absolutePath();
    QDir().mkpath(to);
    for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(file.absoluteFilePath(), to + QLatin1Char('/') + file.fileName());
    return into.path();
}

template <class Body> void timed(benchmark::State& state, Body body)
{
    const auto start = Clock::now();
    body();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void JsonExport(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    auto container = VestaloomDataStore::makeContainer(false, m.sourceBase);
    ModelContext& context = *container->mainContext();
    context.fetch<WarrantyItem>(); // loaded as the screens hold them
    for (auto _ : state)
        timed(state, [&] { benchmark::DoNotOptimize(exportAll(context)); });
    state.counters["MB"] = double(m.json.size()) / 1e6;
}

// The writing alone, from records already made: what the export costs beyond reading the model.
void JsonEncode(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    for (auto _ : state)
        timed(state, [&] { benchmark::DoNotOptimize(DataTransferService::encodeArchive(m.archive)); });
}

void JsonDecode(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    for (auto _ : state)
        timed(state, [&] { benchmark::DoNotOptimize(DataTransferService::decodeJSON(m.json)); });
}

void JsonImportIntoEmptyStore(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    for (auto _ : state) {
        QTemporaryDir folder;
        auto container = VestaloomDataStore::makeContainer(false, folder.path());
        DataTransferService::ImportReport report;
        timed(state, [&] {
            report = DataTransferService::importArchive(
                DataTransferService::decodeJSON(m.json), *container->mainContext());
        });
        state.counters["created"] = double(report.createdItems);
    }
}

void JsonImportIntoStoreHoldingThem(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString base = copyOfSource(m, folder);
        auto container = VestaloomDataStore::makeContainer(false, base);
        DataTransferService::ImportReport report;
        timed(state, [&] {
            report = DataTransferService::importArchive(
                DataTransferService::decodeJSON(m.json), *container->mainContext());
        });
        state.counters["skipped"] = double(report.skippedItems);
    }
}

void CsvImportIntoEmptyStore(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    for (auto _ : state) {
        QTemporaryDir folder;
        auto container = VestaloomDataStore::makeContainer(false, folder.path());
        CSVImportService::Report report;
        timed(state, [&] {
            report = CSVImportService::importCSV(
                m.csv, *container->mainContext(), QDateTime::currentDateTimeUtc(), QStringLiteral("EUR"));
        });
        state.counters["created"] = double(report.created);
    }
}

// The sqlite3 tool reading CSV files into plain tables of a new database file: no parsing of
// dates or numbers, no identity map, no relationships, no index.
void runSqlite(benchmark::State& state, const QString& folder, const QString& script)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess sqlite;
        sqlite.setWorkingDirectory(folder);
        timed(state, [&] {
            sqlite.start(QStringLiteral("sqlite3"), { dir.filePath(QStringLiteral("floor.db")) });
            sqlite.write(script.toUtf8());
            sqlite.closeWriteChannel();
            sqlite.waitForFinished(-1);
        });
        if (sqlite.exitCode() != 0)
            state.SkipWithError(sqlite.readAllStandardError().constData());
    }
}

void SqliteFloorArchiveRows(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    runSqlite(state, m.floorFolder,
        QStringLiteral(
            "PRAGMA journal_mode=WAL;\n"
            "CREATE TABLE items(id, title, category, brand, manufacturerID, modelNumber, serialNumber, purchaseDate,"
            " warrantyDurationMonths, purchasePrice, currency, vendor, notes, brandID, vendorID, buyerID, categoryID,"
            " tagIDs, alertLeadDays, isSampleData, repairability, replacementValue, lifecycle, lifecycleDate, "
            "resalePrice);\n"
            "CREATE TABLE warranties(id, itemID, kind, providerName, startDate, endDate, contractNumber, "
            "alertLeadDays, notes);\n"
            "CREATE TABLE extensions(id, itemID, provider, cost, durationMonths, startDate, isRenewable,"
            " renewalFrequencyMonths, nextRenewalDate, notes);\n"
            ".mode csv\n"
            "BEGIN;\n"
            ".import items.csv items\n"
            ".import warranties.csv warranties\n"
            ".import extensions.csv extensions\n"
            "COMMIT;\n"));
}

void SqliteFloorCsvRows(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    runSqlite(state, m.floorFolder,
        QStringLiteral("PRAGMA journal_mode=WAL;\n"
                       "CREATE TABLE items(nom, categorie, marque, fabricant, modele, serie, achat, expiration, "
                       "statut, prix, cout,"
                       " devise, vendeur, acheteur, tags, reparabilite, remplacement, etat);\n"
                       ".mode csv\n"
                       ".separator ;\n"
                       "BEGIN;\n"
                       ".import --skip 1 export.csv items\n"
                       "COMMIT;\n"));
}

} // namespace

BENCHMARK(JsonExport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(JsonEncode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(JsonDecode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(JsonImportIntoEmptyStore)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(JsonImportIntoStoreHoldingThem)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(SqliteFloorArchiveRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(CsvImportIntoEmptyStore)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(SqliteFloorCsvRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
