// Store errors as the user reads them: one French text by what went wrong, never SQLite's text or SQL.
#include "store/StoreErrorDescription.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

// Feeds describeStoreError one error per row of a table and checks how the French text begins and
// that the technical message does not leak into it. The rows cover both the error's own code and,
// for the general SQLite code, the result code that SQLite gave. Only the start of each text is
// compared, so its ending can change without touching the test.
TEST(StoreErrorDescription, EachKindOfFailureHasItsFrenchTextAndNoDetail)
{
    using Code = PersistenceError::Code;
    struct Case {
        const char* what;
        PersistenceError error;
        const char* expectedStart;
    };
    // Two rows share this message, which mentions a full disk. With SQLITE_FULL it must give the
    // full-disk text, with the foreign-key code the general one, so the result code decides and
    // not the wording.
    const QString sql = QStringLiteral("INSERT INTO \"WarrantyItem\" (pk) VALUES (?): database or disk is full");
    const Case cases[] = {
        { "damage", PersistenceError(Code::Damaged, QStringLiteral("database disk image is malformed"), SQLITE_CORRUPT),
            "La base de données Vestaloom est endommagée." },
        { "newer store", PersistenceError(Code::NewerStoreVersion, QStringLiteral("stamped 6.0.0")),
            "Cette base de données a été enregistrée par une version plus récente de Vestaloom." },
        { "unknown store", PersistenceError(Code::UnknownStoreVersion, QStringLiteral("no match")),
            "Cette base de données n’est pas reconnue par Vestaloom" },
        { "full disk", PersistenceError(Code::Sqlite, sql, SQLITE_FULL), "Le disque est plein" },
        { "busy", PersistenceError(Code::Sqlite, QStringLiteral("database is locked"), SQLITE_BUSY),
            "La base de données Vestaloom est occupée" },
        { "constraint", PersistenceError(Code::Sqlite, sql, SQLITE_CONSTRAINT_FOREIGNKEY),
            "La base de données Vestaloom a rencontré une erreur" },
        { "deleted elsewhere", PersistenceError(Code::InvalidObject, QStringLiteral("A Cabinet was deleted")),
            "Vos modifications n’ont pas pu être enregistrées" },
    };
    for (const Case& k : cases) {
        // Names the row in a failure report, since the checks are the same for each.
        SCOPED_TRACE(k.what);
        const QString text = describeStoreError(k.error);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(k.expectedStart))) << text.toStdString();
        EXPECT_FALSE(text.contains(k.error.message())) << text.toStdString();
        // The check above looks for the complete message; this one also catches a fragment of its
        // SQL.
        EXPECT_FALSE(text.contains(QLatin1String("INSERT")));
    }
}
