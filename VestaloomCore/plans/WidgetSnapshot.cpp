// The summary of the record book that the widget shows.
#include "plans/WidgetSnapshot.h"

#include "analytics/ItemFacts.h"
#include "analytics/LifecycleAdvice.h"
#include "analytics/WarrantyItemOrdering.h"
#include "base/CoreStrings.h"
#include "base/StandardTextOrder.h"
#include "base/VestaloomClock.h"
#include "calendar/Calendar.h"

#include <algorithm>

// Turns the facts of an item index into the widget's summary: three counts and a short ordered
// list of deadlines. make() chains gather(), which counts and copies the candidates, and finish(),
// which orders them and cuts the list to the limit. Tally builds the same Gathered from tables
// kept sorted between calls, so it must be told of index changes through replace(). Both
// gatherings pass their candidates through keepDeadlines(), and Tally falls back to the full pass
// of gather() whenever its tables cannot answer.
QLocale WidgetSnapshot::locale() const
{
    return localeIdentifier ? QLocale(*localeIdentifier) : QLocale();
}

WidgetSnapshot WidgetSnapshot::example()
{
    return example(VestaloomClock::now());
}

// The ids are drawn anew at each call, so two examples do not compare equal even for the same
// `now`.
WidgetSnapshot WidgetSnapshot::example(const QDateTime& now)
{
    WidgetSnapshot snapshot;
    snapshot.generatedAt = now;
    snapshot.activeCount = 12;
    // Agrees with the two entries below: 518400 s is 6 days and 1814400 s is 21 days, both inside
    // the 30.
    snapshot.expiringWithin30Days = 2;
    snapshot.replacementsWithin12Months = 1;
    snapshot.localeIdentifier = QLocale().name();
    // Offsets in seconds, not calendar days.
    snapshot.upcoming = {
        Entry { QUuid::createUuid(), L("Lave-linge"), QStringLiteral("Bosch"), now.addSecs(518400), false },
        Entry { QUuid::createUuid(), L("Téléviseur"), QStringLiteral("LG"), now.addSecs(1814400), false },
    };
    return snapshot;
}

namespace
{

// Where an expiry stands against an instant: valid instants compare as their milliseconds, the
// rest as the dates do.
struct Instant {
    QDateTime at;
    qint64 msecs = ItemFacts::kNoInstant;

    explicit Instant(const QDateTime& at)
        : at(at)
        , msecs(at.isValid() ? at.toMSecsSinceEpoch() : ItemFacts::kNoInstant)
    {
    }
    // The sign tells where the expiry lies, not the instant: -1 when the expiry is earlier, 0 when
    // they coincide, 1 when it is later. So `horizon.compareExpiry(f) <= 0` reads "due by the
    // horizon".
    int compareExpiry(const ItemFacts& f) const
    {
        if (f.expiryInstant != ItemFacts::kNoInstant && msecs != ItemFacts::kNoInstant)
            return f.expiryInstant < msecs ? -1 : (f.expiryInstant > msecs ? 1 : 0);
        // Reached when either side has no instant; both directions are asked with `<`, so dates
        // that neither precede nor follow each other give 0.
        return f.expiry < at ? -1 : (at < f.expiry ? 1 : 0);
    }
};

// Copies the deadlines that may be listed, the first `last` + 1 of them in order; where every
// title has its rank, only they are picked here and copied (a park where many items expire at one
// instant would copy them all).
void keepDeadlines(
    WidgetSnapshot::Gathered& gathered, std::vector<const ItemFacts*>& deadlines, size_t last, const QDateTime& at)
{
    // A single item without a rank sends all candidates on uncut: their titles are then compared
    // in finish(), which may run on another thread.
    if (std::all_of(deadlines.begin(), deadlines.end(), [](const ItemFacts* f) { return f->titleRank >= 0; })) {
        const StandardTextOrder titles;
        // Needs `last` below the number of deadlines. Both callers ensure it, since they keep at
        // least the `last` + 1 soonest.
        const auto shown = deadlines.begin() + qsizetype(last) + 1;
        std::partial_sort(deadlines.begin(), shown, deadlines.end(), [&titles](const ItemFacts* a, const ItemFacts* b) {
            return WarrantyItemOrdering::precedes(*a, *b, WarrantyItemOrdering::ItemOrder::expiration, titles);
        });
        deadlines.erase(shown, deadlines.end());
    }
    gathered.deadlines.reserve(deadlines.size());
    // The pointers into the index become values here, so the result no longer depends on the index
    // once it is handed to finish(). An expiry exactly at `at` is not overdue, in line with the
    // count of those still to come.
    for (const ItemFacts* f : deadlines)
        gathered.deadlines.push_back(
            { WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration), f->titleRank,
                WidgetSnapshot::Entry { f->id, f->title, f->brandName.isEmpty() ? f->categoryName : f->brandName,
                    f->expiry, f->expiry < at } });
}

} // namespace

WidgetSnapshot WidgetSnapshot::make(const ItemFactsIndex& index, const QDateTime& at, int limit)
{
    return finish(gather(index, at, limit));
}

WidgetSnapshot::Gathered WidgetSnapshot::gather(const ItemFactsIndex& index, const QDateTime& at, int limit)
{
    const Calendar& calendar = index.calendar();
    const Instant now(at);
    // When the calendar gives no date 30 days on, the horizon falls back to `at` itself, and only
    // what is due by now remains a deadline.
    const Instant horizon(calendar.addingDays(30, at).value_or(at));
    const LifecycleAdvice::ReplacementWindow replacements(12, at, calendar);
    Gathered gathered;
    gathered.limit = std::max(limit, 0);
    WidgetSnapshot& counts = gathered.counts;
    counts.generatedAt = at;
    counts.localeIdentifier = QLocale().name();
    // Expired items stay deadlines, however old: the widget lists them as overdue.
    std::vector<const ItemFacts*> deadlines;
    for (const ItemFacts& f : index.all()) {
        if (!f.active)
            continue;
        ++counts.activeCount;
        if (replacements.includes(f))
            ++counts.replacementsWithin12Months;
        // Both ends count. With `at` at noon on 1 June, an expiry at noon on 1 July is a deadline
        // and is counted, and so is one at noon on 1 June; one a second before that is listed as a
        // deadline but not counted.
        if (horizon.compareExpiry(f) <= 0) {
            deadlines.push_back(&f);
            if (now.compareExpiry(f) >= 0)
                ++counts.expiringWithin30Days;
        }
    }
    // The counts are complete at this point. Leaving here also keeps `last` below from wrapping
    // around, as 0 - 1 would in size_t.
    if (deadlines.empty() || gathered.limit == 0)
        return gathered;
    // Only items whose expiry comes no later than the limit-th soonest can be listed: the others
    // are neither copied nor compared.
    std::vector<double> keys;
    keys.reserve(deadlines.size());
    for (const ItemFacts* f : deadlines)
        keys.push_back(WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration));
    // With a limit of 3 and keys 10, 20, 20, 20, 50, `last` is 2 and `latest` becomes 20. Four
    // deadlines stay and 50 goes: the three that tie at 20 must all go on, because the key alone
    // does not tell which two of them are listed.
    const size_t last = std::min(size_t(gathered.limit), keys.size()) - 1;
    // Works on the separate list of keys and places only the `last`-th one, which is cheaper than
    // sorting a large park.
    std::nth_element(keys.begin(), keys.begin() + qsizetype(last), keys.end(),
        [](double a, double b) { return WarrantyItemOrdering::compareKeys(a, b) < 0; });
    const double latest = keys[last];
    std::erase_if(deadlines, [latest](const ItemFacts* f) {
        return WarrantyItemOrdering::compareKeys(
                   WarrantyItemOrdering::factKey(*f, WarrantyItemOrdering::ItemOrder::expiration), latest)
            > 0;
    });
    keepDeadlines(gathered, deadlines, last, at);
    return gathered;
}

WidgetSnapshot WidgetSnapshot::finish(Gathered gathered)
{
    WidgetSnapshot snapshot = std::move(gathered.counts);
    // May hold more rows than the limit, because of ties, or fewer, so the end of the shown part
    // is clamped to what is there.
    std::vector<Gathered::Deadline>& deadlines = gathered.deadlines;
    // The order is total, so the first few of a partial sort are the whole sort's first ones.
    const auto shown = deadlines.begin() + std::min<qsizetype>(gathered.limit, qsizetype(deadlines.size()));
    const StandardTextOrder titles;
    std::partial_sort(
        deadlines.begin(), shown, deadlines.end(), [&titles](const Gathered::Deadline& a, const Gathered::Deadline& b) {
            return WarrantyItemOrdering::precedes(
                WarrantyItemOrdering::OrderRecord { a.key, a.titleRank, a.entry.title, a.entry.id },
                WarrantyItemOrdering::OrderRecord { b.key, b.titleRank, b.entry.title, b.entry.id },
                WarrantyItemOrdering::ItemOrder::expiration, titles);
        });
    // Moving the texts out is fine because `gathered` is this function's own copy and is not read
    // again.
    for (auto it = deadlines.begin(); it != shown; ++it)
        snapshot.upcoming.append(std::move(it->entry));
    return snapshot;
}

WidgetSnapshot::Tally::Tally(const ItemFactsIndex& index)
{
    // An identifier held twice names one of its facts only: such an index is read each time.
    m_inStep = index.holdsEachIdOnce();
    // The tables are filled unsorted and sorted once at the end, which spares the shifting that an
    // insertion in place would cost for each item.
    for (const ItemFacts& f : index.all()) {
        if (!f.active)
            continue;
        ++m_active;
        // An expiry without an instant has no place on the time line, so only the id is kept and
        // each gathering looks its facts up again.
        if (f.expiryInstant != ItemFacts::kNoInstant)
            m_expiries.push_back({ f.expiryKey, f.id });
        else
            m_unplacedExpiries.push_back(f.id);
        // Only the instant is kept, without the id: replacements are counted, never listed. Equal
        // instants of several items stand side by side.
        if (f.replacement && f.replacementInstant != ItemFacts::kNoInstant)
            m_replacements.push_back(f.replacementInstant);
        else if (f.replacement)
            m_unplacedReplacements.push_back(f.id);
    }
    // Every binary search in putIn(), takeOut() and gather() relies on this order.
    std::sort(m_expiries.begin(), m_expiries.end());
    std::sort(m_replacements.begin(), m_replacements.end());
    // Kept for the session: no room left over from the doubling of their growth.
    m_expiries.shrink_to_fit();
    m_replacements.shrink_to_fit();
}

namespace
{
// Expects a sorted table and keeps it sorted; equal values are allowed. A full table of 1600 gets
// room for 1716 (1600 + 100 + 16).
template <class T> void putIn(std::vector<T>& sorted, const T& value)
{
    // A few items added grow the table by a little, not by double.
    if (sorted.size() == sorted.capacity())
        sorted.reserve(sorted.size() + sorted.size() / 16 + 16);
    sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), value), value);
}

// Removes one value equal to the given one, leaving its duplicates. The search stops at the first
// element not less than `value`; if `value` is less than that one, it is absent, and the table
// stays untouched.
template <class T> bool takeOut(std::vector<T>& sorted, const T& value)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), value);
    if (at == sorted.end() || value < *at)
        return false;
    sorted.erase(at);
    return true;
}

// These lists are in no order, so the search is linear.
bool takeOutId(std::vector<QUuid>& ids, const QUuid& id)
{
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return false;
    ids.erase(at);
    return true;
}
} // namespace

// `by` is 1 to enter an item and -1 to remove it. The branches mirror the constructor's, so a
// removal looks in the very table where the same facts were entered; it must therefore be given
// the facts as they stood then.
void WidgetSnapshot::Tally::add(const ItemFacts& f, int by)
{
    if (!f.active)
        return;
    m_active += by;
    bool found = true;
    if (f.expiryInstant != ItemFacts::kNoInstant) {
        if (by > 0)
            putIn(m_expiries, Placed { f.expiryKey, f.id });
        else
            found &= takeOut(m_expiries, Placed { f.expiryKey, f.id });
    } else if (by > 0) {
        m_unplacedExpiries.push_back(f.id);
    } else {
        found &= takeOutId(m_unplacedExpiries, f.id);
    }
    if (f.replacement && f.replacementInstant != ItemFacts::kNoInstant) {
        if (by > 0)
            putIn(m_replacements, f.replacementInstant);
        else
            found &= takeOut(m_replacements, f.replacementInstant);
    } else if (f.replacement) {
        if (by > 0)
            m_unplacedReplacements.push_back(f.id);
        else
            found &= takeOutId(m_unplacedReplacements, f.id);
    }
    // Nothing sets this back to true: after one failed removal, gather() reads the index for the
    // rest of this tally's life.
    m_inStep &= found;
}

void WidgetSnapshot::Tally::replace(
    const ItemFactsIndex& index, const std::vector<ItemFacts>& previous, const QSet<QUuid>& touched)
{
    // The index already holds the new facts, so the old places can be found only through
    // `previous`. An item whose expiry moves leaves its old key here and enters under the new one
    // below, and the active count ends unchanged.
    for (const ItemFacts& f : previous)
        add(f, -1);
    // An id the index no longer finds is a deleted item, for which the removal above was enough.
    // An added item has no previous facts and is only entered.
    for (const QUuid& id : touched)
        if (const ItemFacts* f = index.find(id))
            add(*f, 1);
}

WidgetSnapshot::Gathered WidgetSnapshot::Tally::gather(
    const ItemFactsIndex& index, const QDateTime& at, int limit) const
{
    const Calendar& calendar = index.calendar();
    const Instant now(at);
    const Instant horizon(calendar.addingDays(30, at).value_or(at));
    const LifecycleAdvice::ReplacementWindow replacements(12, at, calendar);
    // The searches below compare plain milliseconds, so they need tables in step and real instants
    // for now and for both horizons; otherwise the full pass decides.
    if (!m_inStep || now.msecs == ItemFacts::kNoInstant || horizon.msecs == ItemFacts::kNoInstant
        || (replacements.hasHorizon() && !replacements.horizonInstant()))
        return WidgetSnapshot::gather(index, at, limit);
    Gathered gathered;
    gathered.limit = std::max(limit, 0);
    WidgetSnapshot& counts = gathered.counts;
    counts.generatedAt = at;
    counts.localeIdentifier = QLocale().name();
    counts.activeCount = m_active;
    // The horizon itself is included: for instants 5, 9, 9, 12 and a horizon of 9 the count is 3.
    // Without a horizon instant, none of the kept instants is counted.
    if (const std::optional<qint64> until = replacements.horizonInstant())
        counts.replacementsWithin12Months
            = int(std::upper_bound(m_replacements.begin(), m_replacements.end(), *until) - m_replacements.begin());
    std::vector<const ItemFacts*> deadlines;
    for (const QUuid& id : m_unplacedReplacements)
        if (const ItemFacts* f = index.find(id); f && replacements.includes(*f))
            ++counts.replacementsWithin12Months;
    // An expiry without an instant orders first: its key is the lowest.
    for (const QUuid& id : m_unplacedExpiries) {
        const ItemFacts* f = index.find(id);
        // The tables name an item the index does not have, so the half-made result is dropped in
        // favour of a full pass.
        if (!f)
            return WidgetSnapshot::gather(index, at, limit);
        if (horizon.compareExpiry(*f) <= 0) {
            deadlines.push_back(f);
            if (now.compareExpiry(*f) >= 0)
                ++counts.expiringWithin30Days;
        }
    }
    // `beyond` is the first expiry after the horizon and `soonest` the first not before now. For
    // keys 5, 10, 30, 40 with now at 10 and the horizon at 30, they stand at positions 3 and 1:
    // two items are counted as expiring, while the overdue 5 remains a candidate.
    const auto beyond = std::upper_bound(m_expiries.begin(), m_expiries.end(), double(horizon.msecs),
        [](double key, const Placed& p) { return key < p.key; });
    const auto soonest = std::lower_bound(
        m_expiries.begin(), beyond, double(now.msecs), [](const Placed& p, double key) { return p.key < key; });
    counts.expiringWithin30Days += int(beyond - soonest);
    // The items without an instant take the first places, so a position in the whole order becomes
    // a position in m_expiries by subtracting `unplaced`.
    const size_t unplaced = deadlines.size();
    const size_t total = unplaced + size_t(beyond - m_expiries.begin());
    if (total == 0 || gathered.limit == 0)
        return gathered;
    const size_t last = std::min(size_t(gathered.limit), total) - 1;
    // With a limit of 4, one unplaced item and at least three placed ones due, `last` is 3 and
    // m_expiries[2] sets the latest key. When the unplaced ones fill the list by themselves, no
    // placed item is looked up.
    if (last >= unplaced) {
        // The listed ones come no later than the (last + 1)-th soonest, and every other due the
        // same instant may be listed in its place.
        const double latest = m_expiries[last - unplaced].key;
        for (auto p = m_expiries.begin(); p != beyond && p->key <= latest; ++p) {
            const ItemFacts* f = index.find(p->id);
            if (!f)
                return WidgetSnapshot::gather(index, at, limit);
            deadlines.push_back(f);
        }
    }
    keepDeadlines(gathered, deadlines, last, at);
    return gathered;
}
