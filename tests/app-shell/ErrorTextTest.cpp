// The one text of every error a screen can show: French, never a library's or the system's own words.
#include "shell/ErrorText.h"

#include "backup/BackupBlobStore.h"
#include "backup/BackupFileError.h"
#include "backup/BackupManifest.h"
#include "integrations/CalendarFile.h"
#include "integrations/NotificationCenter.h"
#include "model/RepairCaseStatus.h"
#include "persistence/PersistenceError.h"
#include "recognition/ReceiptTextRecognizer.h"
#include "records/RepairCaseError.h"
#include "records/SavedItemFilterError.h"
#include "store/AppError.h"
#include "store/FileReadError.h"
#include "transfer/ArchiveCodingError.h"

#include <QRegularExpression>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <sqlite3.h>
#include <stdexcept>

namespace
{
using Code = PersistenceError::Code;

// Holds a table of errors, each paired with the exact French sentence expected for it, and runs
// every row through one loop. A row stores a function instead of a text, so the sentence is built
// inside the loop, under the trace that names the row. Most rows wrap an error object for
// errorText, and the last ones call fileWriteErrorText with a path and a system error number.
// After the exact comparison, each text is also searched for words that belong to the libraries
// underneath.
struct Case {
    const char* what;
    std::function<QString()> text;
    QString expected;
};

// Keeps a copy of the error under its own type E, so errorText receives the very class the row
// built and not a copy cut down to a base class. The copy also lets the temporary made in the
// table end before the function is called.
template <class E> std::function<QString()> textOf(E error)
{
    return [error] { return errorText(error); };
}

// The expected sentences hold accents, « » and typographic apostrophes, which take several bytes
// each in UTF-8. Decoding through fromUtf8 keeps them whole, where a Latin-1 conversion would turn
// each byte into a character of its own.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TEST(ErrorText, EveryErrorAScreenCanShowReadsInFrench)
{
    // Shared by two rows on purpose: SQLITE_BUSY and SQLITE_LOCKED_SHAREDCACHE must read the same.
    // The second is an extended code, 262, which is SQLITE_LOCKED (6) plus 1 << 8, so a mapping
    // that compares only with the primary code 6 would miss it.
    const QString busy
        = s("La base de données Vestaloom est occupée par un autre programme. Réessayez dans un instant.");
    // Several rows carry an English detail, such as "database is locked" or a D-Bus error name,
    // that must not appear in the result. The receipt and archive rows carry a French sentence
    // that must come through unchanged. An exception of the standard library falls back to the
    // general sentence. In the write rows only the file name is quoted, "/parti/liste.csv" giving
    // « liste.csv », while the backup row quotes its whole path. A number without a sentence of
    // its own, 4242, is shown as it is.
    const Case cases[] = {
        { "application", textOf(AppError::csvHasNoRows()), s("Le fichier ne contient aucune ligne de données.") },
        { "application with a value", textOf(AppError::csvMissingColumn(QStringLiteral("titre"))),
            s("La colonne obligatoire « titre » est absente de l’en-tête.") },
        { "unreadable file", textOf(FileReadError(FileReadError::Reason::unreadable, QStringLiteral("/a"))),
            s("Le fichier n’a pas pu être lu.") },
        { "not a regular file", textOf(FileReadError(FileReadError::Reason::notARegularFile, QStringLiteral("/a"))),
            s("Ce n’est pas un fichier ordinaire : choisissez un fichier enregistré sur le disque.") },
        { "store busy", textOf(PersistenceError(Code::Sqlite, QStringLiteral("database is locked"), SQLITE_BUSY)),
            busy },
        { "store table locked",
            textOf(
                PersistenceError(Code::Sqlite, QStringLiteral("database table is locked"), SQLITE_LOCKED_SHAREDCACHE)),
            busy },
        { "store read-only",
            textOf(PersistenceError(
                Code::Sqlite, QStringLiteral("attempt to write a readonly database"), SQLITE_READONLY)),
            s("La base de données Vestaloom n’a pas pu être lue ou écrite. Vérifiez le disque et les droits d’accès "
              "au dossier de Vestaloom.") },
        { "store object gone", textOf(PersistenceError(Code::InvalidObject, QStringLiteral("no such row"))),
            s("Vos modifications n’ont pas pu être enregistrées : une fiche a été modifiée ou supprimée "
              "entre-temps.") },
        { "calendar unreadable", textOf(CalendarFileError(CalendarFileError::Kind::unreadable)),
            s("Le calendrier n’a pas pu être lu.") },
        { "calendar unwritable", textOf(CalendarFileError(CalendarFileError::Kind::unwritable)),
            s("Le calendrier n’a pas pu être enregistré.") },
        { "notification service",
            textOf(NotificationCenterError("org.freedesktop.DBus.Error.ServiceUnknown: The name is not activatable")),
            s("Le service de notifications du bureau a refusé la demande.") },
        { "receipt reader", textOf(ReceiptTextRecognitionError(s("La reconnaissance du texte a échoué."))),
            s("La reconnaissance du texte a échoué.") },
        { "repair case rule", textOf(RepairCaseError::emptySummary()), s("La description du dossier est vide.") },
        { "saved search rule", textOf(SavedItemFilterError::emptyName()),
            s("Le nom de la recherche enregistrée est vide.") },
        { "archive", textOf(ArchiveCodingError(s("Le fichier n’est pas une sauvegarde JSON."))),
            s("Le fichier n’est pas une sauvegarde JSON.") },
        { "backup file",
            textOf(BackupFileError(BackupFileError::Operation::writing, QStringLiteral("/sauvegardes/x.json"), EACCES)),
            s("Impossible d’écrire le fichier de sauvegarde « /sauvegardes/x.json » (accès refusé).") },
        { "backup manifest", textOf(BackupManifest::ManifestError::futureVersion(3, 2)),
            s("Cette sauvegarde vient d’une version plus récente de Vestaloom (format 3, cette version lit jusqu’au "
              "format 2).") },
        { "backup attachment", textOf(BackupBlobStore::StoreError::missing(BlobDigest(QStringLiteral("ab12")))),
            s("La pièce jointe ab12 est absente de la sauvegarde.") },
        { "library", textOf(std::runtime_error("basic_string::_M_create")), s("Une erreur inattendue est survenue.") },
        { "memory", textOf(std::bad_alloc()), s("Une erreur inattendue est survenue.") },
        { "write, missing folder", [] { return fileWriteErrorText(QStringLiteral("/parti/liste.csv"), ENOENT); },
            s("Le fichier « liste.csv » n’a pas pu être enregistré (le fichier ou le dossier n’existe pas).") },
        { "write, refused", [] { return fileWriteErrorText(QStringLiteral("/x/liste.csv"), EACCES); },
            s("Le fichier « liste.csv » n’a pas pu être enregistré (accès refusé).") },
        { "write, full disk", [] { return fileWriteErrorText(QStringLiteral("/x/liste.csv"), ENOSPC); },
            s("Le fichier « liste.csv » n’a pas pu être enregistré (le disque est plein).") },
        { "write, read-only disk", [] { return fileWriteErrorText(QStringLiteral("/x/liste.csv"), EROFS); },
            s("Le fichier « liste.csv » n’a pas pu être enregistré (le disque est en lecture seule).") },
        { "write, unknown number", [] { return fileWriteErrorText(QStringLiteral("/x/liste.csv"), 4242); },
            s("Le fichier « liste.csv » n’a pas pu être enregistré (erreur système n° 4242).") },
    };
    // Words of SQLite, D-Bus, the C library or the C++ library: none may reach a screen.
    const QRegularExpression foreign(QStringLiteral(
        "database|locked|readonly|No such|denied|Permission|space|DBus|activatable|basic_string|bad_alloc"));
    for (const Case& c : cases) {
        // Names the row in each failure of this turn; the checks below do not stop the loop, so
        // one run reports every wrong row.
        SCOPED_TRACE(c.what);
        const QString text = c.text();
        EXPECT_EQ(text, c.expected);
        // Independent of the expected column: a foreign word copied into both the code and the
        // table would pass the comparison above but fail here. The search is case-sensitive and
        // matches inside words, so a French sentence containing « espace » would also fail,
        // because of "space".
        EXPECT_FALSE(text.contains(foreign)) << text.toStdString();
    }
}
