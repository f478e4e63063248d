// Tests of AppError: messages of every case, formatted values and equality.
#include "store/AppError.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Builds errors through AppError's static factories and checks four things: the case, the French
// text, the carried value and equality. The text is read through both errorDescription() and
// what(), so the QString and the UTF-8 bytes must agree. PrintTo is found by GoogleTest through
// argument-dependent lookup, and a failed comparison then prints the case number and message
// instead of raw bytes. The last test installs a translator application-wide and has to remove it
// again, since the other tests expect French.
static void PrintTo(const AppError& error, std::ostream* os)
{
    *os << "AppError(" << int(error.errorCase()) << ", " << error.errorDescription().toStdString() << ")";
}

TEST(AppError, EachCaseShowsItsFrenchMessage)
{
    struct Case {
        AppError error;
        AppError::Case expectedCase;
        QString message;
    };
    // Row order matters here: it must follow the numeric order of the enum, because the loop
    // compares each case with a running counter.
    const std::vector<Case> cases = {
        { AppError::attachmentTooLarge(QStringLiteral("21 Mo")), AppError::Case::attachmentTooLarge,
            QStringLiteral(
                "Ce fichier dépasse la taille acceptée (21 Mo). Choisissez-en un plus léger ou réduisez-le.") },
        { AppError::csvMissingColumn(QStringLiteral("titre")), AppError::Case::csvMissingColumn,
            QStringLiteral("La colonne obligatoire « titre » est absente de l’en-tête.") },
        { AppError::calendarRequiresSignedApp(), AppError::Case::calendarRequiresSignedApp,
            QStringLiteral("L’accès à Calendrier nécessite la version signée de l’application avec sa description de "
                           "confidentialité.") },
        { AppError::calendarAccessDenied(), AppError::Case::calendarAccessDenied,
            QStringLiteral("L’accès à Calendrier n’a pas été autorisé.") },
        { AppError::calendarHasNoWritableSource(), AppError::Case::calendarHasNoWritableSource,
            QStringLiteral("Aucune source de calendrier modifiable n’est disponible.") },
        { AppError::documentFormatUnsupported(), AppError::Case::documentFormatUnsupported,
            QStringLiteral("Format de document non pris en charge.") },
        { AppError::documentUnreadable(), AppError::Case::documentUnreadable,
            QStringLiteral("Le document n’a pas pu être analysé.") },
        { AppError::databaseUnavailable(), AppError::Case::databaseUnavailable,
            QStringLiteral("La base de données Vestaloom n’est pas disponible.") },
        { AppError::csvNotUTF8(), AppError::Case::csvNotUTF8,
            QStringLiteral("Le fichier n’est pas un texte lisible (UTF-8 attendu).") },
        { AppError::csvHasNoRows(), AppError::Case::csvHasNoRows,
            QStringLiteral("Le fichier ne contient aucune ligne de données.") },
    };
    // Pins the integer of each case, from 0 for attachmentTooLarge to 9 for csvHasNoRows, so
    // inserting or reordering a case fails here.
    int order = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(c.error.errorCase(), c.expectedCase);
        EXPECT_EQ(int(c.error.errorCase()), order++);
        EXPECT_EQ(c.error.errorDescription(), c.message);
        // EXPECT_STREQ compares the characters, not the pointers, and the temporary UTF-8 array
        // lives until the comparison is done.
        EXPECT_STREQ(c.error.what(), c.message.toUtf8().constData());
    }
}

TEST(AppError, ValueIsInsertedVerbatimEvenWhenItLooksLikeAPlaceholder)
{
    // The inserted text holds markers itself, so a second substitution pass over the finished
    // message would alter it.
    EXPECT_EQ(AppError::csvMissingColumn(QStringLiteral("%1 %2")).errorDescription(),
        QStringLiteral("La colonne obligatoire « %1 %2 » est absente de l’en-tête."));
}

TEST(AppError, OnlyTheCasesWithATextCarryAValue)
{
    EXPECT_EQ(
        AppError::attachmentTooLarge(QStringLiteral("21 Mo")).value(), std::optional<QString>(QStringLiteral("21 Mo")));
    // A null string still counts as a value: the optional must be engaged, which a comparison with
    // an empty optional would not satisfy.
    EXPECT_EQ(AppError::csvMissingColumn(QString()).value(), std::optional<QString>(QString()));
    EXPECT_FALSE(AppError::csvHasNoRows().value().has_value());
}

TEST(AppError, EqualWhenSameCaseAndSameText)
{
    EXPECT_EQ(AppError::csvHasNoRows(), AppError::csvHasNoRows());
    EXPECT_EQ(
        AppError::attachmentTooLarge(QStringLiteral("21 Mo")), AppError::attachmentTooLarge(QStringLiteral("21 Mo")));
    // Same case with another text, then same text with another case: equality has to look at both
    // parts.
    EXPECT_NE(
        AppError::attachmentTooLarge(QStringLiteral("21 Mo")), AppError::attachmentTooLarge(QStringLiteral("21 MB")));
    EXPECT_NE(
        AppError::csvMissingColumn(QStringLiteral("titre")), AppError::attachmentTooLarge(QStringLiteral("titre")));
    EXPECT_NE(AppError::csvNotUTF8(), AppError::csvHasNoRows());
}

TEST(AppError, IsCaughtAsAStandardException)
{
    try {
        throw AppError::databaseUnavailable();
    } catch (const std::exception& error) {
        // Reading through the base reference shows that what() is overridden and still gives the
        // French text.
        EXPECT_STREQ(error.what(), "La base de données Vestaloom n’est pas disponible.");
    }
}

namespace
{

// Stands in for a compiled translation of the core string table.
class EnglishTable : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // The key is the source text with %1 still in it, so a lookup made after inserting "titre"
        // would miss and leave the message French.
        if (QByteArrayView(context) == "VestaloomCore"
            && QString::fromUtf8(sourceText)
                == QStringLiteral("La colonne obligatoire « %1 » est absente de l’en-tête."))
            return QStringLiteral("The required column “%1” is missing from the header.");
        // A null string tells Qt that this table has no translation, so the lookup falls back to
        // the source text.
        return {};
    }
    // With no file loaded, the base class would report itself empty although translate() does have
    // an entry.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(AppError, MessageIsLookedUpInTheCoreTableBeforeTheValueGoesIn)
{
    EnglishTable table;
    QCoreApplication::installTranslator(&table);
    // Both messages are built while the table is installed and kept as strings, so the checks can
    // run after its removal.
    const QString translated = AppError::csvMissingColumn(QStringLiteral("titre")).errorDescription();
    const QString untouched = AppError::csvHasNoRows().errorDescription();
    QCoreApplication::removeTranslator(&table);

    EXPECT_EQ(translated, QStringLiteral("The required column “titre” is missing from the header."));
    EXPECT_EQ(untouched, QStringLiteral("Le fichier ne contient aucune ligne de données."));
}
