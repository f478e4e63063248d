// How easily an item is repaired.
#include "model/Repairability.h"

#include "base/CoreStrings.h"

#include <QCoreApplication>

namespace
{
using ValueEnumerationDetail::Row;

// Maps each repairability level to its French text and symbol name through one table. The text is
// both the stored value and the translation key, while the symbol is used for neither and can
// change without touching saved items.
const Row& row(Repairability repairability)
{
    // Rows follow the enum's order because its number is the index: complex is 2 and gives
    // "Compliqué".
    static const Row rows[] = {
        { QT_TRANSLATE_NOOP("VestaloomCore", "Non"), "xmark.circle" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Facile"), "wrench" },
        { QT_TRANSLATE_NOOP("VestaloomCore", "Compliqué"), "wrench.and.screwdriver" },
    };
    return rows[int(repairability)];
}
} // namespace

template <> const QList<Repairability>& allCases<Repairability>()
{
    static const QList<Repairability> cases { Repairability::notRepairable, Repairability::easy,
        Repairability::complex };
    return cases;
}

QString rawValue(Repairability repairability)
{
    return row(repairability).raw;
}

QString localizedName(Repairability repairability)
{
    return L(row(repairability).key);
}

QString symbol(Repairability repairability)
{
    return row(repairability).symbol;
}
