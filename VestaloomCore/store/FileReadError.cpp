// FileReadError: messages.
#include "store/FileReadError.h"

#include "base/CoreStrings.h"

// The message is built from the members, since the parameters have already been moved from; m_what
// must therefore stay declared last.
FileReadError::FileReadError(Reason reason, QString filePath, QString systemMessage)
    : m_reason(reason)
    , m_filePath(std::move(filePath))
    , m_systemMessage(std::move(systemMessage))
    , m_what(errorDescription().toUtf8())
{
}

QString FileReadError::errorDescription() const
{
    switch (m_reason) {
    case Reason::notARegularFile:
        return L("Ce n’est pas un fichier ordinaire : choisissez un fichier enregistré sur le disque.");
    case Reason::unreadable:
        break;
    }
    // Only unreadable gets here. A system message adds the parenthesised reason; an empty one
    // selects the sentence without empty parentheses.
    if (m_systemMessage.isEmpty())
        return L("Le fichier n’a pas pu être lu.");
    return LP("Le fichier n’a pas pu être lu (%1).", { m_systemMessage });
}

const char* FileReadError::what() const noexcept
{
    return m_what.constData();
}
