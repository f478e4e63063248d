// SHA-256 digests of byte arrays.
#include "crypto/Sha256.h"

#include <QCryptographicHash>
#include <openssl/evp.h>

namespace Sha256
{

QByteArray digest(const QByteArray& bytes)
{
    QByteArray out(32, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char*>(out.data()), &length,
            EVP_sha256(), nullptr)
            == 1
        && length == 32)
        return out;
    // Should OpenSSL refuse (a FIPS policy without SHA-256 is not expected), Qt's gives the same digest.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace Sha256
