// BlobDigest: the SHA-256 name of an attachment's bytes in the blob store.
#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// A digest is its text. Digests made here (hashing, validating) always have the blob-name form
// of 64 lower-case hexadecimal characters; a digest read from a manifest keeps whatever text the
// file held, and the blob store treats a text of another form as naming no blob.
class BlobDigest
{
public:
    BlobDigest() = default;
    // The coded form as read from a manifest, taken unchanged (no validation).
    explicit BlobDigest(QString value)
        : m_value(std::move(value))
    {
    }

    // SHA-256 of the bytes, 32 bytes written as lower-case hexadecimal pairs.
    static BlobDigest hashing(const QByteArray& bytes);
    // Exactly 64 characters from 0-9 and a-f; nothing for any other text.
    static std::optional<BlobDigest> validating(const QString& text);
    static bool isValidText(QStringView text);

    const QString& value() const { return m_value; }
    // Whether the text has the blob-name form (and so may become a path).
    bool isValid() const { return isValidText(m_value); }
    const QString& description() const { return m_value; }

    friend bool operator==(const BlobDigest& a, const BlobDigest& b) = default;

private:
    QString m_value;
};

inline size_t qHash(const BlobDigest& digest, size_t seed = 0)
{
    return qHash(digest.value(), seed);
}

template <> struct std::hash<BlobDigest> {
    size_t operator()(const BlobDigest& digest) const noexcept { return qHash(digest.value()); }
};
