// The summary of the record book that the widget shows: counts and the next deadlines.
#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

class ItemFactsIndex;
struct ItemFacts;

// Made by the application after each change that matters, written by WidgetSnapshotStore
// into the folder shared with the widget program, and read there. `example` is what the widget
// shows before any snapshot exists.
struct WidgetSnapshot {
    // One deadline: an item and the day its last coverage ends.
    struct Entry {
        QUuid id;
        QString title;
        QString detail; // brand name, or the category name when the brand is empty
        QDateTime date; // effective expiry date
        bool isOverdue = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    QDateTime generatedAt;
    int activeCount = 0;
    int expiringWithin30Days = 0;
    int replacementsWithin12Months = 0;
    QList<Entry> upcoming;
    std::optional<QString> localeIdentifier;

    // The locale the snapshot was made in; the current locale when it names none.
    QLocale locale() const;

    // Sums up the items of the index (their kept facts, which must be up to date) at the given
    // instant, in the index's calendar: at most `limit` (not negative) entries, the soonest
    // first, expired ones included.
    static WidgetSnapshot make(const ItemFactsIndex& index, const QDateTime& at, int limit);

    // The same in two steps: gather() reads the index, where it lives, and keeps the counts and
    // copies of the deadlines that may be listed; finish() puts them in order on any thread (the
    // titles of items due the same day are compared there, the long part over a large park).
    struct Gathered;
    static Gathered gather(const ItemFactsIndex& index, const QDateTime& at, int limit);
    static WidgetSnapshot finish(Gathered gathered);
    // What gather() reads of every item, kept in order between gatherings (see below).
    class Tally;

    // Built-in content, made anew at each call around the clock's current date.
    static WidgetSnapshot example();
    static WidgetSnapshot example(const QDateTime& now);

    friend bool operator==(const WidgetSnapshot&, const WidgetSnapshot&) = default;
};

struct WidgetSnapshot::Gathered {
    struct Deadline {
        double key; // the expiry's order key
        int titleRank; // -1: none
        Entry entry;
    };
    WidgetSnapshot counts; // everything but `upcoming`
    std::vector<Deadline> deadlines; // those that may be among the first `limit`
    int limit = 0;
};

// The active items' expiries and replacement instants of one index, kept in order: a gathering
// then counts with a few searches and copies only the deadlines it may list, and a change of a
// few items costs what they do, not a pass over every item. The index must stay the one it was
// made from, each of its changes handed to replace(). Items without a valid instant, and an
// instant for which the horizons are not valid ones, are read from the index as gather() does.
class WidgetSnapshot::Tally
{
public:
    explicit Tally(const ItemFactsIndex& index);
    // After the index refreshed `touched`, whose facts it held stood as `previous`.
    void replace(const ItemFactsIndex& index, const std::vector<ItemFacts>& previous, const QSet<QUuid>& touched);
    // The same as WidgetSnapshot::gather(index, at, limit).
    Gathered gather(const ItemFactsIndex& index, const QDateTime& at, int limit) const;

private:
    struct Placed {
        double key; // the expiry's order key: its instant
        QUuid id;
        friend bool operator<(const Placed& a, const Placed& b)
        {
            return a.key < b.key || (a.key == b.key && a.id < b.id);
        }
    };
    void add(const ItemFacts& facts, int by);

    bool m_inStep = true; // false once a change took out what was not kept: gathered from the index
    int m_active = 0;
    std::vector<Placed> m_expiries; // active items whose expiry has an instant
    std::vector<QUuid> m_unplacedExpiries; // active items whose expiry has none
    std::vector<qint64> m_replacements; // instants of the active items' replacements that have one
    std::vector<QUuid> m_unplacedReplacements; // active items with a replacement that has none
};
