// AppError: cases, messages and equality.
#include "store/AppError.h"

#include "base/CoreStrings.h"

#include <QtGlobal>

namespace
{

// Keys of the core string table; QT_TRANSLATE_NOOP lets lupdate collect them.
const char* messageKey(AppError::Case errorCase)
{
    // There is no default label, so a compiler that checks enum switches can point out a case
    // added without a message. A key containing %1 must belong to a case whose factory passes a
    // value.
    switch (errorCase) {
    case AppError::Case::attachmentTooLarge:
        // %1 receives the limit as display text: for the 20 MiB maximum, AttachmentLimits::read
        // passes a string such as "21 Mo".
        return QT_TRANSLATE_NOOP(
            "VestaloomCore", "Ce fichier dépasse la taille acceptée (%1). Choisissez-en un plus léger ou réduisez-le.");
    case AppError::Case::csvMissingColumn:
        return QT_TRANSLATE_NOOP("VestaloomCore", "La colonne obligatoire « %1 » est absente de l’en-tête.");
    case AppError::Case::calendarRequiresSignedApp:
        return QT_TRANSLATE_NOOP("VestaloomCore",
            "L’accès à Calendrier nécessite la version signée de l’application avec sa description de "
            "confidentialité.");
    case AppError::Case::calendarAccessDenied:
        return QT_TRANSLATE_NOOP("VestaloomCore", "L’accès à Calendrier n’a pas été autorisé.");
    case AppError::Case::calendarHasNoWritableSource:
        return QT_TRANSLATE_NOOP("VestaloomCore", "Aucune source de calendrier modifiable n’est disponible.");
    case AppError::Case::documentFormatUnsupported:
        return QT_TRANSLATE_NOOP("VestaloomCore", "Format de document non pris en charge.");
    case AppError::Case::documentUnreadable:
        return QT_TRANSLATE_NOOP("VestaloomCore", "Le document n’a pas pu être analysé.");
    case AppError::Case::databaseUnavailable:
        return QT_TRANSLATE_NOOP("VestaloomCore", "La base de données Vestaloom n’est pas disponible.");
    case AppError::Case::csvNotUTF8:
        return QT_TRANSLATE_NOOP("VestaloomCore", "Le fichier n’est pas un texte lisible (UTF-8 attendu).");
    case AppError::Case::csvHasNoRows:
        return QT_TRANSLATE_NOOP("VestaloomCore", "Le fichier ne contient aucune ligne de données.");
    }
    // Reached only if the enum holds a value outside its named cases, which is undefined behaviour
    // here; the return after it merely gives the function a value on every path.
    Q_UNREACHABLE();
    return "";
}

} // namespace

// m_what is computed by errorDescription(), which reads m_case and m_value. Members are
// initialised in the order the header declares them, so m_what must stay declared after both.
AppError::AppError(Case errorCase, std::optional<QString> value)
    : m_case(errorCase)
    , m_value(std::move(value))
    , m_what(errorDescription().toUtf8())
{
}

AppError AppError::attachmentTooLarge(const QString& limit)
{
    return { Case::attachmentTooLarge, limit };
}
AppError AppError::csvMissingColumn(const QString& column)
{
    return { Case::csvMissingColumn, column };
}
AppError AppError::calendarRequiresSignedApp()
{
    // With no value, errorDescription() looks the key up without arguments, and two such errors
    // are equal as soon as their cases match.
    return { Case::calendarRequiresSignedApp, std::nullopt };
}
AppError AppError::calendarAccessDenied()
{
    return { Case::calendarAccessDenied, std::nullopt };
}
AppError AppError::calendarHasNoWritableSource()
{
    return { Case::calendarHasNoWritableSource, std::nullopt };
}
AppError AppError::documentFormatUnsupported()
{
    return { Case::documentFormatUnsupported, std::nullopt };
}
AppError AppError::documentUnreadable()
{
    return { Case::documentUnreadable, std::nullopt };
}
AppError AppError::databaseUnavailable()
{
    return { Case::databaseUnavailable, std::nullopt };
}
AppError AppError::csvNotUTF8()
{
    return { Case::csvNotUTF8, std::nullopt };
}
AppError AppError::csvHasNoRows()
{
    return { Case::csvHasNoRows, std::nullopt };
}

QString AppError::errorDescription() const
{
    const char* key = messageKey(m_case);
    // The presence of a value decides, not the case or the text: an empty column name still goes
    // through LP and fills %1.
    if (m_value)
        return LP(key, { *m_value });
    return L(key);
}

const char* AppError::what() const noexcept
{
    // The pointer refers to bytes owned by this object, so it must not be kept after the error is
    // destroyed.
    return m_what.constData();
}
