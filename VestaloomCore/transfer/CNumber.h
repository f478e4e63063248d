// Reading and writing decimal numbers in C notation, whatever the user's locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CNumber
{

// The double that a whole number text denotes, read by strtod in the "C" locale; absent when
// strtod does not take the whole text. Callers check the text's grammar beforehand (strtod also
// takes "inf" and hexadecimal). Overflow gives an infinity and underflow zero or a subnormal,
// as strtod does: callers that need a finite value check for it.
std::optional<double> parse(std::string_view text);

// The shortest plain decimal text (no exponent) that reads back as the same double, with at
// least one digit after the point: 899 → "899.0", 1e-05 → "0.00001", 1e16 → "10000000000000000.0".
// Empty for a value that is not finite.
std::string plainText(double value);

} // namespace CNumber
