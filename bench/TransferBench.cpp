// The exchange formats at household scale: JSON archive export and import, CSV import, beside
// their floor: the sqlite3 command-line tool inserting the rows each import writes into an empty
// store made as the application makes it (its tables, column encoding, indexes and foreign keys).
// The tool reading the records into plain tables is measured too, as the bare cost of the bytes.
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
#include "persistence/StoreSchema.h"
#include "store/VestaloomDataStore.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/CSVImportService.h"
#include "transfer/DataTransferService.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>

namespace
{

using Clock = std::chrono::steady_clock;

// The rows an import wrote into an empty store, one CSV file per table ("<table>.csv", a header
// line of column names, NULL written as kNull), tables in an order where every table comes after
// those its rows point to.
struct SchemaRows {
    QString folder;
    QList<std::pair<QString, QStringList>> tables; // name and columns
};

// What every benchmark of one size works on, made once: the source store, its archive and CSV.
struct Material {
    QString sourceBase; // folder of the generated store
    QByteArray json;
    DataTransferService::Archive archive;
    QByteArray csv;
    // This run's own folder, so that two runs at once never write over each other's files.
    std::unique_ptr<QTemporaryDir> floorDir;
    QString floorFolder; // items.csv, warranties.csv, extensions.csv, export.csv
    SchemaRows archiveRows;
    SchemaRows csvRows;
};

const QString kNull = QStringLiteral("#NULL#");

// Runs a script through the sqlite3 tool on a database, in a working folder; its standard output.
QByteArray sqliteOutput(const QString& database, const QString& folder, const QString& script)
{
    QProcess sqlite;
    sqlite.setWorkingDirectory(folder);
    sqlite.start(QStringLiteral("sqlite3"), { database });
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(-1);
    if (sqlite.exitCode() != 0)
        qFatal("sqlite3: %s", sqlite.readAllStandardError().constData());
    return sqlite.readAllStandardOutput();
}

// Tables first, then those pointing to them: a row written before the row it points to would
// make SQLite look for its children at every later parent row.
QStringList parentsFirst(const QMultiMap<QString, QString>& pointsTo, const QStringList& tables)
{
    QStringList order;
    QSet<QString> seen;
    const std::function<void(const QString&)> place = [&](const QString& table) {
        if (seen.contains(table))
            return; // placed already, or on a cycle
        seen.insert(table);
        for (const QString& parent : pointsTo.values(table))
            if (tables.contains(parent))
                place(parent);
        order.append(table);
    };
    for (const QString& table : tables)
        place(table);
    return order;
}

SchemaRows schemaRows(const QString& folder, const std::function<void(ModelContext&)>& import)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QTemporaryDir store;
    {
        auto container = VestaloomDataStore::makeContainer(false, store.path());
        import(*container->mainContext());
    }
    const QString file = VestaloomDataStore::storeURL(store.path(), false);
    QStringList tables;
    QMultiMap<QString, QString> pointsTo;
    const QList<QByteArray> lines = sqliteOutput(file, folder,
        QStringLiteral("SELECT m.name, coalesce(f.\"table\", '') FROM sqlite_master AS m"
                       " LEFT JOIN pragma_foreign_key_list(m.name) AS f WHERE m.type = 'table'"
                       " AND m.name NOT LIKE 'sqlite%' AND m.name <> '%1';")
            .arg(StoreSchema::metadataTable()))
                                        .split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.split('|');
        if (parts.size() != 2)
            continue;
        const QString table = QString::fromUtf8(parts[0]);
        if (!tables.contains(table))
            tables.append(table);
        if (!parts[1].isEmpty())
            pointsTo.insert(table, QString::fromUtf8(parts[1]));
    }
    QString dump = QStringLiteral(".headers on\n.mode csv\n.nullvalue %1\n").arg(kNull);
    for (const QString& table : tables)
        dump += QStringLiteral(".once %1.csv\nSELECT * FROM \"%1\";\n").arg(table);
    sqliteOutput(file, folder, dump);
    SchemaRows rows { folder, {} };
    for (const QString& table : parentsFirst(pointsTo, tables)) {
        QFile csv(folder + QLatin1Char('/') + table + QStringLiteral(".csv"));
        csv.open(QIODevice::ReadOnly);
        const QString header = QString::fromUtf8(csv.readLine()).trimmed();
        if (!header.isEmpty()) // no header: the import wrote no row there
            rows.tables.append({ table, header.split(QLatin1Char(',')) });
    }
    return rows;
}

// The sqlite3 tool's script inserting the rows: each file read into a temporary table, then
// inserted with NULLs restored, the columns' types converting the texts as they would values bound.
QString schemaInsertScript(const SchemaRows& rows)
{
    QString script = QStringLiteral("PRAGMA foreign_keys = ON;\nPRAGMA synchronous = NORMAL;\n"
                                    "PRAGMA cache_size = -65536;\n.mode csv\nBEGIN;\n");
    for (const auto& [table, columns] : rows.tables) {
        QStringList values;
        for (const QString& column : columns)
            values.append(QStringLiteral("NULLIF(\"%1\", '%2')").arg(column, kNull));
        script += QStringLiteral(".import --schema temp %1.csv rows_%1\n"
                                 "INSERT INTO \"%1\" (%2) SELECT %3 FROM temp.\"rows_%1\";\n")
                      .arg(table, columns.join(QLatin1Char(',')), values.join(QStringLiteral(", ")));
    }
    return script + QStringLiteral("COMMIT;\n");
}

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
    QDir().mkpath(QDir::temp().filePath(QStringLiteral("vestaloom-bench")));
    m->floorDir = std::make_unique<QTemporaryDir>(
        QDir::temp().filePath(QStringLiteral("vestaloom-bench/transfer-floor-%1-XXXXXX").arg(items)));
    m->floorFolder = m->floorDir->path();
    writeFloorFiles(m->archive, m->floorFolder);
    QFile exported(m->floorFolder + QStringLiteral("/export.csv"));
    exported.open(QIODevice::WriteOnly);
    exported.write(m->csv);
    m->archiveRows = schemaRows(m->floorFolder + QStringLiteral("/archive-rows"),
        [&](ModelContext& into) { DataTransferService::importArchive(m->archive, into); });
    m->csvRows = schemaRows(m->floorFolder + QStringLiteral("/csv-rows"), [&](ModelContext& into) {
        CSVImportService::importCSV(m->csv, into, QDateTime::currentDateTimeUtc(), QStringLiteral("EUR"));
    });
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

double seconds(const std::function<void()>& body)
{
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The archive import, decoding included, into a new empty store.
double jsonImportSeconds(const Material& m, qint64& created)
{
    QTemporaryDir folder;
    auto container = VestaloomDataStore::makeContainer(false, folder.path());
    return seconds([&] {
        created = DataTransferService::importArchive(DataTransferService::decodeJSON(m.json), *container->mainContext())
                      .createdItems;
    });
}

double csvImportSeconds(const Material& m, qint64& created)
{
    QTemporaryDir folder;
    auto container = VestaloomDataStore::makeContainer(false, folder.path());
    return seconds([&] {
        created = CSVImportService::importCSV(
            m.csv, *container->mainContext(), QDateTime::currentDateTimeUtc(), QStringLiteral("EUR"))
                      .created;
    });
}

void JsonImportIntoEmptyStore(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    qint64 created = 0;
    for (auto _ : state)
        state.SetIterationTime(jsonImportSeconds(m, created));
    state.counters["created"] = double(created);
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
    qint64 created = 0;
    for (auto _ : state)
        state.SetIterationTime(csvImportSeconds(m, created));
    state.counters["created"] = double(created);
}

// The sqlite3 tool running a script on the database `prepare` makes in an empty folder; what it
// wrote on its error output when it failed.
double sqliteSeconds(const QString& folder, const QString& script,
    const std::function<QString(const QTemporaryDir&)>& prepare, QByteArray& error)
{
    QTemporaryDir dir;
    const QString database = prepare(dir);
    QProcess sqlite;
    sqlite.setWorkingDirectory(folder);
    const double time = seconds([&] {
        sqlite.start(QStringLiteral("sqlite3"), { database });
        sqlite.write(script.toUtf8());
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(-1);
    });
    error = sqlite.exitCode() != 0 ? sqlite.readAllStandardError() : QByteArray();
    return time;
}

void runSqlite(benchmark::State& state, const QString& folder, const QString& script,
    const std::function<QString(const QTemporaryDir&)>& prepare)
{
    for (auto _ : state) {
        QByteArray error;
        state.SetIterationTime(sqliteSeconds(folder, script, prepare, error));
        if (!error.isEmpty()) {
            state.SkipWithError(error.constData());
            break;
        }
    }
}

QString newPlainDatabase(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("floor.db"));
}

// An empty store made by the application, closed again before the tool opens it.
QString newStore(const QTemporaryDir& dir)
{
    VestaloomDataStore::makeContainer(false, dir.path());
    return VestaloomDataStore::storeURL(dir.path(), false);
}

// The floor of the archive import: the rows it writes, in the store's tables.
void SqliteSchemaFloorArchiveRows(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    runSqlite(state, m.archiveRows.folder, schemaInsertScript(m.archiveRows), newStore);
}

void SqliteSchemaFloorCsvRows(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    runSqlite(state, m.csvRows.folder, schemaInsertScript(m.csvRows), newStore);
}

// An import and its floor in turn, each into a new empty store, so that their ratio comes from
// the same minutes of a noisy machine: the time given is the import's, "ratio" the median import
// over the median floor.
void pairedWithFloor(benchmark::State& state, const SchemaRows& rows, const std::function<double()>& import)
{
    const QString script = schemaInsertScript(rows);
    std::vector<double> imports, floors;
    for (auto _ : state) {
        const double importTime = import();
        QByteArray error;
        floors.push_back(sqliteSeconds(rows.folder, script, newStore, error));
        if (!error.isEmpty()) {
            state.SkipWithError(error.constData());
            break;
        }
        imports.push_back(importTime);
        state.SetIterationTime(importTime);
    }
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["ratio"] = median(imports) / median(floors);
}

void JsonImportBesideSchemaFloor(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    qint64 created = 0;
    pairedWithFloor(state, m.archiveRows, [&] { return jsonImportSeconds(m, created); });
}

void CsvImportBesideSchemaFloor(benchmark::State& state)
{
    const Material& m = material(int(state.range(0)));
    qint64 created = 0;
    pairedWithFloor(state, m.csvRows, [&] { return csvImportSeconds(m, created); });
}

// The tool reading the records as CSV files into plain tables of a new database file: no parsing
// of dates or numbers, no identity map, no relationships, no index.
void SqlitePlainFloorArchiveRows(benchmark::State& state)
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
            "COMMIT;\n"),
        newPlainDatabase);
}

void SqlitePlainFloorCsvRows(benchmark::State& state)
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
                       "COMMIT;\n"),
        newPlainDatabase);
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
BENCHMARK(SqliteSchemaFloorArchiveRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(SqlitePlainFloorArchiveRows)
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
BENCHMARK(SqliteSchemaFloorCsvRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(JsonImportBesideSchemaFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(CsvImportBesideSchemaFloor)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(SqlitePlainFloorCsvRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
