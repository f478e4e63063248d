// The coverage budget by purchase year: what was bought each year, covered or not.
#pragma once

#include "analytics/DashboardSlice.h"

#include <QList>
#include <QString>
#include <QUuid>

// The purchase prices of one year's active items, split by whether their coverage has expired.
struct BudgetYear {
    int id = 0; // the purchase year
    double covered = 0;
    double uncovered = 0;
    QList<QUuid> itemIDs; // every item of the year, covered or not

    double total() const { return covered + uncovered; }
    DashboardSlice slice() const
    {
        return { QStringLiteral("year-") + QString::number(id), QString::number(id), itemIDs };
    }

    friend bool operator==(const BudgetYear&, const BudgetYear&) = default;
};

struct BudgetSummary {
    QList<BudgetYear> years; // ascending
    double coveredShare = 0; // covered part of all amounts, 0 to 1 (0 when there is no amount)

    friend bool operator==(const BudgetSummary&, const BudgetSummary&) = default;
};
