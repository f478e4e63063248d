// BlobDigest: the SHA-256 name of an attachment's bytes in the blob store.
#include "backup/BlobDigest.h"

#include "crypto/Sha256.h"

BlobDigest BlobDigest::hashing(const QByteArray& bytes)
{
    // toHex() writes lower-case digits, two per byte, in digest order.
    return BlobDigest(QString::fromLatin1(Sha256::digest(bytes).toHex()));
}

bool BlobDigest::isValidText(QStringView text)
{
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

std::optional<BlobDigest> BlobDigest::validating(const QString& text)
{
    if (!isValidText(text))
        return std::nullopt;
    return BlobDigest(text);
}
