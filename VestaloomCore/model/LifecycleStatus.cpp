// The life stage of an item.
#include "model/LifecycleStatus.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Holds the French text and symbol of each life stage in a static table read by enum value. Sold
// is 1, so it gets "Vendu" and "eurosign.circle"; reordering either side alone would mix up the
// stages. A value outside the enum would read past the table.
const Row& row(LifecycleStatus lifecycle)
{
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Actif"), "checkmark.circle" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Vendu"), "eurosign.circle" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Donné"), "gift" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Jeté"), "trash" },
    };
    return rows[int(lifecycle)];
}
} // namespace

template <> const QList<LifecycleStatus>& allCases<LifecycleStatus>()
{
    static const QList<LifecycleStatus> cases { LifecycleStatus::active, LifecycleStatus::sold, LifecycleStatus::given,
        LifecycleStatus::discarded };
    return cases;
}

QString rawValue(LifecycleStatus lifecycle)
{
    // This text is what gets stored, so rewording a row also changes the stored form.
    return row(lifecycle).raw;
}

QString localizedName(LifecycleStatus lifecycle)
{
    return L(row(lifecycle).key);
}

QString symbol(LifecycleStatus lifecycle)
{
    return row(lifecycle).symbol;
}
