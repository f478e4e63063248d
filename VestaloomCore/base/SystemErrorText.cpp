/*
 * Picks a short French clause for an errno value in a single switch, without capital or full stop
 * so that it can follow other text.
 */
#include "base/SystemErrorText.h"

#include "base/CoreStrings.h"

#include <cerrno>

// The number has to be saved right after the failing call, because a later library call may
// overwrite errno before it gets here.
QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return L("le fichier ou le dossier n’existe pas");
    case EACCES:
    case EPERM:
        return L("accès refusé");
    case ENOSPC:
        return L("le disque est plein");
    case EDQUOT:
        return L("le quota du disque est atteint");
    case EROFS:
        return L("le disque est en lecture seule");
    case EISDIR:
        return L("c’est un dossier");
    case ENOTDIR:
        return L("un élément du chemin n’est pas un dossier");
    case ENAMETOOLONG:
        return L("le nom est trop long");
    case EEXIST:
        return L("le fichier existe déjà");
    case EBUSY:
    case ETXTBSY:
        return L("le fichier est occupé");
    case EFBIG:
        return L("le fichier est trop grand");
    case EMFILE:
    case ENFILE:
        return L("trop de fichiers sont ouverts");
    case ENODEV:
    case ENXIO:
        return L("le périphérique n’est pas disponible");
    case ELOOP:
        return L("trop de liens symboliques");
    case EIO:
        return L("erreur d’entrée-sortie du disque");
    // Zero and negative numbers end here too: 0 gives the general sentence with « 0 » in it, not a
    // word of success.
    default:
        return LP("erreur système n° %1", { QString::number(errorNumber) });
    }
}
