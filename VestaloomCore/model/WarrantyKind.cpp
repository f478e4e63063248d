// The kind of a device warranty.
#include "model/WarrantyKind.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// The enumerator's integer value is the index, so the rows must follow the declaration order of
// WarrantyKind: manufacturer is 0 and yields "Fabricant", legal is 3 and yields "Légale". A new
// kind needs its row at the matching position.
const Row& row(WarrantyKind kind)
{
    // The first text is the stored form, so rewording it changes what rawValue() and qHash()
    // return; the last is only a lookup key.
    static const Row rows[] = {
        { "Fabricant", "building.2", QT_TRANSLATE_NOOP("VestaloomCore", "Garantie constructeur") },
        { "Vendeur", "storefront", QT_TRANSLATE_NOOP("VestaloomCore", "Garantie du vendeur") },
        { "Extension", "doc.text", QT_TRANSLATE_NOOP("VestaloomCore", "Extension payante") },
        { "Légale", "checkmark.seal", QT_TRANSLATE_NOOP("VestaloomCore", "Garantie légale") },
    };
    return rows[int(kind)];
}
} // namespace

template <> const QList<WarrantyKind>& allCases<WarrantyKind>()
{
    static const QList<WarrantyKind> cases { WarrantyKind::manufacturer, WarrantyKind::seller,
        WarrantyKind::supplemental, WarrantyKind::legal };
    return cases;
}

QString rawValue(WarrantyKind kind)
{
    return row(kind).raw;
}

QString localizedName(WarrantyKind kind)
{
    // The row keeps the untranslated key; the lookup runs on each call.
    return L(row(kind).key);
}

QString symbol(WarrantyKind kind)
{
    return row(kind).symbol;
}

const QList<WarrantyKind>& WarrantyKinds::userAddable()
{
    static const QList<WarrantyKind> kinds { WarrantyKind::manufacturer, WarrantyKind::seller,
        WarrantyKind::supplemental };
    return kinds;
}

// Same four kinds as allCases(), with legal moved from last to first.
const QList<WarrantyKind>& WarrantyKinds::displayOrder()
{
    static const QList<WarrantyKind> kinds { WarrantyKind::legal, WarrantyKind::manufacturer, WarrantyKind::seller,
        WarrantyKind::supplemental };
    return kinds;
}
