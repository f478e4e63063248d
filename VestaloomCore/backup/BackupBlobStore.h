// BackupBlobStore: the content-addressed store of attachment bytes shared by a folder's backups.
#pragma once

#include "backup/BlobDigest.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <exception>
#include <optional>
#include <string>

// One file per distinct content at <directory>/<first two hex digits>/<64 hex digits>, holding
// the bytes exactly. A value over its folder: it keeps nothing between calls, and two stores
// over one folder see the same blobs.
//
// Only a digest of the blob-name form (BlobDigest::isValid) ever becomes a path; any other text,
// as a manifest may hold, names no blob and touches no file.
//
// Writers (store, prune) of one folder must not overlap each other or a snapshot between its
// blob writes and its manifest write; the backup store's callers run them one at a time.
// Readers may run alongside: a blob is either absent or complete at its path.
class BackupBlobStore
{
public:
    // Why a blob could not be read.
    class StoreError : public std::exception
    {
    public:
        enum class Case { missing, corrupted };

        static StoreError missing(const BlobDigest& digest) { return { Case::missing, digest }; }
        static StoreError corrupted(const BlobDigest& digest) { return { Case::corrupted, digest }; }

        Case errorCase() const { return m_case; }
        const BlobDigest& digest() const { return m_digest; }
        QString message() const;
        const char* what() const noexcept override { return m_utf8.c_str(); }

        friend bool operator==(const StoreError& a, const StoreError& b)
        {
            return a.m_case == b.m_case && a.m_digest == b.m_digest;
        }

    private:
        StoreError(Case errorCase, BlobDigest digest);
        Case m_case;
        BlobDigest m_digest;
        std::string m_utf8;
    };

    // Creates the folder with its missing parents (0700); throws BackupFileError.
    explicit BackupBlobStore(QString directory);

    const QString& directory() const { return m_directory; }

    // Writes the blob unless a file of the right size is already at its path; a file of another
    // size (a damaged blob) is replaced. The write is atomic (a killed process leaves either no
    // file or the whole blob at the path) and left to the system's write-back.
    // `wrote` tells whether bytes were written. Throws BackupFileError.
    BlobDigest store(const QByteArray& bytes, bool* wrote = nullptr);

    bool contains(const BlobDigest& digest) const;
    // The bytes, checked against the digest. Throws StoreError (corrupted also logs the digest).
    QByteArray data(const BlobDigest& digest) const;
    // Digests of the blob files present (names of the blob form anywhere below the folder,
    // hidden entries skipped); empty when the folder cannot be read.
    QSet<BlobDigest> allDigests() const;
    // Removes every blob not kept, then the emptied subfolders; returns the number removed.
    // Failures of the file system are skipped.
    qint64 prune(const QSet<BlobDigest>& keeping);
    // Sum of the sizes of the blob files present; an unreadable size counts 0.
    qint64 totalBytes() const;

    // Where the blob of a digest lives; nothing for a digest not of the blob-name form.
    std::optional<QString> path(const BlobDigest& digest) const;

private:
    QString m_directory;
};
