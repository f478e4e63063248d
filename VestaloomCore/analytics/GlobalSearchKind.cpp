// The seven kinds of records the global search finds.
#include "analytics/GlobalSearchKind.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

const Row& row(GlobalSearchKind kind)
{
    // The enumerator's integer value is the index, so the rows must keep the order of the enum's
    // declaration: contract, the seventh, reads rows[6]. The macro only marks each title for
    // extraction; the row keeps the French text as the lookup key.
    static const Row rows[] = {
        { "item", "shippingbox", QT_TRANSLATE_NOOP("VestaloomCore", "Équipements") },
        { "manufacturer", "building.2", QT_TRANSLATE_NOOP("VestaloomCore", "Fabricants & SAV") },
        { "brand", "building.2.crop.circle", QT_TRANSLATE_NOOP("VestaloomCore", "Marques") },
        { "vendor", "storefront", QT_TRANSLATE_NOOP("VestaloomCore", "Vendeurs") },
        { "buyer", "person.2", QT_TRANSLATE_NOOP("VestaloomCore", "Acheteurs") },
        { "tag", "tag", QT_TRANSLATE_NOOP("VestaloomCore", "Tags") },
        { "contract", "doc.text", QT_TRANSLATE_NOOP("VestaloomCore", "Contrats de garantie") },
    };
    return rows[int(kind)];
}
} // namespace

template <> const QList<GlobalSearchKind>& allCases<GlobalSearchKind>()
{
    // Written out by hand: a kind added to the enum needs an entry here as well as a row above.
    static const QList<GlobalSearchKind> cases { GlobalSearchKind::item, GlobalSearchKind::manufacturer,
        GlobalSearchKind::brand, GlobalSearchKind::vendor, GlobalSearchKind::buyer, GlobalSearchKind::tag,
        GlobalSearchKind::contract };
    return cases;
}

QString rawValue(GlobalSearchKind kind)
{
    // Hit and group identifiers and the kind's hash are built from this text, so changing it
    // changes them.
    return row(kind).raw;
}

QString symbol(GlobalSearchKind kind)
{
    return row(kind).symbol;
}

QString localizedTitle(GlobalSearchKind kind)
{
    return L(row(kind).key);
}
