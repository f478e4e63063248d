// Internet date and time texts (RFC 3339) in UTC to the second: 2024-03-05T14:30:00Z.
#pragma once

#include <QDateTime>
#include <optional>
#include <string>
#include <string_view>

namespace InternetDate
{

// Whether the instant is valid and its UTC year within 1 to 9999: what the archive can write.
bool isWritable(const QDateTime& instant);

// yyyy-MM-ddTHH:mm:ssZ in UTC; the fraction of a second is dropped (the instant's second is
// written, also before 1970). Absent for an invalid instant or one outside the years 1 to 9999.
std::optional<std::string> format(const QDateTime& instant);
// The same text written at `out` (room for kTextSize bytes); its size, or 0 where format() gives none.
constexpr size_t kTextSize = 20;
size_t write(const QDateTime& instant, char* out);

// yyyy-MM-ddTHH:mm:ss followed by Z or a numeric offset ±HH:MM; no fraction of a second.
// Absent for any other text, a day or time that does not exist, or an instant whose UTC year
// is outside 1 to 9999 (so that whatever is read can be written again).
std::optional<QDateTime> parse(std::string_view text);

// yyyy-MM-dd alone, as midnight UTC of that day.
std::optional<QDateTime> parseFullDate(std::string_view text);

} // namespace InternetDate
