// Backups at household scale: a first snapshot of 10,000 items with 1,000 receipts of 1 MiB and
// a second one with nothing changed, beside `cp -r` plus `sha256sum` of the same receipt files
// (the physical floor: copying the bytes once and hashing them once), and what syncing each
// blob to the disk before its manifest costs against leaving it to the system's write-back.
#include "support/BenchStoreGenerator.h"

#include "backup/BackupStore.h"
#include "files/AtomicFile.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

#include <sys/stat.h>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kItems = 10'000;
// With 10,000 items, one in ten carries a receipt: 1,000 receipts of 1,048,576 bytes, so each pass
// of a benchmark covers about 1,048.6 MB in the MB/s counters.
constexpr int kReceiptEvery = 10;
constexpr int kReceiptBytes = 1 << 20;

// The store and the receipt files, made once and kept in the temporary folder between runs.
struct Material {
    QString storeBase;
    QString receiptFolder;
    qint64 receiptBytes = 0;
    int receipts = 0;
};

// Distinct content per receipt, as real scans are.
QByteArray receiptContent(int index)
{
    // The buffer can start uninitialised because the fill below covers all of it: the size is a
    // multiple of 4, giving 262,144 whole 32-bit words.
    QByteArray bytes(kReceiptBytes, Qt::Uninitialized);
    // Seeding from the index makes the bytes repeatable, so BlobWrites can regenerate the receipts
    // in memory instead of reading them back from the store or the files.
    QRandomGenerator random(quint32(index) + 1);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

const Material& material()
{
    // The static initialiser runs once per process, on the first call. The benchmarks call
    // material() ahead of their timed parts, so building the store and the files never counts in a
    // figure.
    static const Material m = [] {
        Material out;
        BenchStoreGenerator::Options options;
        options.items = kItems;
        // The item count is part of both the store's name and the receipt folder's, so another
        // kItems gets its own material rather than reusing this one.
        out.storeBase = BenchStoreGenerator::cachedStore(QStringLiteral("backup-%1").arg(kItems), options);
        const QString root = QDir::temp().filePath(QStringLiteral("vestaloom-bench"));
        out.receiptFolder = QDir(root).filePath(QStringLiteral("backup-receipts-%1").arg(kItems));

        auto container = VestaloomDataStore::makeContainer(false, out.storeBase);
        ModelContext& context = *container->mainContext();
        const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();
        // This must be worked out before the mkpath below, which would otherwise make the folder
        // test true on a first run and leave the receipts unwritten. Item 0 is a fair witness for
        // the store because the loop gives it a receipt.
        const bool ready = QFileInfo::exists(out.receiptFolder) && !items.isEmpty()
            && items.first()->hasValue(WarrantyItem::ReceiptData);
        QDir().mkpath(out.receiptFolder);
        // The loop also runs when the material is ready, since the byte and receipt totals are not
        // stored and have to be counted again in each process.
        for (int i = 0; i < items.size(); i += kReceiptEvery) {
            if (!ready) {
                const QByteArray bytes = receiptContent(i);
                items[i]->setReceiptData(bytes);
                items[i]->setReceiptFileExtension(QStringLiteral("pdf"));
                // The index is padded to five digits, so item 120 gives receipt-00120.pdf. The
                // file is closed when it goes out of scope at the end of each pass.
                QFile file(
                    QDir(out.receiptFolder).filePath(QStringLiteral("receipt-%1.pdf").arg(i, 5, 10, QLatin1Char('0'))));
                file.open(QIODevice::WriteOnly);
                file.write(bytes);
            }
            out.receiptBytes += kReceiptBytes;
            ++out.receipts;
        }
        if (!ready)
            context.save();
        return out;
    }();
    return m;
}

// Reports only the time spent in the body, so setup and checks around the call stay out of the
// figure. It works through SetIterationTime, so a benchmark using it must be registered with
// UseManualTime.
template <class Body> void timed(benchmark::State& state, Body body)
{
    const auto start = Clock::now();
    body();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

// Identity of every blob file (inode and change time), to tell whether any was written.
QMap<QString, QPair<quint64, qint64>> blobFiles(const QString& folder)
{
    QMap<QString, QPair<quint64, qint64>> files;
    QDirIterator it(folder + QStringLiteral("/blobs"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info {
        };
        ::stat(QFile::encodeName(path).constData(), &info);
        // Seconds and nanoseconds are joined into one number: 2 s and 5 ns become 2,000,000,005. A
        // file replaced by another shows a new inode, and one rewritten in place a new change
        // time.
        files.insert(
            path, { quint64(info.st_ino), qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec });
    }
    return files;
}

// Opens the container and builds the BackupStore anew on each call, so the time measured around it
// includes opening the store. The context is declared after the container and is therefore
// destroyed before it.
BackupFile snapshot(const Material& m, const QString& folder, const QDateTime& at)
{
    auto container = VestaloomDataStore::makeContainer(false, m.storeBase);
    // A context of its own, as the backup actor makes for each call.
    auto context = container->newContext();
    BackupStore store(folder);
    return store.snapshot(BackupReason::scheduled, at, *context);
}

void BackupFirstSnapshot(benchmark::State& state)
{
    const Material& m = material();
    for (auto _ : state) {
        // A new empty folder per iteration keeps every snapshot a first one. It is deleted at the
        // end of the iteration, outside the timed part.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backups"));
        BackupFile file;
        timed(state, [&] { file = snapshot(m, folder, QDateTime::currentDateTimeUtc()); });
        state.counters["receipts"] = double(m.receipts);
        state.counters["blobFiles"] = double(blobFiles(folder).size());
        state.counters["manifestMB"] = double(file.byteCount) / 1e6;
    }
    // A rate counter is divided by the manual time: three iterations taking 6 s in total give
    // about 3,146 MB / 6 s, or 524 MB/s.
    state.counters["MB/s"]
        = benchmark::Counter(double(m.receiptBytes) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BackupSecondSnapshotUnchanged(benchmark::State& state)
{
    const Material& m = material();
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backups"));
        const QDateTime first = QDateTime::currentDateTimeUtc();
        // The first snapshot is untimed and only fills the folder that the second one finds.
        snapshot(m, folder, first);
        const auto before = blobFiles(folder);
        timed(state, [&] { snapshot(m, folder, first.addSecs(3600)); });
        const auto after = blobFiles(folder);
        int written = 0;
        // A path absent from the earlier map yields a default pair, which differs from a real
        // file's identity, so new blobs count as written too. Blobs that disappeared are not
        // counted.
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value())
                ++written;
        state.counters["blobFilesWritten"] = double(written);
        state.counters["blobFiles"] = double(after.size());
    }
    // The rate is over the receipt bytes the snapshot covers, not the bytes it wrote, which keeps
    // it comparable with the first snapshot's.
    state.counters["MB/s"]
        = benchmark::Counter(double(m.receiptBytes) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void CopyAndHashFloor(benchmark::State& state)
{
    const Material& m = material();
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        // Because of the &&, a failed copy skips the hashing and its exit code becomes the
        // shell's, which is tested after the timing. The relative names resolve in the temporary
        // working directory.
        const QString script = QStringLiteral("cp -r '%1' copy && sha256sum copy/* > sums").arg(m.receiptFolder);
        timed(state, [&] {
            shell.start(QStringLiteral("sh"), { QStringLiteral("-c"), script });
            // -1 waits without limit; the default of 30 seconds could cut a slow copy short.
            shell.waitForFinished(-1);
        });
        if (shell.exitCode() != 0)
            state.SkipWithError(shell.readAllStandardError().constData());
    }
    state.counters["MB/s"]
        = benchmark::Counter(double(m.receiptBytes) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The receipts written as blobs are: one atomic write each, synced (range(0) = 1) or deferred.
void BlobWrites(benchmark::State& state)
{
    const Material& m = material();
    const AtomicFile::Durability durability
        = state.range(0) ? AtomicFile::Durability::synced : AtomicFile::Durability::deferred;
    // All contents are generated before the loop and held in memory, about 1 GB, so that the timed
    // part has only writing to do.
    QList<QByteArray> receipts;
    for (int i = 0; i < m.receipts; ++i)
        receipts.append(receiptContent(i * kReceiptEvery));
    for (auto _ : state) {
        QTemporaryDir dir;
        timed(state, [&] {
            for (qsizetype i = 0; i < receipts.size(); ++i) {
                const QString path = dir.filePath(QStringLiteral("blob-%1").arg(i));
                if (AtomicFile::write(path, receipts[i], { std::nullopt, durability }) != 0)
                    state.SkipWithError("write failed");
            }
        });
    }
    state.SetLabel(state.range(0) ? "synced" : "deferred");
    state.counters["MB/s"]
        = benchmark::Counter(double(m.receiptBytes) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Argument 0 runs the deferred writes and 1 the synced ones.
BENCHMARK(BlobWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(CopyAndHashFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BackupFirstSnapshot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BackupSecondSnapshotUnchanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
