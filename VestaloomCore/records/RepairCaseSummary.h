// RepairCaseSummary: how many repair cases are open and closed, and what they amount to.
#pragma once

#include <QtGlobal>

struct RepairCaseSummary {
    qint64 openCount = 0;
    qint64 closedCount = 0;
    // Amounts of every case added as plain numbers, whatever their currencies.
    double totalCost = 0;

    friend bool operator==(const RepairCaseSummary&, const RepairCaseSummary&) = default;
};
