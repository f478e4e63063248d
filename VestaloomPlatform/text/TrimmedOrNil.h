// trimmedOrNil: a typed text without its surrounding white space, or nothing when nothing is left.
#pragma once

#include <QString>
#include <optional>

// Trims Unicode white space and line breaks at both ends.
std::optional<QString> trimmedOrNil(const QString& text);
std::optional<QString> trimmedOrNil(const std::optional<QString>& text);
