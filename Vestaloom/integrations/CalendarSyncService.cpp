// Writes the warranty deadlines as all-day events with alarms into one .ics calendar.
#include "integrations/CalendarSyncService.h"

#include "base/SharedWork.h"
#include "calendar/Calendar.h"
#include "integrations/CalendarFile.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/WarrantyItem.h"
#include "models/StoreReading.h"
#include "persistence/FreshMemory.h"
#include "persistence/ModelContext.h"
#include "plans/WarrantyCalendarPlanner.h"
#include "store/AppError.h"
#include "text/TextKit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <libical/ical.h>
#include <memory>
#include <utility>
#include <vector>

namespace
{

QString eventURL(icalcomponent* event)
{
    icalproperty* url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY);
    return url ? QString::fromUtf8(icalproperty_get_url(url)) : QString();
}

void removeProperties(icalcomponent* component, icalproperty_kind kind)
{
    while (icalproperty* p = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, p);
        icalproperty_free(p);
    }
}

void removeAlarms(icalcomponent* event)
{
    while (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(event, alarm);
        icalcomponent_free(alarm);
    }
}

icaltimetype dateValue(const QDate& day)
{
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

// What configure() writes into an event for one plan, worked out once.
struct EventFields {
    QByteArray title;
    QByteArray notes;
    QByteArray url;
    QDate first;
    QDate end; // exclusive
    QList<qint64> alarmOffsets;
};

EventFields fieldsOf(const WarrantyCalendarEventPlan& plan, const Calendar& calendar)
{
    // All day: the plan's day, ending (exclusive) at the start of the next one.
    const WarrantyCalendarEventPlan::Interval day = plan.interval(calendar);
    const QDate first = calendar.date(day.start);
    QDate end = calendar.date(day.end);
    if (end <= first)
        end = first.addDays(1);
    return { CalendarFile::textValue(plan.title), CalendarFile::textValue(plan.notes),
        plan.url.toString(QUrl::FullyEncoded).toUtf8(), first, end, plan.alarmOffsets() };
}

void writeFields(icalcomponent* event, const EventFields& fields)
{
    for (const icalproperty_kind kind : { ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_URL_PROPERTY,
             ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_DTSTAMP_PROPERTY })
        removeProperties(event, kind);
    removeAlarms(event);

    icalcomponent_add_property(event, icalproperty_new_summary(fields.title.constData()));
    icalcomponent_add_property(event, icalproperty_new_description(fields.notes.constData()));
    icalcomponent_add_property(event, icalproperty_new_url(fields.url.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(fields.first)));
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(fields.end)));
    icalcomponent_add_property(event,
        icalproperty_new_dtstamp(icaltime_from_timet_with_zone(time(nullptr), 0, icaltimezone_get_utc_timezone())));

    for (const qint64 offset : fields.alarmOffsets) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(fields.title.constData()));
        icaltriggertype trigger {};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(static_cast<int>(offset));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(event, alarm);
    }
}

// The one property of that kind, or null when there is none or several.
icalproperty* onlyProperty(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* first = icalcomponent_get_first_property(component, kind);
    return first && !icalcomponent_get_next_property(component, kind) ? first : nullptr;
}

bool sameText(const char* stored, const QByteArray& text)
{
    return stored && text == stored;
}

bool sameDay(icalproperty* property, const QDate& day, icaltimetype (*get)(const icalproperty*))
{
    if (!property)
        return false;
    const icaltimetype t = get(property);
    return t.is_date && t.year == day.year() && t.month == day.month() && t.day == day.day();
}

// Whether the event already holds every field configure() would write (its stamp aside), so a
// pass over unchanged deadlines leaves it, and the file, as they are. Anything else, an edit
// made in a calendar application included, is written again.
bool holdsFields(icalcomponent* event, const EventFields& fields)
{
    icalproperty* summary = onlyProperty(event, ICAL_SUMMARY_PROPERTY);
    icalproperty* notes = onlyProperty(event, ICAL_DESCRIPTION_PROPERTY);
    icalproperty* url = onlyProperty(event, ICAL_URL_PROPERTY);
    // Empty notes are written as an empty DESCRIPTION, which libical drops when it reads the file.
    const bool sameNotes = notes
        ? sameText(icalproperty_get_description(notes), fields.notes)
        : fields.notes.isEmpty() && !icalcomponent_get_first_property(event, ICAL_DESCRIPTION_PROPERTY);
    if (!summary || !sameText(icalproperty_get_summary(summary), fields.title) || !sameNotes || !url
        || !sameText(icalproperty_get_url(url), fields.url)
        || !sameDay(onlyProperty(event, ICAL_DTSTART_PROPERTY), fields.first, &icalproperty_get_dtstart)
        || !sameDay(onlyProperty(event, ICAL_DTEND_PROPERTY), fields.end, &icalproperty_get_dtend)
        || icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY))
        return false;
    qsizetype index = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT), ++index) {
        if (index >= fields.alarmOffsets.size() || icalcomponent_count_properties(alarm, ICAL_ANY_PROPERTY) != 3)
            return false;
        icalproperty* action = onlyProperty(alarm, ICAL_ACTION_PROPERTY);
        icalproperty* text = onlyProperty(alarm, ICAL_DESCRIPTION_PROPERTY);
        icalproperty* trigger = onlyProperty(alarm, ICAL_TRIGGER_PROPERTY);
        if (!action || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY || !text
            || !sameText(icalproperty_get_description(text), fields.title) || !trigger)
            return false;
        const icaltriggertype t = icalproperty_get_trigger(trigger);
        if (!icaltime_is_null_time(t.time) || icaldurationtype_as_int(t.duration) != fields.alarmOffsets[index])
            return false;
    }
    return index == fields.alarmOffsets.size();
}

// The calendar as this process last wrote it: a pass over an unchanged file starts from it
// instead of parsing the file again (the parse is most of a pass over thousands of events).
// A pass takes it out and puts back what it committed, so a failed pass leaves nothing behind.
// Only a calendar of a household's size is kept: the tree takes about eight times the file's
// bytes, and a large park's would stay with the process for the rest of the session (1.3 GB for
// the 400,000 events of 100,000 items, whose passes read the file again instead).
constexpr qint64 kMostKeptFileBytes = qint64(4) << 20;

struct WrittenCalendar {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    CalendarComponent root;
};

QMutex writtenMutex;
WrittenCalendar written; // guarded by writtenMutex

CalendarComponent takeCalendar(const QString& path)
{
    {
        const QMutexLocker lock(&writtenMutex);
        const QFileInfo info(path);
        if (written.root && written.path == path && written.modified == info.lastModified()
            && written.size == info.size())
            return std::move(written.root);
        written.root.reset();
    }
    return CalendarFile::read(path);
}

// Frees what a pass held in the calendar queue's next task, once the pass's result has gone out:
// freeing a large park's calendar and plans takes seconds, which whoever waits on the pass (the
// settings' dialog) would otherwise wait for too. Trimmed, the worker's heap then gives their
// pages back. Posted in order, so the last release of a pass is the one that trims.
void releaseAfterPass(std::shared_ptr<void> held, bool trim)
{
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [held = std::move(held), trim]() mutable {
        held.reset();
        if (trim)
            giveBackFreedMemory();
    });
}

void keepCalendar(const QString& path, CalendarComponent root)
{
    const QFileInfo info(path);
    if (info.size() > kMostKeptFileBytes) {
        releaseAfterPass(std::shared_ptr<icalcomponent>(root.release(), CalendarComponentDeleter()), false);
        return;
    }
    const QMutexLocker lock(&writtenMutex);
    written = { path, info.lastModified(), info.size(), std::move(root) };
}

// What a pass left in a calendar file, noted in a hidden file beside it: the file's size and
// time, and a digest of every field the plans gave the events. A later pass, in this process or
// the next launch, whose plans give the same digest over the untouched file has nothing to write
// and does not read the file at all.
QString recordPath(const QString& calendarPath)
{
    const QFileInfo info(calendarPath);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".vestaloom"));
}

QByteArray fileStamp(const QString& path)
{
    const QFileInfo info(path);
    return QByteArray::number(info.size()) + ' ' + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
}

// The digest of one run of fields, gathered in a buffer and handed over in large blocks: one
// call per field, and a number formatted into a new array each time, cost more than the hash.
QByteArray digestOf(const std::vector<EventFields>& fields, size_t first, size_t last)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    QByteArray buffer;
    buffer.reserve(1 << 16);
    const auto number = [&buffer](qint64 value, char end) {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
        buffer.append(digits, written.ptr - digits).append(end);
    };
    const auto add = [&](QByteArrayView bytes) {
        number(bytes.size(), ':');
        buffer.append(bytes);
        if (buffer.size() >= (1 << 16)) {
            hash.addData(buffer);
            buffer.clear();
        }
    };
    for (size_t i = first; i < last; ++i) {
        const EventFields& f = fields[i];
        add(f.url);
        add(f.title);
        add(f.notes);
        number(f.first.toJulianDay(), ' ');
        number(f.end.toJulianDay(), ';');
        for (const qint64 offset : f.alarmOffsets)
            number(offset, ',');
        buffer.append(';');
    }
    hash.addData(buffer);
    return hash.result();
}

struct PlannedEvents {
    std::vector<EventFields> fields;
    QByteArray digest;
};

// The fields of every plan and their digest, worked out in parts of a fixed size on every
// processor. The digest is that of the parts' digests in order, the same however many share it.
PlannedEvents plannedEvents(const QList<WarrantyCalendarEventPlan>& plans, const Calendar& calendar)
{
    constexpr size_t kEventsPerPart = 8192;
    PlannedEvents planned;
    planned.fields.resize(size_t(plans.size()));
    const size_t count = planned.fields.size();
    std::vector<QByteArray> partDigests((count + kEventsPerPart - 1) / kEventsPerPart);
    const auto work = [&](size_t part) {
        const size_t first = part * kEventsPerPart;
        const size_t last = std::min(first + kEventsPerPart, count);
        for (size_t i = first; i < last; ++i)
            planned.fields[i] = fieldsOf(plans[qsizetype(i)], calendar);
        partDigests[part] = digestOf(planned.fields, first, last);
    };
    shareOut(partDigests.size(), work);
    QCryptographicHash whole(QCryptographicHash::Blake2b_256);
    whole.addData("2:");
    for (const QByteArray& digest : partDigests)
        whole.addData(digest);
    planned.digest = whole.result().toHex();
    return planned;
}

bool recordHolds(const QString& calendarPath, const QByteArray& digest)
{
    QFile file(recordPath(calendarPath));
    return file.open(QIODevice::ReadOnly) && file.readAll() == fileStamp(calendarPath) + ' ' + digest;
}

void noteRecord(const QString& calendarPath, const QByteArray& digest)
{
    // Best effort: without it the next launch reads the file again.
    DesktopServiceFiles::writePrivately(recordPath(calendarPath), fileStamp(calendarPath) + ' ' + digest);
}

bool isSystemLink(const QString& url)
{
    return url.startsWith(QLatin1String("vestaloom:"));
}

// A pass on the calendar queue, its plans released after it, failed or not.
int passThenRelease(QList<WarrantyCalendarEventPlan>& plans, const std::optional<QString>& targetIdentifier,
    const QString& folder, const Calendar& calendar)
{
    const auto release = qScopeGuard([&plans] {
        releaseAfterPass(std::make_shared<QList<WarrantyCalendarEventPlan>>(std::exchange(plans, {})), true);
    });
    return CalendarSyncService::sync(plans, targetIdentifier, CalendarSyncService::requestAccess(folder), calendar);
}

} // namespace

QString CalendarSyncService::defaultCalendarTitle()
{
    return QStringLiteral("Vestaloom");
}

CalendarStore CalendarSyncService::requestAccess()
{
    return requestAccess(DesktopServiceFiles::calendarFolder());
}

CalendarStore CalendarSyncService::requestAccess(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && (!info.isDir() || !info.isReadable() || !info.isExecutable()))
        throw AppError::calendarAccessDenied();
    return CalendarStore(folder);
}

QList<CalendarInfo> CalendarSyncService::writableCalendars(const CalendarStore& store)
{
    QList<CalendarInfo> writable;
    for (const CalendarInfo& calendar : store.calendars()) {
        if (calendar.writable)
            writable.append(calendar);
    }
    std::stable_sort(writable.begin(), writable.end(), [](const CalendarInfo& a, const CalendarInfo& b) {
        return TextKit::localizedStandardCompare(a.title, b.title) < 0;
    });
    return writable;
}

QFuture<QList<CalendarInfo>> CalendarSyncService::writableCalendars()
{
    const QString folder = DesktopServiceFiles::calendarFolder();
    return DesktopServiceFiles::run(
        DesktopServiceFiles::Queue::calendar, [folder] { return writableCalendars(requestAccess(folder)); });
}

CalendarInfo CalendarSyncService::targetCalendar(const CalendarStore& store, const std::optional<QString>& identifier)
{
    if (identifier && !identifier->isEmpty()) {
        if (std::optional<CalendarInfo> chosen = store.calendar(*identifier))
            return *chosen;
    }
    for (const CalendarInfo& calendar : store.calendars()) {
        if (calendar.title == defaultCalendarTitle())
            return calendar;
    }
    return store.createCalendar(defaultCalendarTitle());
}

void CalendarSyncService::configure(
    icalcomponent* event, const WarrantyCalendarEventPlan& plan, const Calendar& calendar)
{
    writeFields(event, fieldsOf(plan, calendar));
}

int CalendarSyncService::sync(const QList<WarrantyCalendarEventPlan>& plans,
    const std::optional<QString>& targetIdentifier, const CalendarStore& store, const Calendar& calendar)
{
    const CalendarInfo target = targetCalendar(store, targetIdentifier);
    // A read-only calendar refuses the pass as the calendar would, even when its events are
    // already up to date: the user must learn that later changes cannot reach it. The folder
    // could still replace the file.
    if (!CalendarFile::isWritable(target.path))
        throw CalendarFileError(CalendarFileError::Kind::unwritable);
    const auto [planned, digest] = plannedEvents(plans, calendar);
    if (recordHolds(target.path, digest))
        return static_cast<int>(plans.size());
    CalendarComponent root = takeCalendar(target.path);

    // Every event of the file with a URL, whatever its date; the first of several with one URL
    // is kept, later copies of one of our links are dropped with the pass.
    QHash<QString, icalcomponent*> byURL;
    QList<icalcomponent*> copies;
    for (icalcomponent* event = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        const QString url = eventURL(event);
        if (url.isEmpty())
            continue;
        if (byURL.contains(url)) {
            if (isSystemLink(url))
                copies.append(event);
        } else {
            byURL.insert(url, event);
        }
    }

    bool changed = !copies.isEmpty();
    for (const EventFields& fields : planned) {
        icalcomponent* event = byURL.take(QString::fromUtf8(fields.url));
        if (!event) {
            event = icalcomponent_new_vevent();
            const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@vestaloom");
            icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
            icalcomponent_add_component(root.get(), event);
        } else if (holdsFields(event, fields)) {
            continue;
        }
        writeFields(event, fields);
        changed = true;
    }

    const QList<QString> unclaimed = byURL.keys();
    const QSet<QString> obsolete
        = WarrantyCalendarPlanner::obsoleteURLs(QSet<QString>(unclaimed.cbegin(), unclaimed.cend()), plans);
    for (const QString& url : obsolete) {
        if (isSystemLink(url))
            copies.append(byURL.value(url));
    }
    for (icalcomponent* event : copies) {
        icalcomponent_remove_component(root.get(), event);
        icalcomponent_free(event);
        changed = true;
    }

    if (changed)
        CalendarFile::write(target.path, root.get());
    noteRecord(target.path, digest);
    keepCalendar(target.path, std::move(root));
    return static_cast<int>(plans.size());
}

QFuture<int> CalendarSyncService::sync(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const std::optional<QString>& targetIdentifier)
{
    const Calendar calendar = Calendar::current();
    QList<WarrantyCalendarEventPlan> plans = WarrantyCalendarPlanner::plans(items, calendar);
    const QString folder = DesktopServiceFiles::calendarFolder();
    return DesktopServiceFiles::run(
        DesktopServiceFiles::Queue::calendar, [plans = std::move(plans), targetIdentifier, folder, calendar]() mutable {
            return passThenRelease(plans, targetIdentifier, folder, calendar);
        });
}

QFuture<int> CalendarSyncService::syncStore(ModelContainer& container, const std::optional<QString>& targetIdentifier)
{
    const quint64 ticket = DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::calendar);
    const Calendar calendar = Calendar::current();
    auto plans = std::make_shared<QList<WarrantyCalendarEventPlan>>();
    // A slice of the store at a time: the pass never holds a second copy of it whole.
    return StoreReading::runInSlices(container, WarrantyItem::descriptor(),
        [plans, calendar](ModelContext& context, const StoreReading::Token& token) {
            const QList<WarrantyItem*> items = context.fetch<WarrantyItem>();
            for (qsizetype first = 0; first < items.size() && !token.cancelled(); first += StoreReading::itemsPerSlice)
                *plans += WarrantyCalendarPlanner::plans(items.mid(first, StoreReading::itemsPerSlice), calendar);
        })
        .then([ticket, plans, targetIdentifier, calendar, folder = DesktopServiceFiles::calendarFolder()] {
            return DesktopServiceFiles::run(
                DesktopServiceFiles::Queue::calendar, [ticket, plans, targetIdentifier, calendar, folder] {
                    if (!DesktopServiceFiles::admit(DesktopServiceFiles::Queue::calendar, ticket))
                        return static_cast<int>(plans->size());
                    return passThenRelease(*plans, targetIdentifier, folder, calendar);
                });
        })
        .unwrap();
}
