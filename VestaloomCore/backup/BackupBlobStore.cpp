// BackupBlobStore: the content-addressed store of attachment bytes shared by a folder's backups.
#include "backup/BackupBlobStore.h"

#include "backup/BackupFileError.h"
#include "backup/BackupFileIO.h"
#include "base/CoreLog.h"
#include "base/CoreStrings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

// Keeps each distinct content once, in a file named by the digest of its bytes, so equal
// attachments share one file. Writing hashes first and derives the place from the digest; reading
// hashes again and throws when the bytes no longer match their name. Pruning and sizing hold no
// index: both walk the folder and take the file names that validate as digests. The folder on disk
// is therefore the only record of what is stored.
BackupBlobStore::StoreError::StoreError(Case errorCase, BlobDigest digest)
    : m_case(errorCase)
    , m_digest(std::move(digest))
    , m_utf8(message().toStdString())
{
}

QString BackupBlobStore::StoreError::message() const
{
    return m_case == Case::missing ? LP("La pièce jointe %1 est absente de la sauvegarde.", { m_digest.value() })
                                   : LP("La pièce jointe %1 de la sauvegarde est abîmée.", { m_digest.value() });
}

BackupBlobStore::BackupBlobStore(QString directory)
    : m_directory(std::move(directory))
{
    BackupFileIO::makeFolder(m_directory);
}

std::optional<QString> BackupBlobStore::path(const BlobDigest& digest) const
{
    if (!digest.isValid())
        return std::nullopt;
    // Files are spread over subfolders named by the digest's first two characters: a digest
    // starting with "3f" lands in "3f/" under its full name.
    return m_directory + QLatin1Char('/') + digest.value().left(2) + QLatin1Char('/') + digest.value();
}

BlobDigest BackupBlobStore::store(const QByteArray& bytes, bool* wrote)
{
    const BlobDigest digest = BlobDigest::hashing(bytes);
    const QString target = *path(digest);
    // Cleared before any return or throw, so the caller reads true only after a completed write.
    if (wrote)
        *wrote = false;
    // A file of the right size is trusted without reading it back (equal content, equal name);
    // one of another size was damaged and is replaced, or every later backup would name it.
    struct stat info {
    };
    if (::stat(QFile::encodeName(target).constData(), &info) == 0 && S_ISREG(info.st_mode)
        && qint64(info.st_size) == bytes.size())
        return digest;
    // The two-character subfolder may not exist yet, or prune() may have removed it once empty.
    BackupFileIO::makeFolder(QFileInfo(target).path());
    BackupFileIO::writeAtomically(target, bytes);
    if (wrote)
        *wrote = true;
    return digest;
}

bool BackupBlobStore::contains(const BlobDigest& digest) const
{
    const auto p = path(digest);
    // Presence only: the bytes are not hashed, so data() can still throw for a digest that answers
    // true here.
    return p && QFileInfo(*p).isFile();
}

QByteArray BackupBlobStore::data(const BlobDigest& digest) const
{
    const auto p = path(digest);
    if (!p)
        throw StoreError::missing(digest);
    QByteArray bytes;
    try {
        bytes = BackupFileIO::readAll(*p);
    } catch (const BackupFileError&) {
        // Any read failure reported as a BackupFileError reaches the caller as a missing
        // attachment.
        throw StoreError::missing(digest);
    }
    if (BlobDigest::hashing(bytes) != digest) {
        qCCritical(Log::backup(), "Binaire abîmé : %s", qUtf8Printable(Log::pub(digest.value())));
        throw StoreError::corrupted(digest);
    }
    return bytes;
}

QSet<BlobDigest> BackupBlobStore::allDigests() const
{
    QSet<BlobDigest> digests;
    QDirIterator it(m_directory, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (auto digest = BlobDigest::validating(it.fileName()))
            digests.insert(std::move(*digest));
    }
    return digests;
}

qint64 BackupBlobStore::prune(const QSet<BlobDigest>& keeping)
{
    qint64 removed = 0;
    // The digests are collected in full before the first removal, so the folder walk never runs
    // over files being deleted.
    for (const BlobDigest& digest : allDigests()) {
        if (keeping.contains(digest))
            continue;
        // A file that could not be removed is left out of the count.
        if (QFile::remove(*path(digest)))
            ++removed;
    }
    if (removed > 0)
        qCInfo(Log::backup(), "Binaires effacés : %s", qUtf8Printable(Log::pub(removed)));

    const QDir dir(m_directory);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // isDir() follows symbolic links, so links to folders need their own test to be left
        // alone.
        if (!entry.isDir() || entry.isSymLink())
            continue;
        const QDir sub(entry.absoluteFilePath());
        // Hidden and system entries count as content, so a subfolder holding only a dot file
        // stays.
        if (sub.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
            dir.rmdir(entry.fileName());
    }
    return removed;
}

qint64 BackupBlobStore::totalBytes() const
{
    qint64 total = 0;
    for (const BlobDigest& digest : allDigests()) {
        struct stat info {
        };
        // A file that cannot be examined adds nothing to the total.
        if (::stat(QFile::encodeName(*path(digest)).constData(), &info) == 0)
            total += qint64(info.st_size);
    }
    return total;
}
