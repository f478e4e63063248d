// WarrantyExpirationRecord: one row of the warranty ends of a brand.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct WarrantyExpirationRecord {
    QString deviceName;
    QDateTime expirationDate;

    friend bool operator==(const WarrantyExpirationRecord&, const WarrantyExpirationRecord&) = default;

    // Earliest date first; equal dates by device name in the localised standard order.
    static void sort(QList<WarrantyExpirationRecord>& records);
};
