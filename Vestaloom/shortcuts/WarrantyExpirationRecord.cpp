// The order of the warranty ends of a brand.
#include "shortcuts/WarrantyExpirationRecord.h"

#include "base/StandardTextOrder.h"

#include <algorithm>

// Sorts the records in place by date, then by name, using one text order for the whole sort;
// records equal in both keep their relative order.
void WarrantyExpirationRecord::sort(QList<WarrantyExpirationRecord>& records)
{
    const StandardTextOrder order;
    std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
        if (a.expirationDate != b.expirationDate)
            return a.expirationDate < b.expirationDate;
        return order.lessThan(a.deviceName, b.deviceName);
    });
}
