// The canonical text of a UUID (36 upper-case hexadecimal characters in 8-4-4-4-12 groups) and its strict reading.
#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace CanonicalUuid {

// Upper-case hexadecimal with hyphens, no braces.
QString text(const QUuid& uuid);

// Accepts exactly the 8-4-4-4-12 hexadecimal form, upper or lower case; nothing for any other
// text (braces, missing hyphens, surrounding spaces), which QUuid alone would let through.
std::optional<QUuid> parse(QStringView text);

}  // namespace CanonicalUuid
