// BackupAttachment: one receipt, warranty document or extension contract named in a backup.
#include "backup/BackupAttachment.h"

// Turns attachment owners into texts and back: the lookup from text walks the case list and
// compares against the switch's own results, so a new case must be added to both or its text will
// not be read back.
template <> const QList<BackupAttachment::Owner>& allCases<BackupAttachment::Owner>()
{
    static const QList<BackupAttachment::Owner> cases { BackupAttachment::Owner::itemReceipt,
        BackupAttachment::Owner::warrantyDocument, BackupAttachment::Owner::extensionContract };
    return cases;
}

QString rawValue(BackupAttachment::Owner owner)
{
    switch (owner) {
    case BackupAttachment::Owner::itemReceipt:
        return QStringLiteral("itemReceipt");
    case BackupAttachment::Owner::warrantyDocument:
        return QStringLiteral("warrantyDocument");
    case BackupAttachment::Owner::extensionContract:
        return QStringLiteral("extensionContract");
    }
    return {};
}

std::optional<BackupAttachment::Owner> BackupAttachment::ownerFromRawValue(QStringView text)
{
    // The comparison is case-sensitive: "itemReceipt" gives its owner, while "ItemReceipt" matches
    // no case and gives nothing.
    for (Owner owner : allCases<Owner>())
        if (rawValue(owner) == text)
            return owner;
    return std::nullopt;
}
