// The years a stored date may fall in, and the French reason a date or a warranty falls outside them.
#include "model/DateRange.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>
#include <limits>

namespace
{

// Decides whether dates fit the allowed years and, if not, picks the French message. All checks
// rest on contains(); warrantyEnd() applies it to both the start and the computed end, and
// purchaseProblem() builds on that. An empty result means no end date from warrantyEnd(), but no
// problem from the two problem functions.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool inYears(int year)
{
    return year >= kFirstYear && year <= kLastYear;
}

QString dateOutOfRange()
{
    return L(QT_TRANSLATE_NOOP("VestaloomCore", "La date d’achat doit se situer entre l’an 1 et l’an 9999."));
}

QString warrantyOutOfRange()
{
    return L(QT_TRANSLATE_NOOP("VestaloomCore",
        "La garantie se terminerait après l’an 9999 : choisissez une date d’achat plus ancienne ou une durée plus "
        "courte."));
}

} // namespace

namespace DateRange
{

bool contains(const QDateTime& instant, const Calendar& calendar)
{
    // Both years count: 31 December 9999 at 23:30 UTC is already year 10000 in a zone one hour
    // ahead, so it is refused there.
    return instant.isValid() && inYears(instant.toUTC().date().year()) && inYears(calendar.year(instant));
}

std::optional<QDateTime> warrantyEnd(const QDateTime& start, qint64 months, const Calendar& calendar)
{
    // The bounds are tested before the cast to int, as 4294967297 months would otherwise typically
    // wrap to 1.
    if (!contains(start, calendar) || months < std::numeric_limits<int>::min()
        || months > std::numeric_limits<int>::max())
        return std::nullopt;
    const std::optional<QDateTime> end = calendar.addingMonths(int(months), start);
    if (!end || !contains(*end, calendar))
        return std::nullopt;
    return end;
}

std::optional<QString> purchaseProblem(const QDateTime& purchaseDate, qint64 months, const Calendar& calendar)
{
    if (!contains(purchaseDate, calendar))
        return dateOutOfRange();
    // The date has already passed, so a failure here comes from the length or the end: June 9998
    // plus 24 months reaches year 10000.
    if (!warrantyEnd(purchaseDate, months, calendar))
        return warrantyOutOfRange();
    return std::nullopt;
}

std::optional<QString> periodProblem(const QDateTime& start, const QDateTime& end, const Calendar& calendar)
{
    if (!contains(start, calendar) || !contains(end, calendar))
        return L(QT_TRANSLATE_NOOP(
            "VestaloomCore", "Les dates d’une garantie doivent se situer entre l’an 1 et l’an 9999."));
    return std::nullopt;
}

} // namespace DateRange
