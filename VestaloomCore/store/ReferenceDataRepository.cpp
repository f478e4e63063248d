// ReferenceDataRepository: the six kinds of reference rows, each sorted by its name, as one snapshot.
#include "store/ReferenceDataRepository.h"

#include "base/StandardTextOrder.h"

#include <algorithm>
#include <numeric>
#include <vector>

QList<qsizetype> SwiftDataReferenceDataRepository::standardOrder(const QStringList& names)
{
    // Each name is keyed once: thousands of vendors or brands sort in a few milliseconds.
    const StandardTextOrder order;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& name : names)
        keys.push_back(order.key(name));
    QList<qsizetype> positions(names.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        return order.compare(names.at(a), keys[size_t(a)], names.at(b), keys[size_t(b)]) < 0;
    });
    return positions;
}

ReferenceDataSnapshot SwiftDataReferenceDataRepository::fetchSnapshot()
{
    ReferenceDataSnapshot snapshot;
    snapshot.brands = fetchSorted(&Brand::name);
    snapshot.manufacturers = fetchSorted(&Manufacturer::name);
    snapshot.vendors = fetchSorted(&Vendor::companyName);
    snapshot.buyers = fetchSorted(&Buyer::lastName);
    snapshot.categories = fetchSorted(&EquipmentCategory::name);
    snapshot.tags = fetchSorted(&ItemTag::name);
    return snapshot;
}
