// The answer of a global search: hits grouped by kind, with the count of every match.
#pragma once

#include "analytics/GlobalSearchKind.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One record found. It holds the record's identifier and copies of its texts, never the record.
struct GlobalSearchHit {
    GlobalSearchKind kind = GlobalSearchKind::item;
    QUuid objectID;
    QString title;
    std::optional<QString> subtitle;

    // The kind's raw value, "-" and the upper-case UUID text: unique across kinds.
    QString id() const;

    friend bool operator==(const GlobalSearchHit&, const GlobalSearchHit&) = default;
};

size_t qHash(const GlobalSearchHit& hit, size_t seed = 0);

// The first hits of one kind in name order, and how many records of the kind matched in all.
struct GlobalSearchGroup {
    GlobalSearchKind kind = GlobalSearchKind::item;
    QList<GlobalSearchHit> hits;
    qint64 totalCount = 0;

    QString id() const { return rawValue(kind); }
    bool isTruncated() const { return hits.size() < totalCount; }

    friend bool operator==(const GlobalSearchGroup&, const GlobalSearchGroup&) = default;
};

struct GlobalSearchResults {
    QString query; // as searched: trimmed
    QList<GlobalSearchGroup> groups; // kinds with at least one match, in kind order

    bool isEmpty() const { return groups.isEmpty(); }
    qint64 totalCount() const
    {
        qint64 total = 0;
        for (const GlobalSearchGroup& group : groups)
            total += group.totalCount;
        return total;
    }

    friend bool operator==(const GlobalSearchResults&, const GlobalSearchResults&) = default;
};
