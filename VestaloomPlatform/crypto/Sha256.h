// SHA-256 digests of byte arrays, for content-addressed files.
#pragma once

#include <QByteArray>

namespace Sha256
{

// The 32-byte digest. OpenSSL's implementation: several times faster than Qt's on the
// receipts and documents a backup hashes.
QByteArray digest(const QByteArray& bytes);

} // namespace Sha256
