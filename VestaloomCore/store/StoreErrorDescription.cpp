// describeStoreError: the one French text the user sees for an error of the store.
#include "store/StoreErrorDescription.h"

#include "base/CoreStrings.h"
#include "persistence/PersistenceLog.h"

#include <sqlite3.h>

namespace
{
// Turns a store error into a text for the user in two stages. The public function logs the raw
// details, then picks a text by the error's own code. Only the Sqlite code leaves that switch and
// comes here, where the SQLite result code decides.
QString describeSqliteFailure(int sqliteCode)
{
    // Extended result codes keep the primary code in their low byte, so the mask lets one case
    // cover a whole family: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return L("Le disque est plein : vos modifications n’ont pas été enregistrées. Libérez de la place puis "
                 "réessayez.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return L("La base de données Vestaloom est occupée par un autre programme. Réessayez dans un instant.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        return L("La base de données Vestaloom n’a pas pu être lue ou écrite. Vérifiez le disque et les droits "
                 "d’accès au dossier de Vestaloom.");
    // Primary codes without a case of their own, such as SQLITE_CONSTRAINT, get this general text.
    default:
        return L("La base de données Vestaloom a rencontré une erreur : vos modifications n’ont pas été "
                 "enregistrées.");
    }
}
} // namespace

QString describeStoreError(const PersistenceError& error)
{
    // Logged before the switch because nearly every branch returns, and the texts for the user
    // drop the numeric codes.
    qCWarning(persistenceLog) << "Store error" << int(error.code()) << "SQLite" << error.sqliteCode()
                              << error.message();
    // There is no default, so compilers can warn when a new code is left out; such a code would
    // otherwise get a SQLite text.
    switch (error.code()) {
    case PersistenceError::Code::Damaged:
        return L("La base de données Vestaloom est endommagée. Pour ne pas aggraver les dégâts, Vestaloom n’y "
                 "enregistre plus rien jusqu’à sa fermeture et laisse le fichier tel quel. Restaurez une "
                 "sauvegarde pour retrouver vos données.");
    // This text and the next two tell the user that the file was not modified, so code that raises
    // these errors must keep that true.
    case PersistenceError::Code::NewerStoreVersion:
        return L("Cette base de données a été enregistrée par une version plus récente de Vestaloom. Mettez "
                 "Vestaloom à jour pour l’ouvrir ; le fichier n’a pas été modifié.");
    case PersistenceError::Code::UnknownStoreVersion:
        return L("Cette base de données n’est pas reconnue par Vestaloom ; le fichier n’a pas été modifié.");
    case PersistenceError::Code::MigrationFailed:
        return L("La base de données n’a pas pu être mise à jour pour cette version de Vestaloom ; le fichier n’a "
                 "pas été modifié.");
    case PersistenceError::Code::InvalidObject:
        return L("Vos modifications n’ont pas pu être enregistrées : une fiche a été modifiée ou supprimée "
                 "entre-temps.");
    case PersistenceError::Code::FileSystem:
        return L("La base de données n’a pas pu être ouverte.");
    case PersistenceError::Code::InjectedFailure:
        return error.message(); // a test's own text
    case PersistenceError::Code::Sqlite:
        break;
    }
    return describeSqliteFailure(error.sqliteCode());
}
