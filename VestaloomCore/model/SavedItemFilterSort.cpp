// The order of a saved search's results.
#include "model/SavedItemFilterSort.h"

// Lists the result orders and gives each its stored English name. Both lists are written by hand,
// so a new order has to be added to each.
template <> const QList<SavedItemFilterSort>& allCases<SavedItemFilterSort>()
{
    static const QList<SavedItemFilterSort> cases { SavedItemFilterSort::expirationAscending,
        SavedItemFilterSort::purchaseDateDescending, SavedItemFilterSort::titleAscending,
        SavedItemFilterSort::valueDescending };
    return cases;
}

QString rawValue(SavedItemFilterSort sort)
{
    // Indexed by the enumerator's number: titleAscending is 2 and gives the third text.
    static const QString raws[] = { QStringLiteral("expirationAscending"), QStringLiteral("purchaseDateDescending"),
        QStringLiteral("titleAscending"), QStringLiteral("valueDescending") };
    return raws[int(sort)];
}
