// BackupManifest: the content of one backup file and its JSON form, version 1.
#pragma once

#include "backup/BackupAttachment.h"
#include "backup/BackupReason.h"
#include "backup/BlobDigest.h"
#include "transfer/ArchiveCoding.h"
#include "transfer/ArchiveRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <string>

// A backup is one manifest plus the blobs it names. The file is one UTF-8 JSON object,
// pretty-printed with the keys of every object in ascending order:
//   "archive"      the archive exactly as the JSON export writes it
//   "attachments"  [{"byteCount", "digest": {"value"}, "fileExtension"?, "owner", "ownerID"}]
//   "createdAt"    yyyy-MM-ddTHH:mm:ssZ (whole seconds, UTC)
//   "reason"       raw value of BackupReason
//   "version"      1
// Reading is all or nothing: a missing member, a wrong type, an unknown reason or owner, a
// malformed UUID or date fails the whole read (ArchiveCodingError); unknown members are
// ignored; a version above currentVersion is refused with ManifestError.
struct BackupManifest {
    static constexpr qint64 currentVersion = 1;

    // The one error of the format: the file comes from a later version of the program.
    class ManifestError : public std::exception
    {
    public:
        static ManifestError futureVersion(qint64 found, qint64 supported) { return { found, supported }; }

        qint64 found() const { return m_found; }
        qint64 supported() const { return m_supported; }
        // The French sentence the screens show.
        QString message() const;
        const char* what() const noexcept override { return m_utf8.c_str(); }

        friend bool operator==(const ManifestError& a, const ManifestError& b)
        {
            return a.m_found == b.m_found && a.m_supported == b.m_supported;
        }

    private:
        ManifestError(qint64 found, qint64 supported);
        qint64 m_found;
        qint64 m_supported;
        std::string m_utf8;
    };

    // Always version 1.
    BackupManifest(QDateTime createdAt, BackupReason reason, DataTransferService::Archive archive,
        QList<BackupAttachment> attachments);

    qint64 version = currentVersion;
    QDateTime createdAt;
    BackupReason reason = BackupReason::scheduled;
    DataTransferService::Archive archive;
    // In the order they were collected; one per owner record, so digests may repeat.
    QList<BackupAttachment> attachments;

    QSet<BlobDigest> digests() const;
    // Blob bytes the backup needs: each distinct digest counted once, with the byte count of
    // its first attachment.
    qint64 attachmentBytes() const;

    bool operator==(const BackupManifest&) const = default;

    // Throws ArchiveCodingError when a value of the archive cannot be written.
    static QByteArray encode(const BackupManifest& manifest);
    // The same document written to the device in pieces, the archive's items made one at a
    // time: a backup of a large store never holds its archive or its text whole. The attachments
    // are asked for once the items are written (they may be gathered while the items are read).
    // The bytes written, or -1 when the device refused a write; throws as encode() does.
    static qint64 write(QIODevice& device, const QDateTime& createdAt, BackupReason reason,
        const DataTransferService::Archive& references, const DataTransferService::ItemSource& items,
        const std::function<const QList<BackupAttachment>&()>& attachments);
    // Throws ArchiveCodingError or ManifestError (see the comment above).
    static BackupManifest decode(const QByteArray& bytes);
    // The same reading and checks, its archive's items dropped as they are read (the archive's
    // item list stays empty): what a purge needs of a large backup, without its records.
    static BackupManifest decodeWithoutItems(const QByteArray& bytes);
};
