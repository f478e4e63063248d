// BackupStore: restoring a backup by adding what is missing and putting the attachments back.
#include "backup/BackupStore.h"

#include "base/CoreLog.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"

#include <QHash>

namespace
{

template <class T> void keepFirst(QHash<QUuid, T*>& index, const QUuid& id, T* record)
{
    if (!index.contains(id))
        index.insert(id, record);
}

} // namespace

BackupRestoreResult BackupStore::restore(const BackupManifest& manifest, ModelContext& context)
{
    BackupRestoreResult result;
    result.report = DataTransferService::importArchive(manifest.archive, context);

    // Owners by identifier, first record found winning when two share one (the store does not
    // forbid it).
    QHash<QUuid, WarrantyItem*> items;
    QHash<QUuid, DeviceWarranty*> warranties;
    QHash<QUuid, WarrantyExtension*> extensions;
    for (WarrantyItem* item : context.fetch<WarrantyItem>()) {
        keepFirst(items, item->id(), item);
        for (DeviceWarranty* warranty : item->warranties())
            keepFirst(warranties, warranty->id(), warranty);
        for (WarrantyExtension* extension : item->extensions())
            keepFirst(extensions, extension->id(), extension);
    }

    for (const BackupAttachment& attachment : manifest.attachments) {
        QByteArray bytes;
        try {
            bytes = m_blobs.data(attachment.digest);
        } catch (const BackupBlobStore::StoreError&) {
            ++result.attachmentsMissing;
            continue;
        }
        bool placed = false;
        switch (attachment.owner) {
        case BackupAttachment::Owner::itemReceipt:
            if (WarrantyItem* item = items.value(attachment.ownerID)) {
                item->setReceiptData(bytes);
                item->setReceiptFileExtension(attachment.fileExtension);
                placed = true;
            }
            break;
        case BackupAttachment::Owner::warrantyDocument:
            if (DeviceWarranty* warranty = warranties.value(attachment.ownerID)) {
                warranty->setDocumentData(bytes);
                warranty->setDocumentFileExtension(attachment.fileExtension);
                placed = true;
            }
            break;
        case BackupAttachment::Owner::extensionContract:
            if (WarrantyExtension* extension = extensions.value(attachment.ownerID)) {
                extension->setContractData(bytes);
                placed = true;
            }
            break;
        }
        if (placed)
            ++result.attachmentsRestored;
        else
            ++result.attachmentsMissing;
    }

    qCInfo(Log::backup(), "Restauration : %s pièces recollées, %s manquantes",
        qUtf8Printable(Log::pub(result.attachmentsRestored)), qUtf8Printable(Log::pub(result.attachmentsMissing)));
    return result;
}
