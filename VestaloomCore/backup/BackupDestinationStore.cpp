// BackupDestinationStore: where backups go, the application's own folder or one the user chose.
#include "backup/BackupDestinationStore.h"

#include "backup/BackupFileError.h"
#include "backup/BackupFolderRecord.h"
#include "base/CoreLog.h"
#include "base/CoreStrings.h"
#include "defaults/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

// The list is a function-local static, so the returned reference stays valid for the rest of the
// program.
template <> const QList<BackupDestinationStore::Kind>& allCases<BackupDestinationStore::Kind>()
{
    static const QList<BackupDestinationStore::Kind> cases { BackupDestinationStore::Kind::appPrivate,
        BackupDestinationStore::Kind::folder };
    return cases;
}

// These texts are what the user defaults hold under kindKey. Changing one would make a destination
// saved earlier unknown to the constructor, and the user would be asked to choose again.
QString rawValue(BackupDestinationStore::Kind kind)
{
    return kind == BackupDestinationStore::Kind::appPrivate ? QStringLiteral("appPrivate") : QStringLiteral("folder");
}

BackupDestinationStore::BackupDestinationStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_displayName(L("Cet appareil"))
    , m_defaults(defaults)
{
    // An absent or unknown value matches neither text and leaves the kind empty, which the
    // coordinator reads as no destination chosen yet.
    const auto stored = m_defaults.stringValue(kindKey);
    if (stored == rawValue(Kind::appPrivate)) {
        m_kind = Kind::appPrivate;
    } else if (stored == rawValue(Kind::folder)) {
        m_kind = Kind::folder;
        resolveBookmark();
    }
}

std::optional<QString> BackupDestinationStore::resolvedDirectory()
{
    if (!m_kind)
        return std::nullopt;
    if (*m_kind == Kind::appPrivate)
        return appPrivateDirectory();
    // The check runs only while a folder is held. Once it fails, later calls return nothing
    // without trying again, until a new choice is made or the store is rebuilt.
    if (m_folderURL) {
        const auto record = BackupFolderRecord::decode(m_defaults.dataValue(bookmarkKey).value_or(QByteArray()));
        if (!record) {
            markUnresolved(L("L’enregistrement du dossier est illisible."));
        } else if (const auto outcome = record->resolve();
                   const auto* failure = std::get_if<BackupFolderRecord::Unresolved>(&outcome)) {
            markUnresolved(failure->reason);
        }
        // The folder was set on entry, so an empty one here means it was lost during this very
        // call; changed() is thus emitted once per loss, not on each call.
        if (!m_folderURL)
            emit changed();
    }
    return m_folderURL;
}

// Clears the folder but keeps the kind and the display name, so the screens can still name the
// missing folder and the coordinator does not take it for a first choice. Emitting changed() is
// left to the caller.
void BackupDestinationStore::markUnresolved(const QString& reason)
{
    qCCritical(Log::backup(), "Signet de sauvegarde irrésolu : %s", qUtf8Printable(Log::pub(reason)));
    m_folderURL.reset();
    m_problem = L("Le dossier de sauvegarde est introuvable. Le volume est peut-être débranché.");
}

std::optional<QString> BackupDestinationStore::appPrivateDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return std::nullopt;
    return base + QStringLiteral("/Backups");
}

// Turns the saved record into a usable folder, or sets a problem and leaves no folder. It emits
// nothing itself: the constructor has no listeners yet, and choose() emits afterwards.
void BackupDestinationStore::resolveBookmark()
{
    const auto data = m_defaults.dataValue(bookmarkKey);
    if (!data) {
        m_problem = L("Le dossier de sauvegarde n’est plus connu. Choisissez-le à nouveau.");
        m_folderURL.reset();
        return;
    }
    const auto record = BackupFolderRecord::decode(*data);
    if (!record) {
        markUnresolved(L("L’enregistrement du dossier est illisible."));
        return;
    }
    const auto outcome = record->resolve();
    if (const auto* failure = std::get_if<BackupFolderRecord::Unresolved>(&outcome)) {
        markUnresolved(failure->reason);
        return;
    }
    const auto& resolved = std::get<BackupFolderRecord::Resolved>(outcome);
    if (resolved.isStale) {
        // A record that cannot be renewed still found the folder: keep using it.
        if (const auto fresh = BackupFolderRecord::make(resolved.path))
            m_defaults.set(bookmarkKey, fresh->encode());
    }
    m_folderURL = resolved.path;
    // The saved name wins over the folder's present one; the latter serves only when no name was
    // stored.
    m_displayName = m_defaults.stringValue(nameKey).value_or(QFileInfo(resolved.path).fileName());
    m_problem.reset();
}

void BackupDestinationStore::chooseAppPrivate()
{
    m_kind = Kind::appPrivate;
    m_folderURL.reset();
    m_problem.reset();
    m_displayName = L("Cet appareil");
    m_defaults.set(kindKey, rawValue(Kind::appPrivate));
    m_defaults.remove(bookmarkKey);
    m_defaults.remove(nameKey);
    emit changed();
}

void BackupDestinationStore::choose(const QString& folder)
{
    // The record is made before anything is stored or assigned, so a throw leaves the previous
    // destination intact. errno is read straight after the failure, before another call can
    // overwrite it.
    const auto record = BackupFolderRecord::make(folder);
    if (!record)
        throw BackupFileError(BackupFileError::Operation::recordingFolder, folder, errno);
    const QString name = QFileInfo(record->path).fileName();
    m_defaults.set(bookmarkKey, record->encode());
    m_defaults.set(nameKey, name);
    m_defaults.set(kindKey, rawValue(Kind::folder));
    m_kind = Kind::folder;
    m_displayName = name;
    m_problem.reset();
    // Reads back the record and name just stored, so both must be written first. The new choice
    // thus goes through the same resolution as at the next start.
    resolveBookmark();
    emit changed();
}
