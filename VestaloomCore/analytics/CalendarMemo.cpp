// Calendar arithmetic for analyses over many items, each distinct question asked of the time zone once.
#include "analytics/CalendarMemo.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace
{

// Instants are whole milliseconds, mostly whole days apart: mix the bits before bucketing.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Marks "no date" among stored instants; no valid QDateTime is that far back.
constexpr qint64 kNone = std::numeric_limits<qint64>::min();

// A table beyond this many answers is emptied rather than grown: a household never gets there,
// and a long-running process that keeps asking about new instants stays bounded.
constexpr size_t kMaxEntries = 1u << 21;

// Open addressing with linear probing: the answers sit side by side in one array, so a pass over
// thousands of items does not chase a heap node per lookup.
template <class Key, class Value> class FlatTable
{
public:
    const Value* find(const Key& key, quint64 hash) const
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (!slot.used)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }

    void insert(const Key& key, quint64 hash, const Value& value)
    {
        if (m_count >= kMaxEntries)
            clear();
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (!slot.used) {
                slot = { key, value, true, hash };
                ++m_count;
                return;
            }
            if (slot.key == key) {
                slot.value = value;
                return;
            }
        }
    }

    void clear()
    {
        m_slots.clear();
        m_mask = 0;
        m_count = 0;
    }

private:
    struct Slot {
        Key key {};
        Value value {};
        bool used = false;
        quint64 hash = 0;
    };

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot {});
        m_mask = m_slots.size() - 1;
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.used)
                insert(slot.key, slot.hash, slot.value);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

struct MonthsKey {
    qint64 instant = 0;
    qint64 months = 0;
    bool operator==(const MonthsKey&) const = default;
};

// Within these years the calendar answers from its own table of offsets, in plain integers,
// faster than a look-up in a table of answers as large as a household's distinct instants.
const qint64 kDirectFrom = QDateTime(QDate(1901, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
const qint64 kDirectTo = QDateTime(QDate(2199, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();

bool answeredDirectly(qint64 ms)
{
    return ms >= kDirectFrom && ms < kDirectTo;
}

// A few calendars per thread: the user's, and whatever a test or a report pins.
constexpr size_t kMaxCalendars = 4;

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

struct CalendarMemo::Tables {
    Calendar calendar;
    FlatTable<qint64, qint64> julianDays; // instant → julian day (kNone: no day)
    FlatTable<qint64, QDateTime> dayStarts; // instant → start of its day
    FlatTable<MonthsKey, qint64> monthSums; // (instant, months) → instant (kNone: no date)
};

std::vector<std::shared_ptr<CalendarMemo::Tables>>& CalendarMemo::threadTables()
{
    static thread_local std::vector<std::shared_ptr<Tables>> tables;
    return tables;
}

CalendarMemo::CalendarMemo(const Calendar& calendar)
    : m_calendar(calendar)
{
    auto& all = threadTables();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t->calendar == calendar; });
    if (found != all.end()) {
        m_tables = *found;
        return;
    }
    if (all.size() >= kMaxCalendars)
        all.erase(all.begin());
    all.push_back(std::make_shared<Tables>(Tables { calendar, {}, {}, {} }));
    m_tables = all.back();
}

CalendarMemo::~CalendarMemo() = default;

void CalendarMemo::clearAll()
{
    threadTables().clear();
}

QDate CalendarMemo::date(const QDateTime& instant)
{
    if (!instant.isValid())
        return {};
    const qint64 ms = instant.toMSecsSinceEpoch();
    if (answeredDirectly(ms))
        return m_calendar.date(instant);
    const quint64 hash = mix(quint64(ms));
    if (const qint64* day = m_tables->julianDays.find(ms, hash))
        return *day == kNone ? QDate() : QDate::fromJulianDay(*day);
    const QDate day = m_calendar.date(instant);
    m_tables->julianDays.insert(ms, hash, day.isValid() ? day.toJulianDay() : kNone);
    return day;
}

QDateTime CalendarMemo::startOfDay(const QDateTime& instant)
{
    if (!instant.isValid())
        return {};
    const qint64 ms = instant.toMSecsSinceEpoch();
    const quint64 hash = mix(quint64(ms));
    if (const QDateTime* start = m_tables->dayStarts.find(ms, hash))
        return *start;
    const QDateTime start = m_calendar.startOfDay(instant);
    m_tables->dayStarts.insert(ms, hash, start);
    return start;
}

std::optional<QDateTime> CalendarMemo::addingMonths(qint64 months, const QDateTime& instant)
{
    if (!instant.isValid() || months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        return std::nullopt;
    const MonthsKey key { instant.toMSecsSinceEpoch(), months };
    if (answeredDirectly(key.instant)) {
        const std::optional<qint64> sum = m_calendar.addingMonths(int(months), key.instant);
        return sum ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*sum, Qt::UTC)) : std::nullopt;
    }
    const quint64 hash = mix(quint64(key.instant) * 31 + quint64(key.months));
    // Kept as an instant and handed back in UTC: the same point in time as the calendar's answer
    // (equal, and ordered the same), without building a time-zone date on each lookup.
    if (const qint64* sum = m_tables->monthSums.find(key, hash))
        return *sum == kNone ? std::nullopt : std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*sum, Qt::UTC));
    const std::optional<QDateTime> result = m_calendar.addingMonths(int(months), instant);
    if (!result || !result->isValid()) {
        m_tables->monthSums.insert(key, hash, kNone);
        return std::nullopt;
    }
    const qint64 sum = result->toMSecsSinceEpoch();
    m_tables->monthSums.insert(key, hash, sum);
    return QDateTime::fromMSecsSinceEpoch(sum, Qt::UTC);
}

qint64 CalendarMemo::monthsBetween(const QDateTime& from, const QDateTime& to)
{
    // Calendar::monthsBetween step by step: the difference of calendar months, then back one
    // month at a time while adding that many months to `from` passes `to`.
    if (!from.isValid() || !to.isValid())
        return 0;
    const QDate start = date(from);
    const QDate end = date(to);
    qint64 months = (qint64(end.year()) * 12 + end.month()) - (qint64(start.year()) * 12 + start.month());
    while (months != 0) {
        const std::optional<QDateTime> reached = addingMonths(clampToInt(months), from);
        const bool passes = !reached || (months > 0 ? *reached > to : *reached < to);
        if (!passes)
            break;
        months += months > 0 ? -1 : 1;
    }
    return months;
}
