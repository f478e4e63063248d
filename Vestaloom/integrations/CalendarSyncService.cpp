// Writes the warranty deadlines as all-day events with alarms into one .ics calendar.
#include "integrations/CalendarSyncService.h"

#include "calendar/Calendar.h"
#include "integrations/CalendarFile.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/WarrantyItem.h"
#include "plans/WarrantyCalendarPlanner.h"
#include "store/AppError.h"
#include "text/TextKit.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUuid>
#include <algorithm>
#include <libical/ical.h>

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

// The calendar as this process last wrote it: a pass over an unchanged file starts from it
// instead of parsing the file again (the parse is most of a pass over thousands of events).
// A pass takes it out and puts back what it committed, so a failed pass leaves nothing behind.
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

void keepCalendar(const QString& path, CalendarComponent root)
{
    const QMutexLocker lock(&writtenMutex);
    const QFileInfo info(path);
    written = { path, info.lastModified(), info.size(), std::move(root) };
}

bool isSystemLink(const QString& url)
{
    return url.startsWith(QLatin1String("vestaloom:"));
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
    for (const icalproperty_kind kind : { ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_URL_PROPERTY,
             ICAL_DTSTART_PROPERTY, ICAL_DTEND_PROPERTY, ICAL_DURATION_PROPERTY, ICAL_DTSTAMP_PROPERTY })
        removeProperties(event, kind);
    removeAlarms(event);

    const QByteArray title = plan.title.toUtf8();
    icalcomponent_add_property(event, icalproperty_new_summary(title.constData()));
    icalcomponent_add_property(event, icalproperty_new_description(plan.notes.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_url(plan.url.toString(QUrl::FullyEncoded).toUtf8().constData()));

    // All day: the plan's day, ending (exclusive) at the start of the next one.
    const WarrantyCalendarEventPlan::Interval day = plan.interval(calendar);
    const QDate first = calendar.date(day.start);
    QDate end = calendar.date(day.end);
    if (end <= first)
        end = first.addDays(1);
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateValue(first)));
    icalcomponent_add_property(event, icalproperty_new_dtend(dateValue(end)));
    icalcomponent_add_property(event,
        icalproperty_new_dtstamp(icaltime_from_timet_with_zone(time(nullptr), 0, icaltimezone_get_utc_timezone())));

    for (const qint64 offset : plan.alarmOffsets()) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(title.constData()));
        icaltriggertype trigger {};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(static_cast<int>(offset));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(event, alarm);
    }
}

int CalendarSyncService::sync(const QList<WarrantyCalendarEventPlan>& plans,
    const std::optional<QString>& targetIdentifier, const CalendarStore& store, const Calendar& calendar)
{
    const CalendarInfo target = targetCalendar(store, targetIdentifier);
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
    for (const WarrantyCalendarEventPlan& plan : plans) {
        icalcomponent* event = byURL.take(plan.url.toString(QUrl::FullyEncoded));
        if (!event) {
            event = icalcomponent_new_vevent();
            const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@vestaloom");
            icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
            icalcomponent_add_component(root.get(), event);
        }
        configure(event, plan, calendar);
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

    if (changed) {
        // The folder could still replace a read-only file: refuse as the calendar would.
        if (!QFileInfo(target.path).isWritable())
            throw CalendarFileError(CalendarFileError::Kind::unwritable);
        CalendarFile::write(target.path, root.get());
    }
    keepCalendar(target.path, std::move(root));
    return static_cast<int>(plans.size());
}

QFuture<int> CalendarSyncService::sync(
    const QList<VestaloomSchemaV5::WarrantyItem*>& items, const std::optional<QString>& targetIdentifier)
{
    const Calendar calendar = Calendar::current();
    const QList<WarrantyCalendarEventPlan> plans = WarrantyCalendarPlanner::plans(items, calendar);
    const QString folder = DesktopServiceFiles::calendarFolder();
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::calendar, [plans, targetIdentifier, folder, calendar] {
        return sync(plans, targetIdentifier, requestAccess(folder), calendar);
    });
}
