// BackupReason: why a backup was taken, written in its file name and its manifest.
#include "backup/BackupReason.h"

// backupReasonFromRawValue searches this list, so a case left out of it would still be written by
// rawValue but refused when a file name or manifest is read.
template <> const QList<BackupReason>& allCases<BackupReason>()
{
    static const QList<BackupReason> cases { BackupReason::scheduled, BackupReason::beforeErase,
        BackupReason::beforeRestore, BackupReason::beforeMigration, BackupReason::manual };
    return cases;
}

QString rawValue(BackupReason reason)
{
    // These texts are stored in file names and manifests; changing one makes existing backups
    // unrecognised. Without a default branch, compilers can warn about an unhandled case.
    switch (reason) {
    case BackupReason::scheduled:
        return QStringLiteral("scheduled");
    case BackupReason::beforeErase:
        return QStringLiteral("beforeErase");
    case BackupReason::beforeRestore:
        return QStringLiteral("beforeRestore");
    case BackupReason::beforeMigration:
        return QStringLiteral("beforeMigration");
    case BackupReason::manual:
        return QStringLiteral("manual");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::optional<BackupReason> backupReasonFromRawValue(QStringView text)
{
    // Searching through rawValue keeps reading and writing in step without a second table.
    for (BackupReason reason : allCases<BackupReason>())
        if (rawValue(reason) == text)
            return reason;
    return std::nullopt;
}

bool isProtective(BackupReason reason)
{
    return reason == BackupReason::beforeErase || reason == BackupReason::beforeRestore
        || reason == BackupReason::beforeMigration;
}
