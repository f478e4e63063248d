// One selectable piece of a chart and the items behind it, with the severity that colours it.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

// How serious a vulnerability group or a timeline event is; the design system picks the colour.
enum class InsightSeverity { critical, warning, informational };

// Made by the vulnerability groups, timeline events and budget years of DashboardInsights and
// by the replacement years of LifecycleAdvice; the screens show `itemIDs` when a piece is chosen.
// A slice is identified by `id` alone: equality and hashing ignore the title and the items.
struct DashboardSlice {
    QString id;
    QString title;
    QList<QUuid> itemIDs;

    friend bool operator==(const DashboardSlice& a, const DashboardSlice& b) { return a.id == b.id; }
};

inline size_t qHash(const DashboardSlice& slice, size_t seed = 0)
{
    return qHash(slice.id, seed);
}
