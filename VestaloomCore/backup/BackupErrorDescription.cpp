// describeBackupError: the French text shown or logged for an error raised by backup work.
#include "backup/BackupErrorDescription.h"

#include "backup/BackupBlobStore.h"
#include "backup/BackupFileError.h"
#include "backup/BackupManifest.h"
#include "base/CoreStrings.h"
#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"
#include "store/StoreErrorDescription.h"
#include "transfer/ArchiveCodingError.h"

QString describeBackupError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackupFileError& e) {
        return e.message();
    } catch (const BackupManifest::ManifestError& e) {
        return e.message();
    } catch (const BackupBlobStore::StoreError& e) {
        return e.message();
    } catch (const ArchiveCodingError& e) {
        return e.message();
    } catch (const PersistenceError& e) {
        return describeStoreError(e); // SQLite's text and SQL stay in the log
    } catch (const AppError& e) {
        return e.errorDescription();
    } catch (const FileReadError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return L("Erreur inconnue.");
}
