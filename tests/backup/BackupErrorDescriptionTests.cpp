// The text a failed backup shows: each error's own French message, the store's without SQLite's words.
#include "backup/BackupErrorDescription.h"
#include "backup/BackupFileError.h"
#include "backup/BackupManifest.h"
#include "persistence/PersistenceError.h"
#include "store/AppError.h"
#include "store/StoreErrorDescription.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

// Passes one error of each kind through describeBackupError and compares the text with what the
// user should read. Store and application errors must give the same words as their own
// descriptions, while a foreign exception or a thrown value that is no exception gets a general
// sentence. The checks after the table make sure that no SQL or English from SQLite slips through.
TEST(BackupErrorDescription, EachErrorGivesTheTextMeantForTheUser)
{
    using Code = PersistenceError::Code;
    // Carries a whole SQL statement in its text, so a description that passed the text on would be
    // caught below.
    const PersistenceError fullDisk(Code::Sqlite,
        QStringLiteral("INSERT INTO \"WarrantyItem\" (pk) VALUES (?): database or disk is full"), SQLITE_FULL);
    const PersistenceError damaged(Code::Damaged, QStringLiteral("database disk image is malformed"), SQLITE_CORRUPT);
    const BackupFileError unwritable(
        BackupFileError::Operation::writing, QStringLiteral("/sauvegardes/x.json"), ENOSPC);
    const auto manifest = BackupManifest::ManifestError::futureVersion(2, 1);
    struct Case {
        const char* what;
        // An exception_ptr can hold any thrown value, which is what lets the table include the
        // plain integer 42.
        std::exception_ptr error;
        QString expected;
    };
    const Case cases[] = {
        { "store, full disk", std::make_exception_ptr(fullDisk), describeStoreError(fullDisk) },
        { "store, damaged", std::make_exception_ptr(damaged), describeStoreError(damaged) },
        { "backup file", std::make_exception_ptr(unwritable),
            QStringLiteral(
                "Impossible d’écrire le fichier de sauvegarde « /sauvegardes/x.json » (le disque est plein).") },
        { "manifest", std::make_exception_ptr(manifest), manifest.message() },
        { "application", std::make_exception_ptr(AppError::csvHasNoRows()),
            AppError::csvHasNoRows().errorDescription() },
        // A library's English text stays in the log.
        { "other", std::make_exception_ptr(std::runtime_error("boom")),
            QStringLiteral("Une erreur inattendue est survenue.") },
        { "not an exception", std::make_exception_ptr(42), QStringLiteral("Erreur inconnue.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describeBackupError(c.error), c.expected);
    }
    // The table compares store errors with describeStoreError, so it would still pass if both let
    // SQLite's words through. These checks look at the text itself.
    const QString full = describeBackupError(std::make_exception_ptr(fullDisk));
    EXPECT_TRUE(full.startsWith(QStringLiteral("Le disque est plein"))) << full.toStdString();
    EXPECT_FALSE(full.contains(QLatin1String("INSERT")));
    EXPECT_FALSE(describeBackupError(std::make_exception_ptr(damaged)).contains(QLatin1String("malformed")));
}
