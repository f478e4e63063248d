// The built-in category of an item.
#include "model/ItemCategory.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Maps each built-in category to its French text and symbol through one static table. The enum
// value is the index, so the rows must keep the enum's order: vehicle is 2 and reads "Véhicule"
// with "car". The raw value, the display name and the symbol all come from this row.
const Row& row(ItemCategory category)
{
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Informatique"), "desktopcomputer" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Électroménager"), "washer" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Véhicule"), "car" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Outillage"), "wrench.and.screwdriver" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Audio/Vidéo"), "tv" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Autre"), "shippingbox" },
    };
    return rows[int(category)];
}
} // namespace

template <> const QList<ItemCategory>& allCases<ItemCategory>()
{
    // Kept by hand beside the enum and the table, so a new category has to be added in all three.
    static const QList<ItemCategory> cases { ItemCategory::computing, ItemCategory::appliance, ItemCategory::vehicle,
        ItemCategory::tools, ItemCategory::audioVideo, ItemCategory::other };
    return cases;
}

QString rawValue(ItemCategory category)
{
    return row(category).raw;
}

QString localizedName(ItemCategory category)
{
    return L(row(category).key);
}

QString symbol(ItemCategory category)
{
    return row(category).symbol;
}
