// Expected replacements: one item's forecast, and the replacement costs of one calendar year.
#pragma once

#include "analytics/DashboardSlice.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

// An item expected to reach the end of its useful life, identified by the item.
struct ReplacementForecast {
    QUuid itemID;
    QString title;
    QDateTime date; // purchase date plus the category's expected lifespan
    double estimatedCost = 0; // replacement value, else purchase price, else 0
    qint64 monthsRemaining = 0; // whole months from the reference date; negative once a month late

    const QUuid& id() const { return itemID; }
    bool isOverdue() const { return monthsRemaining < 0; }

    friend bool operator==(const ReplacementForecast&, const ReplacementForecast&) = default;
};

// The replacements counted in one year (overdue ones count in the first year of the budget).
struct ReplacementYear {
    int year = 0;
    double total = 0;
    QList<QUuid> itemIDs;

    int id() const { return year; }
    DashboardSlice slice() const
    {
        return { QStringLiteral("replacement-") + QString::number(year), QString::number(year), itemIDs };
    }

    friend bool operator==(const ReplacementYear&, const ReplacementYear&) = default;
};
