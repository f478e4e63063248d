// The application's single source of the current date.
#include "base/VestaloomClock.h"

#include <QCoreApplication>
#include <QFile>
#include <limits>

namespace
{

// The first occurrence settles the answer, even when its value later proves malformed. After the
// bare flag, the next argument is taken whatever it looks like, so another option there becomes
// the value and is refused by the date checks.
std::optional<QString> argumentValue(const QStringList& arguments)
{
    const QString flag = VestaloomClock::referenceDateArgument;
    const QString prefix = flag + QLatin1Char('=');
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == flag) {
            if (i + 1 < arguments.size())
                return arguments[i + 1];
            return std::nullopt;
        }
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return std::nullopt;
}

// ASCII digits with an optional leading "+", nothing else; the value must fit an int.
std::optional<int> decimal(const QString& piece)
{
    qsizetype start = piece.startsWith(QLatin1Char('+')) ? 1 : 0;
    // Refuses both an empty piece (0 == 0) and a lone "+" (1 == 1).
    if (start == piece.size())
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so `value` is at most 2147483647 before the next multiplication
        // and the qint64 cannot overflow, however long the piece is.
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

// The process's own arguments, also before the application object exists (which is when
// QCoreApplication::arguments() is still empty).
QStringList processArguments()
{
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast(); // the text ends with a separator
    return arguments;
}

} // namespace

std::optional<QDateTime> VestaloomClock::referenceDate(const QStringList& arguments, const Calendar& calendar)
{
    const std::optional<QString> value = argumentValue(arguments);
    if (!value)
        return std::nullopt;

    const QStringList pieces = value->split(QLatin1Char('-'), Qt::KeepEmptyParts);
    // A leading minus counts as a separator: "-2025-03-01" gives four pieces, the first one empty,
    // and is refused.
    if (pieces.size() != 3)
        return std::nullopt;
    const std::optional<int> year = decimal(pieces[0]);
    const std::optional<int> month = decimal(pieces[1]);
    const std::optional<int> day = decimal(pieces[2]);
    if (!year || !month || !day)
        return std::nullopt;
    // decimal() alone would accept "2025-3-1"; the fixed widths refuse it. A sign counts in the
    // width.
    if (pieces[0].size() != 4 || pieces[1].size() != 2 || pieces[2].size() != 2)
        return std::nullopt;

    const std::optional<QDateTime> noon = calendar.makeDate(*year, *month, *day, 12);
    if (!noon || !noon->isValid())
        return std::nullopt;
    // A day the calendar would move (30 February, month 13) is refused, not rolled over.
    const QDate readBack = calendar.date(*noon);
    if (readBack.year() != *year || readBack.month() != *month || readBack.day() != *day)
        return std::nullopt;
    // Noon in a zone two hours ahead becomes 10:00 UTC, the same time specification as the system
    // instant now() returns.
    return noon->toUTC();
}

std::optional<QDateTime> VestaloomClock::pinned()
{
    // An empty result is kept as well, so a launch without the argument does not read the
    // arguments again.
    static const std::optional<QDateTime> value = referenceDate(processArguments(), Calendar::current());
    return value;
}

QDateTime VestaloomClock::now()
{
    // A pinned clock does not advance: two calls return the same instant, and a duration measured
    // between them is zero.
    if (const std::optional<QDateTime> date = pinned())
        return *date;
    return QDateTime::currentDateTimeUtc();
}
