// Dated warranty events of the dashboard timeline, and the months that group them.
#pragma once

#include "analytics/DashboardSlice.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

enum class TimelineEventKind { warrantyEnd, extensionRenewal, sharedContract };

// A warranty end is a warning; renewals and contract ends are for information.
inline InsightSeverity severity(TimelineEventKind kind)
{
    return kind == TimelineEventKind::warrantyEnd ? InsightSeverity::warning : InsightSeverity::informational;
}

// One deadline: the end of a device warranty, the renewal of a paid extension or the end of a
// shared contract. `id` is "warranty-", "renewal-" or "contract-" and the source record's UUID text.
struct TimelineEvent {
    QString id;
    QDateTime date;
    QString label; // the item's title, or the contract's name
    QString detail; // what kind of deadline it is
    std::optional<double> cost;
    std::optional<QUuid> itemID; // none for a shared contract
    TimelineEventKind kind = TimelineEventKind::warrantyEnd;

    DashboardSlice slice() const { return { id, label, itemID ? QList<QUuid> { *itemID } : QList<QUuid> {} }; }

    friend bool operator==(const TimelineEvent&, const TimelineEvent&) = default;
};

// One calendar month of the timeline, identified by its first instant.
struct TimelineMonth {
    QDateTime start;
    QList<TimelineEvent> events; // ascending by date

    const QDateTime& id() const { return start; }
    bool isEmpty() const { return events.isEmpty(); }

    friend bool operator==(const TimelineMonth&, const TimelineMonth&) = default;
};
