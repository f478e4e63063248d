// BackupFileError: a file or folder of a backup could not be made, written, read or removed.
#include "backup/BackupFileError.h"

#include "base/CoreStrings.h"
#include "base/SystemErrorText.h"

// message() reads the operation, path and error number while the object is still being built.
// Members are initialised in the order the class declares them, so m_utf8 must stay declared last.
BackupFileError::BackupFileError(Operation operation, QString path, int systemError)
    : m_operation(operation)
    , m_path(std::move(path))
    , m_systemError(systemError)
    , m_utf8(message().toStdString())
{
}

QString BackupFileError::message() const
{
    const char* pattern = "";
    switch (m_operation) {
    case Operation::creatingFolder:
        pattern = "Impossible de créer le dossier de sauvegarde « %1 »";
        break;
    case Operation::writing:
        pattern = "Impossible d’écrire le fichier de sauvegarde « %1 »";
        break;
    case Operation::reading:
        pattern = "Impossible de lire le fichier de sauvegarde « %1 »";
        break;
    case Operation::removing:
        pattern = "Impossible de supprimer le fichier de sauvegarde « %1 »";
        break;
    case Operation::recordingFolder:
        pattern = "Impossible de retenir le dossier « %1 » pour les sauvegardes";
        break;
    }
    QString text = LP(pattern, { m_path });
    // With an error number the system's text goes in parentheses before the full stop; with 0 the
    // sentence ends right after the pattern, with no empty parentheses.
    if (m_systemError != 0)
        text += QStringLiteral(" (%1)").arg(systemErrorText(m_systemError));
    return text + QLatin1Char('.');
}
