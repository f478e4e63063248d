// BackupStore: everything done inside one backup folder, snapshot, listing, restore, rotation.
#pragma once

#include "backup/BackupBlobStore.h"
#include "backup/BackupFile.h"
#include "backup/BackupManifest.h"
#include "backup/BackupReason.h"
#include "calendar/Calendar.h"
#include "transfer/DataTransferService.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class ModelContext;

// What a restore did: the archive import's report and the attachments put back or not found.
struct BackupRestoreResult {
    DataTransferService::ImportReport report;
    qint64 attachmentsRestored = 0;
    qint64 attachmentsMissing = 0;

    bool operator==(const BackupRestoreResult&) const = default;
};

// A value over one backup folder: manifests named by BackupRotation, blobs in "blobs"; any
// other file is left alone. Every operation lists the folder again and runs synchronously on
// the calling thread, with the model context it is handed (the backup actor's own, for
// snapshots and restores). Apart from the archive import's one save during a restore, it never
// saves that context.
//
// Writers of one folder (snapshot, snapshotIfDue, prune, remove) must not overlap: a purge
// between a snapshot's blob writes and its manifest write would remove the new blobs. The
// backup actor and the coordinator run them one at a time. Listing may run alongside.
class BackupStore
{
public:
    // Creates the folder and its blob folder when missing; throws BackupFileError. The calendar
    // counts the rotation's days and weeks (the user's, unless a test pins one).
    explicit BackupStore(QString directory, Calendar calendar = Calendar::current());

    const QString& directory() const { return m_directory; }
    BackupBlobStore& blobs() { return m_blobs; }
    const BackupBlobStore& blobs() const { return m_blobs; }

    // Writes a backup of the whole record book as it is saved in the context's store (read a
    // slice at a time through a context of its own: the given one is left as it is), then
    // rotates the folder; `keeping` names backups the rotation must leave in place (the one
    // about to be restored). Throws the fetch, archive, blob or file error; the database is
    // never changed.
    BackupFile snapshot(
        BackupReason reason, const QDateTime& at, ModelContext& context, const QSet<QString>& keeping = {});
    // A scheduled backup when the newest backup of the folder is at least a day old, or none.
    std::optional<BackupFile> snapshotIfDue(const QDateTime& now, ModelContext& context);
    // Throws BackupFileError, ArchiveCodingError or BackupManifest::ManifestError.
    BackupManifest manifest(const BackupFile& backup) const;
    // Imports what the context lacks (the import saves), then puts every attachment back on the
    // record that now bears its owner's identifier, leaving those changes unsaved for the
    // caller. Throws the import's or the fetch's error; missing or damaged blobs and absent
    // owners are only counted.
    BackupRestoreResult restore(const BackupManifest& manifest, ModelContext& context);
    // Backups of the folder, newest first; empty when the folder cannot be read.
    QList<BackupFile> all() const;
    // Removes the manifest (throws BackupFileError when it cannot), then purges the blobs.
    void remove(const BackupFile& backup);
    // Removes the backups the rotation does not keep (nor `keeping`), then purges; never fails.
    void prune(const QDateTime& now, const Calendar& calendar, const QSet<QString>& keeping = {});
    // Removes the blobs no readable manifest names; one unreadable manifest stops it.
    void purgeUnreferencedBlobs();

private:
    // The same, the digests of some manifests known by their file names (the one just written):
    // those are not read again.
    void prune(const QDateTime& now, const Calendar& calendar, const QSet<QString>& keeping,
        const QHash<QString, QSet<BlobDigest>>& known);
    void purgeUnreferencedBlobs(const QHash<QString, QSet<BlobDigest>>& known);

    QString m_directory;
    BackupBlobStore m_blobs;
    Calendar m_calendar;
};
