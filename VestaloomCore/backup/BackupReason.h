// BackupReason: why a backup was taken, written in its file name and its manifest.
#pragma once

#include "model/ValueEnumeration.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

// Raw values are the case names. Protective backups (taken before something destructive) are
// kept 30 days whatever the rotation says.
enum class BackupReason { scheduled, beforeErase, beforeRestore, beforeMigration, manual };

template <> const QList<BackupReason>& allCases<BackupReason>();
QString rawValue(BackupReason reason);
// Exactly one of the five raw values (compared as they stand); nothing for any other text.
std::optional<BackupReason> backupReasonFromRawValue(QStringView text);
// beforeErase, beforeRestore and beforeMigration.
bool isProtective(BackupReason reason);
inline size_t qHash(BackupReason reason, size_t seed = 0)
{
    return qHash(int(reason), seed);
}
