// BackupStore: everything done inside one backup folder, snapshot, listing, restore, rotation.
#include "backup/BackupStore.h"

#include "backup/BackupFileError.h"
#include "backup/BackupFileIO.h"
#include "backup/BackupRotation.h"
#include "base/CoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace
{

QString joined(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// The folder, created first so the blob folder can be made inside it.
QString madeFolder(QString directory)
{
    BackupFileIO::makeFolder(directory);
    return directory;
}

} // namespace

BackupStore::BackupStore(QString directory, Calendar calendar)
    : m_directory(madeFolder(std::move(directory)))
    , m_blobs(joined(m_directory, QStringLiteral("blobs")))
    , m_calendar(std::move(calendar))
{
}

std::optional<BackupFile> BackupStore::snapshotIfDue(const QDateTime& now, ModelContext& context)
{
    const QList<BackupFile> backups = all();
    if (!backups.isEmpty()) {
        const auto latest = std::max_element(backups.begin(), backups.end(),
            [](const BackupFile& a, const BackupFile& b) { return a.createdAt < b.createdAt; });
        // A newest backup dated after `now` (a clock set back) also counts as recent.
        if (latest->createdAt.secsTo(now) < BackupRotation::scheduledInterval)
            return std::nullopt;
    }
    return snapshot(BackupReason::scheduled, now, context);
}

BackupManifest BackupStore::manifest(const BackupFile& backup) const
{
    return BackupManifest::decode(BackupFileIO::readAll(backup.url));
}

QList<BackupFile> BackupStore::all() const
{
    QList<BackupFile> backups;
    const QFileInfoList entries = QDir(m_directory).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (auto backup = BackupRotation::parse(entry.absoluteFilePath(), entry.size()))
            backups.append(std::move(*backup));
    std::stable_sort(backups.begin(), backups.end(),
        [](const BackupFile& a, const BackupFile& b) { return a.createdAt > b.createdAt; });
    return backups;
}

void BackupStore::remove(const BackupFile& backup)
{
    if (::unlink(QFile::encodeName(backup.url).constData()) != 0)
        throw BackupFileError(BackupFileError::Operation::removing, backup.url, errno);
    purgeUnreferencedBlobs();
}

void BackupStore::prune(const QDateTime& now, const Calendar& calendar, const QSet<QString>& keeping)
{
    prune(now, calendar, keeping, {});
}

void BackupStore::prune(const QDateTime& now, const Calendar& calendar, const QSet<QString>& keeping,
    const QHash<QString, QSet<BlobDigest>>& known)
{
    const QList<BackupFile> backups = all();
    QSet<QString> survivors = BackupRotation::filesToKeep(backups, now, calendar);
    survivors.unite(keeping);
    for (const BackupFile& backup : backups) // newest first
        if (!survivors.contains(backup.id()))
            QFile::remove(backup.url);
    purgeUnreferencedBlobs(known);
}

void BackupStore::purgeUnreferencedBlobs()
{
    purgeUnreferencedBlobs({});
}

void BackupStore::purgeUnreferencedBlobs(const QHash<QString, QSet<BlobDigest>>& known)
{
    // Temporary files left by a process killed while writing; an hour leaves any write that
    // might still be running elsewhere alone.
    constexpr qint64 staleAfter = 3600;
    BackupFileIO::removeStaleTemporaryFiles(m_directory, staleAfter,
        [](QStringView name) { return BackupRotation::parse(name.toString(), 0).has_value(); });
    for (const QFileInfo& sub : QDir(m_blobs.directory()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        BackupFileIO::removeStaleTemporaryFiles(
            sub.absoluteFilePath(), staleAfter, [](QStringView name) { return BlobDigest::isValidText(name); });

    QSet<BlobDigest> referenced;
    for (const BackupFile& backup : all()) {
        if (const auto found = known.constFind(backup.id()); found != known.cend()) {
            referenced.unite(*found);
            continue;
        }
        try {
            // Every manifest is read whole and checked, but its items are not kept.
            referenced.unite(BackupManifest::decodeWithoutItems(BackupFileIO::readAll(backup.url)).digests());
        } catch (const std::exception&) {
            qCCritical(
                Log::backup(), "Manifeste illisible, purge abandonnée : %s", qUtf8Printable(Log::pub(backup.id())));
            return;
        }
    }
    m_blobs.prune(referenced);
}
