// Internet date and time texts (RFC 3339) in UTC to the second.
#include "transfer/InternetDate.h"

#include "calendar/CivilDays.h"

#include <QDate>

namespace InternetDate
{

namespace
{

// Converts between instants and RFC 3339 texts by whole-second arithmetic on days counted from
// 1970. Writing splits the epoch time into a day and a second of that day and fills a fixed-size
// buffer; format() wraps that in a string. Reading checks the text position by position, then
// rebuilds the instant from the day and the seconds. Both directions refuse years outside 1 to
// 9999, so the year fits four digits.
constexpr qint64 kUnixEpochJulianDay = 2440588;

// Accepts ASCII digits only, so a sign or a space fails. On failure `out` may be unset or hold a
// partial value, so callers must test the result first.
bool digits(std::string_view text, size_t at, size_t count, int& out)
{
    if (at + count > text.size())
        return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

std::optional<QDate> fullDate(std::string_view text)
{
    int year, month, day;
    // The order matters: the length is tested before text[4] and text[7] are read. Text after the
    // tenth character is left to the caller.
    if (!(digits(text, 0, 4, year) && text.size() >= 10 && text[4] == '-' && digits(text, 5, 2, month) && text[7] == '-'
            && digits(text, 8, 2, day)))
        return std::nullopt;
    // QDate rejects days that do not exist, such as 30 February, and also year 0.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// secondOfDay may be negative or exceed a day; the sum then falls on a neighbouring day.
QDateTime fromDaySeconds(const QDate& day, qint64 secondOfDay)
{
    return QDateTime::fromSecsSinceEpoch((day.toJulianDay() - kUnixEpochJulianDay) * 86400 + secondOfDay, Qt::UTC);
}

} // namespace

bool isWritable(const QDateTime& instant)
{
    if (!instant.isValid())
        return false;
    // The year is taken in UTC, as near New Year the local date can lie in another year.
    const int year = instant.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

size_t write(const QDateTime& instant, char* out)
{
    if (!instant.isValid())
        return 0;
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Rounds down, where plain division would round towards zero: -1 ms gives second -1, then day
    // -1 and second 86399 of it, so 1969-12-31T23:59:59Z.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 secondOfDay = seconds - days * 86400;
    const auto [year, month, day] = civilFromDays(days);
    // Checked before the first character is written, so a refused instant leaves the buffer
    // untouched.
    if (year < 1 || year > 9999)
        return 0;
    // Fills from the last digit backwards and pads with zeros: put(5, 3, 2) writes "03".
    const auto put = [&](size_t at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + size_t(i)] = char('0' + value % 10);
    };
    put(0, int(year), 4);
    out[4] = '-';
    put(5, month, 2);
    out[7] = '-';
    put(8, day, 2);
    out[10] = 'T';
    put(11, int(secondOfDay / 3600), 2);
    out[13] = ':';
    put(14, int(secondOfDay / 60 % 60), 2);
    out[16] = ':';
    put(17, int(secondOfDay % 60), 2);
    out[19] = 'Z';
    return kTextSize;
}

std::optional<std::string> format(const QDateTime& instant)
{
    char text[kTextSize];
    const size_t size = write(instant, text);
    if (size == 0)
        return std::nullopt;
    // The buffer has no terminating zero, so the size must be passed.
    return std::string(text, size);
}

std::optional<QDateTime> parse(std::string_view text)
{
    const std::optional<QDate> day = fullDate(text);
    int hour, minute, second;
    if (!day || text.size() < 20 || text[10] != 'T' || !digits(text, 11, 2, hour) || text[13] != ':'
        || !digits(text, 14, 2, minute) || text[16] != ':' || !digits(text, 17, 2, second))
        return std::nullopt;
    // A leap second, written as 60, is refused too.
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    qint64 offset = 0;
    if (text.size() == 20 && text[19] == 'Z') {
        offset = 0;
    } else {
        int offsetHours, offsetMinutes;
        if (text.size() != 25 || (text[19] != '+' && text[19] != '-') || !digits(text, 20, 2, offsetHours)
            || text[22] != ':' || !digits(text, 23, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        offset = (text[19] == '+' ? 1 : -1) * (offsetHours * 3600 + offsetMinutes * 60);
    }
    // The offset is subtracted to reach UTC: 2024-01-01T00:30:00+02:00 gives 1800 - 7200 = -5400
    // seconds, which is 2023-12-31T22:30:00Z.
    const QDateTime instant = fromDaySeconds(*day, hour * 3600 + minute * 60 + second - offset);
    // An offset can carry the first or last day of the range outside it; what is read must
    // be writable again.
    const int utcYear = instant.date().year();
    if (utcYear < 1 || utcYear > 9999)
        return std::nullopt;
    return instant;
}

std::optional<QDateTime> parseFullDate(std::string_view text)
{
    // fullDate() looks at the first ten characters only, so a longer text has to be refused here.
    if (text.size() != 10)
        return std::nullopt;
    const std::optional<QDate> day = fullDate(text);
    if (!day)
        return std::nullopt;
    return fromDaySeconds(*day, 0);
}

} // namespace InternetDate
