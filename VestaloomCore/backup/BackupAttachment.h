// BackupAttachment: one receipt, warranty document or extension contract named in a backup.
#pragma once

#include "backup/BlobDigest.h"
#include "model/ValueEnumeration.h"

#include <QString>
#include <QUuid>
#include <optional>

// The bytes themselves live in the blob store under `digest`; the attachment says which record
// they belong to, so a restore can put them back on whatever record bears `ownerID`.
struct BackupAttachment {
    // Raw values are the case names.
    enum class Owner { itemReceipt, warrantyDocument, extensionContract };

    Owner owner = Owner::itemReceipt;
    QUuid ownerID;
    BlobDigest digest;
    qint64 byteCount = 0;
    // Absent for extension contracts, whose record keeps no extension.
    std::optional<QString> fileExtension;

    bool operator==(const BackupAttachment&) const = default;

    // Exactly one of the three raw values; nothing for any other text.
    static std::optional<Owner> ownerFromRawValue(QStringView text);
};

template <> const QList<BackupAttachment::Owner>& allCases<BackupAttachment::Owner>();
QString rawValue(BackupAttachment::Owner owner);
