// The repair-or-replace advice for one repair quote.
#include "analytics/RepairVerdict.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

using Recommendation = RepairVerdict::Recommendation;

template <> const QList<Recommendation>& allCases<Recommendation>()
{
    // Built once on first call, so the returned reference stays valid for later callers.
    static const QList<Recommendation> cases { Recommendation::repair, Recommendation::replace,
        Recommendation::undecided };
    return cases;
}

QString rawValue(Recommendation recommendation)
{
    // No default case, so a compiler can warn when a new enumerator is not handled. Undecided
    // leaves the switch and shares the final return with any value outside the enumeration.
    switch (recommendation) {
    case Recommendation::repair:
        return QStringLiteral("repair");
    case Recommendation::replace:
        return QStringLiteral("replace");
    case Recommendation::undecided:
        break;
    }
    return QStringLiteral("undecided");
}

QString localizedTitle(Recommendation recommendation)
{
    switch (recommendation) {
    case Recommendation::repair:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "Réparer semble raisonnable"));
    case Recommendation::replace:
        return L(QT_TRANSLATE_NOOP("VestaloomCore", "Remplacer semble plus sage"));
    case Recommendation::undecided:
        break;
    }
    // Reached for undecided, and for an out-of-range value, so a title is returned in every case.
    return L(QT_TRANSLATE_NOOP("VestaloomCore", "À vous de juger"));
}

QString RepairVerdict::localizedTitle() const
{
    // The leading `::` is needed: inside the member, the plain name would find the member itself,
    // which takes no argument.
    return ::localizedTitle(recommendation);
}
