// describeError: the French text shown for an error raised by the core, backup work included.
#include "backup/BackupErrorDescription.h"

#include "backup/BackupBlobStore.h"
#include "backup/BackupFileError.h"
#include "backup/BackupManifest.h"
#include "base/CoreLog.h"
#include "base/CoreStrings.h"
#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"
#include "store/StoreErrorDescription.h"
#include "transfer/ArchiveCodingError.h"

QString describeError(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const BackupFileError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const BackupManifest::ManifestError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const BackupBlobStore::StoreError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const ArchiveCodingError*>(&error))
        return e->message();
    if (const auto* e = dynamic_cast<const PersistenceError*>(&error))
        return describeStoreError(*e); // SQLite's text and SQL stay in the log
    if (const auto* e = dynamic_cast<const AppError*>(&error))
        return e->errorDescription();
    if (const auto* e = dynamic_cast<const FileReadError*>(&error))
        return e->errorDescription();
    // A library's text is neither French nor meant for the user.
    qCWarning(Log::appDataStore, "Unexpected error: %s", qUtf8Printable(Log::priv(QString::fromUtf8(error.what()))));
    return L("Une erreur inattendue est survenue.");
}

QString describeBackupError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeError(e);
    } catch (...) {
    }
    return L("Erreur inconnue.");
}
