// BackupStore: taking a snapshot of the record book into the folder.
#include "backup/BackupStore.h"

#include "backup/BackupFileIO.h"
#include "backup/BackupRotation.h"
#include "base/CoreLog.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceError.h"
#include "persistence/SlicedRead.h"
#include "transfer/ArchiveCoding.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <deque>
#include <exception>

namespace
{

// The bytes of an externally stored attachment. When the object has not loaded them yet they are
// read from the store without being kept on the object, so a snapshot of a thousand receipts
// holds a few of them in memory at a time instead of all of them for the context’s life.
std::optional<QByteArray> attachmentBytes(PersistentModel& object, int property)
{
    if (!object.isLoaded(property) && object.persistentIdentifier() != 0) {
        if (!object.hasValue(property))
            return std::nullopt;
        const QVariant stored = object.modelContext()->loadExternal(&object, property);
        if (!stored.isValid())
            return std::nullopt;
        return stored.toByteArray();
    }
    const QVariant value = object.value(property);
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

// Stores the attachments' bytes while the next ones are read: hashing dominates a first
// snapshot, so it runs on a few threads. Bytes are read on the context's thread (the only one
// that may use it); at most a few attachments are in flight, so memory stays bounded whatever
// the number of receipts; the manifest keeps the order of collection.
class AttachmentCollector
{
public:
    explicit AttachmentCollector(BackupBlobStore& blobs)
        : m_blobs(blobs)
    {
    }
    ~AttachmentCollector()
    {
        // After a failure, wait for the stores still running: they use m_blobs.
        for (Pending& p : m_pending)
            p.digest.waitForFinished();
    }

    void add(BackupAttachment::Owner owner, const QUuid& ownerID, QByteArray bytes,
        const std::optional<QString>& fileExtension)
    {
        BackupAttachment attachment { owner, ownerID, BlobDigest(), bytes.size(), fileExtension };
        BackupBlobStore* blobs = &m_blobs;
        QFuture<Stored> digest = QtConcurrent::run(&pool(), [blobs, bytes = std::move(bytes)]() -> Stored {
            try {
                return { blobs->store(bytes), nullptr };
            } catch (...) {
                return { BlobDigest(), std::current_exception() };
            }
        });
        m_pending.push_back({ std::move(attachment), std::move(digest) });
        if (qsizetype(m_pending.size()) > 2 * pool().maxThreadCount())
            takeFirst();
    }

    QList<BackupAttachment> finish()
    {
        while (!m_pending.empty())
            takeFirst();
        return std::move(m_done);
    }

private:
    struct Stored {
        BlobDigest digest;
        std::exception_ptr error;
    };
    struct Pending {
        BackupAttachment attachment;
        QFuture<Stored> digest;
    };

    // Threads of their own, so backups neither wait for nor hold up the global pool's work.
    struct HashingPool : QThreadPool {
        HashingPool() { setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 8)); }
    };
    static QThreadPool& pool()
    {
        static HashingPool threads;
        return threads;
    }

    // A failure to store a blob ends the collection, and the snapshot, with its error.
    void takeFirst()
    {
        Pending first = std::move(m_pending.front());
        m_pending.pop_front();
        Stored stored = first.digest.result();
        if (stored.error)
            std::rethrow_exception(stored.error);
        first.attachment.digest = std::move(stored.digest);
        m_done.append(std::move(first.attachment));
    }

    BackupBlobStore& m_blobs;
    std::deque<Pending> m_pending;
    QList<BackupAttachment> m_done;
};

// Hands the attachments of one item to the collector, in the manifest's order.
void collectAttachments(AttachmentCollector& collector, WarrantyItem& item)
{
    using Owner = BackupAttachment::Owner;
    if (auto receipt = attachmentBytes(item, WarrantyItem::ReceiptData))
        collector.add(Owner::itemReceipt, item.id(), std::move(*receipt), item.receiptFileExtension());
    for (DeviceWarranty* warranty : item.warranties())
        if (auto document = attachmentBytes(*warranty, DeviceWarranty::DocumentData))
            collector.add(
                Owner::warrantyDocument, warranty->id(), std::move(*document), warranty->documentFileExtension());
    for (WarrantyExtension* extension : item.extensions())
        if (auto contract = attachmentBytes(*extension, WarrantyExtension::ContractData))
            collector.add(Owner::extensionContract, extension->id(), std::move(*contract), std::nullopt);
}

// Items read per slice: a few megabytes of records, few enough reads of the reference rows.
constexpr int kItemsPerSlice = 2000;

} // namespace

BackupFile BackupStore::snapshot(
    BackupReason reason, const QDateTime& at, ModelContext& context, const QSet<QString>& keeping)
{
    // The records are read a slice at a time, through a context of the snapshot's own that no one
    // else holds objects of, and the manifest goes to the file as it is written, its items'
    // records made one at a time (the export's own records, so it holds what a JSON export read
    // back would): a large store's backup holds neither its records, its archive nor its text
    // whole. Attachments are stored as their items are read; the manifest lists them last.
    const std::unique_ptr<ModelContext> reading = context.container()->newContext();
    SlicedRead read(*reading, WarrantyItem::descriptor(), kItemsPerSlice);
    read.next();
    const DataTransferService::Archive references = DataTransferService::archive({},
        reading->fetch<VestaloomSchemaV5::Manufacturer>(), reading->fetch<VestaloomSchemaV5::Brand>(),
        reading->fetch<VestaloomSchemaV5::Vendor>(), reading->fetch<VestaloomSchemaV5::Buyer>(),
        reading->fetch<VestaloomSchemaV5::EquipmentCategory>(), reading->fetch<VestaloomSchemaV5::ItemTag>());
    AttachmentCollector collector(m_blobs);
    QList<WarrantyItem*> slice = reading->fetch<WarrantyItem>();
    qsizetype sliceStart = 0;
    DataTransferService::ItemRecord record;
    const auto itemAt = [&](qsizetype i) -> const DataTransferService::ItemRecord& {
        while (i - sliceStart >= slice.size()) {
            sliceStart += slice.size();
            // One read transaction: the slices hold every counted item.
            if (!read.next())
                throw PersistenceError(PersistenceError::Code::Sqlite, QStringLiteral("backup read ended early"));
            slice = reading->fetch<WarrantyItem>();
        }
        WarrantyItem& item = *slice[i - sliceStart];
        collectAttachments(collector, item);
        record = DataTransferService::ItemRecord(item);
        return record;
    };
    const DataTransferService::ItemSource source { read.count(), itemAt };
    const QString url = m_directory + QLatin1Char('/') + BackupRotation::filename(at, reason);
    QList<BackupAttachment> attachments;
    const auto attachmentsWritten = [&]() -> const QList<BackupAttachment>& {
        attachments = collector.finish();
        return attachments;
    };
    qint64 size = 0;
    // Flushed: a manifest cut short by a power failure would stop every purge until removed.
    BackupFileIO::writeAtomically(url, [&](QIODevice& file) {
        size = BackupManifest::write(file, at, reason, references, source, attachmentsWritten);
        return size >= 0;
    });

    const BackupManifest written(at, reason, {}, attachments);
    qCInfo(Log::backup(), "Sauvegarde %s : %s appareils, %s octets de manifeste, %s octets de pièces",
        qUtf8Printable(Log::pub(rawValue(reason))), qUtf8Printable(Log::pub(read.count())),
        qUtf8Printable(Log::pub(size)), qUtf8Printable(Log::pub(written.attachmentBytes())));

    const BackupFile file { url, at, reason, size };
    // The manifest just written is not read back: its digests are at hand.
    prune(at, m_calendar, keeping, { { file.id(), written.digests() } });
    return file;
}
