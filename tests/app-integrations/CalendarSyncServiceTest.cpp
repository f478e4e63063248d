// Calendar passes into .ics files: events found by URL whatever their date, foreign events kept, one write.
#include "integrations/CalendarSyncService.h"
#include "integrations/CalendarFile.h"
#include "integrations/DesktopServiceFiles.h"
#include "model/Brand.h"
#include "plans/WarrantyCalendarPlanner.h"
#include "store/AppError.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <libical/ical.h>
#include <unistd.h>

namespace
{

// Plain copies of an event's values, which stay usable once the libical tree they were read from
// is freed.
struct EventView {
    QString uid;
    QString url;
    QString summary;
    QDate start;
    QList<int> alarms; // trigger offsets in seconds from the start
};

// Reads the file afresh through libical, without any state of the service, and keeps the events in
// file order, on which the tests rely when they compare by position. The tree belongs to root and
// is freed on return, so every value is copied out first.
QList<EventView> eventsOf(const QString& path)
{
    const CalendarComponent root = CalendarFile::read(path);
    QList<EventView> events;
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        EventView v;
        v.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        // An event of another program may have no URL; its url then stays empty.
        if (icalproperty* url = icalcomponent_get_first_property(e, ICAL_URL_PROPERTY))
            v.url = QString::fromUtf8(icalproperty_get_url(url));
        v.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        const icaltimetype start = icalcomponent_get_dtstart(e);
        v.start = QDate(start.year, start.month, start.day);
        for (icalcomponent* a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT)) {
            // Only the relative part of the trigger is read, and it is negative before the start:
            // seven days ahead gives -604800. An alarm is expected to have a trigger, since the
            // property is used without a check.
            const icaltriggertype t
                = icalproperty_get_trigger(icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY));
            v.alarms.append(icaldurationtype_as_int(t.duration));
        }
        events.append(v);
    }
    return events;
}

QStringList urlsOf(const QList<EventView>& events)
{
    QStringList urls;
    for (const EventView& e : events)
        urls.append(e.url);
    return urls;
}

// Replaces whatever the file held. The file is closed on return, so a pass that follows reads all
// the bytes. A failed assertion leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Wraps ready-made event blocks in a calendar, with the CRLF line ends the format asks for. The
// title goes into X-WR-CALNAME, which is where the service takes a calendar's title from, whatever
// the file is called.
QByteArray calendarText(const QString& title, const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Autre//Agenda//FR\r\nX-WR-CALNAME:" + title.toUtf8() + "\r\n"
        + events + "END:VCALENDAR\r\n";
}

// Makes an all-day event as another program might leave it: the date is given as yyyymmdd, the
// stamp is fixed and there is no alarm. The uid also ends the summary, so each event can be told
// apart by either. An empty url leaves the URL line out.
QByteArray eventText(const QByteArray& uid, const QByteArray& url, const QByteArray& date)
{
    QByteArray text = "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20250101T000000Z\r\nDTSTART;VALUE=DATE:" + date
        + "\r\nSUMMARY:Evenement " + uid + "\r\n";
    if (!url.isEmpty())
        text += "URL:" + url + "\r\n";
    return text + "END:VEVENT\r\n";
}

class CalendarSyncServiceTest : public StoreFixture
{
protected:
    QTemporaryDir dir;
    // Built from dir, so it must be declared after it. The folder does not exist yet: a test that
    // puts a file there before its first pass has to make it. One test points it elsewhere to
    // provoke a failure.
    QString folder = dir.filePath(QStringLiteral("calendars"));

    // Runs one whole pass on the calling thread: plans are made from the items, access to the
    // folder is asked again, then the events are written. Failures come out as exceptions. The
    // result counts the planned events the calendar now holds, not those changed, so a pass that
    // writes nothing still gives 3 for one planned item.
    int pass(const QList<WarrantyItem*>& items, const std::optional<QString>& identifier = std::nullopt)
    {
        return CalendarSyncService::sync(WarrantyCalendarPlanner::plans(items, calendar), identifier,
            CalendarSyncService::requestAccess(folder), calendar);
    }
    QString defaultPath() const { return QDir(folder).filePath(QStringLiteral("Vestaloom.ics")); }

    // An item with a final expiry (lead days 0 and 7), one warranty and one renewable extension.
    WarrantyItem* plannedItem(const QString& title)
    {
        WarrantyItem* item = makeItem(title, paris(2024, 5, 2), 24);
        item->setBrand(QStringLiteral("Bosch"));
        item->setAlertLeadDays({ 0, 7 });
        // The warranty gets no lead days of its own, which is why its event is expected without an
        // alarm.
        addWarranty(item, WarrantyKind::seller, paris(2024, 5, 2), paris(2027, 5, 2));
        addExtension(item, 12, 49.0, true, paris(2026, 11, 30));
        return item;
    }
};

TEST_F(CalendarSyncServiceTest, FirstPassCreatesTheProductCalendarWithAllDayEventsAndAlarms)
{
    WarrantyItem* item = plannedItem(QStringLiteral("Lave-linge"));
    // Three plans for one item: final expiry, warranty and renewal. The checks below take the
    // events by position, in that order.
    EXPECT_EQ(pass({ item }), 3);

    const CalendarComponent root = CalendarFile::read(defaultPath()); // libical reads what was written
    EXPECT_EQ(CalendarFile::title(root.get()), QStringLiteral("Vestaloom"));
    const QList<EventView> events = eventsOf(defaultPath());
    ASSERT_EQ(events.size(), 3);
    const QString link = QStringLiteral("vestaloom://item/") + TextKit::uuidText(item->id());
    EXPECT_EQ(events[0].url, link + QStringLiteral("?event=expiration"));
    EXPECT_EQ(events[0].summary, QStringLiteral("Fin de garantie \u00B7 Lave-linge"));
    EXPECT_EQ(events[0].start, calendar.date(item->effectiveExpirationDate(calendar)));
    // One alarm for each lead day of the item: 0 gives the start itself, 7 gives -604800 seconds.
    EXPECT_EQ(events[0].alarms, (QList<int> { 0, -7 * 86400 }));
    EXPECT_TRUE(events[1].alarms.isEmpty()) << "a warranty without its own lead day has no alarm";
    EXPECT_EQ(events[2].summary, QStringLiteral("Renouvellement \u00B7 Lave-linge"));
    EXPECT_EQ(events[2].start, QDate(2026, 11, 30));

    const CalendarComponent again = CalendarFile::read(defaultPath());
    icalcomponent* first = icalcomponent_get_first_component(again.get(), ICAL_VEVENT_COMPONENT);
    const icaltimetype start = icalcomponent_get_dtstart(first);
    const icaltimetype end = icalcomponent_get_dtend(first);
    EXPECT_TRUE(start.is_date) << "all day";
    // The end of an all-day event is exclusive in iCalendar, so one day's event ends on the next
    // date.
    EXPECT_EQ(QDate(end.year, end.month, end.day), events[0].start.addDays(1));
}

TEST_F(CalendarSyncServiceTest, SecondPassCreatesNothingNewAndObsoleteEventsGoWhileForeignOnesStay)
{
    QDir().mkpath(folder);
    // Three events are there beforehand: one without URL, one with a web address, and one whose
    // URL has the product's own form but names an item that has no plan. Only the last may be
    // removed.
    writeFile(defaultPath(),
        calendarText(QStringLiteral("Vestaloom"),
            eventText("foreign-1", "", "20260101") + eventText("foreign-2", "https://example.org/rdv", "20260102")
                + eventText(
                    "gone", "vestaloom://item/00000000-0000-0000-0000-000000000001?event=expiration", "20260103")));
    WarrantyItem* kept = plannedItem(QStringLiteral("Four"));
    WarrantyItem* dropped = plannedItem(QStringLiteral("Frigo"));
    EXPECT_EQ(pass({ kept, dropped }), 6);
    const QList<EventView> first = eventsOf(defaultPath());
    // 2 items of 3 events and the 2 foreign ones; "gone" has been dropped.
    EXPECT_EQ(first.size(), 8);

    EXPECT_EQ(pass({ kept, dropped }), 6);
    const QList<EventView> second = eventsOf(defaultPath());
    ASSERT_EQ(second.size(), 8);
    // Compared by position, so this also checks that the order in the file is kept.
    for (qsizetype i = 0; i < second.size(); ++i)
        EXPECT_EQ(second[i].uid, first[i].uid) << "same events, updated in place";

    // The comma operator runs the pass before the file is read; its count is dropped here.
    const QList<EventView> third = (pass({ kept }), eventsOf(defaultPath()));
    QStringList uids;
    for (const EventView& e : third)
        uids.append(e.uid);
    EXPECT_TRUE(uids.contains(QStringLiteral("foreign-1")));
    EXPECT_TRUE(uids.contains(QStringLiteral("foreign-2")));
    EXPECT_FALSE(uids.contains(QStringLiteral("gone")));
    // 3 events of the item still planned and the 2 foreign ones.
    EXPECT_EQ(third.size(), 5);
    for (const QString& url : urlsOf(third))
        EXPECT_FALSE(url.contains(TextKit::uuidText(dropped->id())));

    EXPECT_EQ(pass({}), 0) << "no plan: every event of ours goes, the others stay";
    EXPECT_EQ(eventsOf(defaultPath()).size(), 2);
}

TEST_F(CalendarSyncServiceTest, EventsAreFoundByTheirURLWhateverTheirDate)
{
    // Deadlines far outside ten years back and thirty ahead, and a stray copy of one event.
    WarrantyItem* old = makeItem(QStringLiteral("Horloge"), paris(1990, 1, 1), 12);
    old->setAlertLeadDays({ 7 });
    // 600 months from January 2025, which puts the deadline in 2075, as checked at the end.
    WarrantyItem* lasting = makeItem(QStringLiteral("Toiture"), paris(2025, 1, 1), 12 * 50);
    lasting->setAlertLeadDays({ 30 });
    ASSERT_EQ(pass({ old, lasting }), 2);
    const QList<EventView> first = eventsOf(defaultPath());
    QFile file(defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray copy = eventText("copy", first[0].url.toUtf8(), "19910101");
    // Placed just before the closing line, so the copy comes after the event whose URL it repeats.
    // Its uid differs, which lets the checks below tell which of the two was kept.
    text.insert(text.lastIndexOf("END:VCALENDAR"), copy);
    writeFile(defaultPath(), text);

    EXPECT_EQ(pass({ old, lasting }), 2);
    const QList<EventView> after = eventsOf(defaultPath());
    ASSERT_EQ(after.size(), 2) << "no duplicate made, the stray copy dropped";
    EXPECT_EQ(after[0].uid, first[0].uid);
    EXPECT_EQ(after[1].uid, first[1].uid);
    EXPECT_EQ(after[1].start.year(), 2075);
}

TEST_F(CalendarSyncServiceTest, TargetIsTheChosenCalendarElseTheOneTitledVestaloom)
{
    QDir().mkpath(folder);
    writeFile(QDir(folder).filePath(QStringLiteral("maison.ics")), calendarText(QStringLiteral("Maison"), ""));
    // The title differs from the product's by its first letter's case only, so this calendar must
    // be passed over.
    writeFile(QDir(folder).filePath(QStringLiteral("casse.ics")), calendarText(QStringLiteral("vestaloom"), ""));
    WarrantyItem* item = plannedItem(QStringLiteral("Télé"));

    // The identifier is the file's name without its extension.
    pass({ item }, QStringLiteral("maison"));
    EXPECT_EQ(eventsOf(QDir(folder).filePath(QStringLiteral("maison.ics"))).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(defaultPath()));

    // A deleted calendar, or none chosen: the calendar titled exactly "Vestaloom", made once.
    for (const std::optional<QString>& identifier : { std::optional<QString>(QStringLiteral("supprime")),
             std::optional<QString>(QString()), std::optional<QString>() }) {
        // The three rounds must end in the same file: the first makes it, the next two find it
        // again and still leave 3 events, not 6 or 9.
        pass({ item }, identifier);
        EXPECT_EQ(eventsOf(defaultPath()).size(), 3);
    }
    EXPECT_TRUE(eventsOf(QDir(folder).filePath(QStringLiteral("casse.ics"))).isEmpty());
    EXPECT_EQ(eventsOf(QDir(folder).filePath(QStringLiteral("maison.ics"))).size(), 3)
        << "the previous calendar keeps its events";
    // The two calendars written above and the one the passes made; a second "Vestaloom" would make
    // four.
    EXPECT_EQ(QDir(folder).entryList({ QStringLiteral("*.ics") }).size(), 3);
}

TEST_F(CalendarSyncServiceTest, FailuresReachTheCaller)
{
    WarrantyItem* item = plannedItem(QStringLiteral("Radiateur"));
    // The calendar folder cannot be made: a file stands where its parent should be.
    writeFile(dir.filePath(QStringLiteral("fichier")), "x");
    folder = dir.filePath(QStringLiteral("fichier/calendars"));
    try {
        pass({ item });
        FAIL() << "no source";
    } catch (const AppError& error) {
        EXPECT_EQ(error, AppError::calendarHasNoWritableSource());
        EXPECT_EQ(error.errorDescription(), QStringLiteral("Aucune source de calendrier modifiable n’est disponible."));
    }

    folder = dir.filePath(QStringLiteral("calendars"));
    QDir().mkpath(folder);
    writeFile(defaultPath(), calendarText(QStringLiteral("Vestaloom"), ""));
    QFile::setPermissions(defaultPath(), QFileDevice::ReadOwner);
    // The folder itself is fine here and only the file is locked, so the failure is a
    // CalendarFileError and not the AppError of the folder cases.
    EXPECT_THROW(pass({ item }), CalendarFileError) << "a read-only calendar refuses the pass";
    // Root passes over permission bits, so the unreadable folder can only be tried as an ordinary
    // user.
    if (geteuid() != 0) {
        QFile::setPermissions(folder, QFileDevice::WriteOwner);
        try {
            pass({ item });
            FAIL() << "unreadable folder";
        } catch (const AppError& error) {
            EXPECT_EQ(error, AppError::calendarAccessDenied());
        }
        // The rights are given back, otherwise the temporary folder could not be emptied when the
        // test ends.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Whatever the pass would change, a calendar the user made read-only refuses it (the settings
// then say so) and stays as it was: up to date today, it would silently miss tomorrow's changes.
TEST_F(CalendarSyncServiceTest, AReadOnlyCalendarRefusesEveryPassEvenWithNothingToWrite)
{
    WarrantyItem* washer = plannedItem(QStringLiteral("Lave-linge"));
    WarrantyItem* oven = plannedItem(QStringLiteral("Four"));
    // What the refused pass is given, compared with the six events of washer and oven already in
    // the file. The third item is made along with the table, but only its own case passes it on.
    const struct {
        const char* what;
        QList<WarrantyItem*> items;
    } cases[] = {
        { "events already up to date", { washer, oven } },
        { "an event to add", { washer, oven, plannedItem(QStringLiteral("Sèche-linge")) } },
        { "events to remove", { washer } },
        { "no plans at all", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the lock left by the previous round. In the first round there is no file yet, so
        // the call fails without effect and the pass below makes the calendar.
        QFile::setPermissions(defaultPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_EQ(pass({ washer, oven }), 6);
        QFile file(defaultPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        file.close();

        QFile::setPermissions(defaultPath(), QFileDevice::ReadOwner);
        try {
            pass(c.items);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the pass went through";
        } catch (const CalendarFileError& error) {
            EXPECT_EQ(error.kind(), CalendarFileError::Kind::unwritable);
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Compared byte for byte: a refusal that came after part of the writing would show here.
        EXPECT_EQ(file.readAll(), written);
        file.close();
    }
    QFile::setPermissions(defaultPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(pass({ washer, oven }), 6) << "writable again, the calendar takes passes again";
}

TEST_F(CalendarSyncServiceTest, WritableCalendarsByTitleNumbersByValue)
{
    QDir().mkpath(folder);
    writeFile(QDir(folder).filePath(QStringLiteral("a.ics")), calendarText(QStringLiteral("Calendrier 10"), ""));
    writeFile(QDir(folder).filePath(QStringLiteral("b.ics")), calendarText(QStringLiteral("Calendrier 2"), ""));
    writeFile(QDir(folder).filePath(QStringLiteral("c.ics")), calendarText(QStringLiteral("Anniversaires"), ""));
    writeFile(QDir(folder).filePath(QStringLiteral("d.ics")), "pas un calendrier");
    QFile::setPermissions(QDir(folder).filePath(QStringLiteral("c.ics")), QFileDevice::ReadOwner);
    QStringList titles;
    for (const CalendarInfo& c : CalendarSyncService::writableCalendars(CalendarSyncService::requestAccess(folder)))
        titles.append(c.title);
    // For root the read-only file may still count as writable, so its title is taken out before
    // the comparison.
    if (geteuid() == 0)
        titles.removeAll(QStringLiteral("Anniversaires"));
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Calendrier 2"), QStringLiteral("Calendrier 10") }));
}

TEST_F(CalendarSyncServiceTest, PassRunsOffTheCallersThreadIntoTheDataFolder)
{
    // This form of sync is given no folder and finds the data folder by itself, so that one has to
    // be redirected, and restored at the end for the tests that follow.
    DesktopServiceFiles::overrideDataFolder(dir.path());
    WarrantyItem* item = plannedItem(QStringLiteral("Aspirateur"));
    QFuture<int> future = CalendarSyncService::sync(QList<WarrantyItem*> { item }, std::nullopt);
    // Asking for the result blocks until the pass is over, so the file can be read right after.
    EXPECT_EQ(future.result(), 3);
    EXPECT_EQ(
        eventsOf(QDir(DesktopServiceFiles::calendarFolder()).filePath(QStringLiteral("Vestaloom.ics"))).size(), 3);
    EXPECT_EQ(CalendarSyncService::writableCalendars().result().size(), 1);
    DesktopServiceFiles::overrideDataFolder(QString());
}

TEST_F(CalendarSyncServiceTest, PassOverUnchangedDeadlinesLeavesTheFileAndRewritesOnlyWhatChanged)
{
    WarrantyItem* washer = plannedItem(QStringLiteral("Lave-linge"));
    WarrantyItem* oven = plannedItem(QStringLiteral("Four"));
    ASSERT_EQ(pass({ washer, oven }), 6);
    QFile file(defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    const QDateTime modified = QFileInfo(defaultPath()).lastModified();

    // Given nothing changed, when a pass runs again: the file is not written at all.
    EXPECT_EQ(pass({ washer, oven }), 6);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
    file.close();
    // A new QFileInfo is made for each reading, because one object may keep the time it read
    // first.
    EXPECT_EQ(QFileInfo(defaultPath()).lastModified(), modified);

    // An event edited in a calendar application is written back, as is every event of a renamed
    // item; the others keep what they hold, their old stamp included.
    QByteArray edited = written;
    const QByteArray summary = QStringLiteral("SUMMARY:Fin de garantie \u00B7 Four").toUtf8();
    // Makes sure the summary stands in the file on one line and as plain UTF-8; otherwise the
    // search below would give -1 as the position to replace at.
    ASSERT_TRUE(edited.contains(summary));
    edited.replace(edited.indexOf(summary), summary.size(), "SUMMARY:Renomm\xc3\xa9 par l'utilisateur");
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+"));
    // Every event gets a stamp of 2020. One that a pass writes again takes a newer stamp, so the
    // year tells afterwards which were left alone.
    edited = QString::fromUtf8(edited).replace(stamp, QStringLiteral("DTSTAMP:20200101T000000Z")).toUtf8();
    writeFile(defaultPath(), edited);
    // The title is part of each of the washer's summaries, so this one change touches its three
    // events.
    washer->setTitle(QStringLiteral("Lave-linge du garage"));
    EXPECT_EQ(pass({ washer, oven }), 6);
    const CalendarComponent root = CalendarFile::read(defaultPath());
    QStringList kept;
    QStringList summaries;
    for (icalcomponent* e = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
        summaries.append(QString::fromUtf8(icalcomponent_get_summary(e)));
        if (icalcomponent_get_dtstamp(e).year == 2020)
            kept.append(summaries.last());
    }
    EXPECT_TRUE(summaries.contains(QStringLiteral("Fin de garantie \u00B7 Four")));
    EXPECT_TRUE(summaries.contains(QStringLiteral("Fin de garantie \u00B7 Lave-linge du garage")));
    // 6 events, less the washer's 3 and the oven's edited expiry, leave 2 with the old stamp: the
    // oven's warranty and its renewal.
    EXPECT_EQ(kept.size(), 2) << kept.join(QStringLiteral(" | ")).toStdString();
    for (const QString& title : kept)
        EXPECT_TRUE(title.endsWith(QStringLiteral("Four")));
}

// A household's park is planned in parts on several threads: a change in any of them is written.
TEST_F(CalendarSyncServiceTest, AChangeAnywhereInALargeParkIsWritten)
{
    QList<WarrantyItem*> items;
    for (int i = 0; i < 3000; ++i) // three events each: more than one part
        items.append(plannedItem(QStringLiteral("Appareil %1").arg(i)));
    ASSERT_EQ(pass(items), 9000);
    // The first, a middle and the last item, so that the changes fall at both ends of the list and
    // inside it. Each round starts from the file and titles the previous one left.
    for (WarrantyItem* changed : { items.first(), items.at(1500), items.last() }) {
        SCOPED_TRACE(changed->title().toStdString());
        const QString title = changed->title() + QStringLiteral(" renommé");
        changed->setTitle(title);
        ASSERT_EQ(pass(items), 9000);
        // The count returned is 9000 whether or not the change was written, so only the file can
        // tell.
        const QList<EventView> events = eventsOf(defaultPath());
        EXPECT_EQ(events.size(), 9000);
        QStringList summaries;
        for (const EventView& event : events)
            summaries.append(event.summary);
        EXPECT_TRUE(summaries.contains(QStringLiteral("Fin de garantie \u00B7 ") + title));
    }
}

// A calendar beyond a household's size is not kept between passes (its tree would stay with the
// process): the next pass reads the file again, and so keeps what another program wrote into it,
// even an edit that left its size and time as they were.
TEST_F(CalendarSyncServiceTest, ALargeCalendarIsReadAgainAtTheNextPass)
{
    QByteArray foreign;
    // Adds events until the text reaches 5 << 20, or 5,242,880 bytes. Each has its own uid and a
    // web address, so none is taken for one of the service's.
    for (int i = 0; foreign.size() < (5 << 20); ++i)
        foreign
            += eventText("autre-" + QByteArray::number(i), "https://exemple.fr/" + QByteArray::number(i), "20260101");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(defaultPath(), calendarText(QStringLiteral("Vestaloom"), foreign));
    WarrantyItem* item = plannedItem(QStringLiteral("Four"));
    ASSERT_EQ(pass({ item }), 3);

    QFile file(defaultPath());
    // Opened for reading and writing, which does not empty the file: the edit is made in place.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    QByteArray text = file.readAll();
    // "Evenement" and "Entretien" both have nine letters, so the file keeps its exact size.
    text.replace("SUMMARY:Evenement autre-0\r\n", "SUMMARY:Entretien autre-0\r\n");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(text), text.size());
    // Puts the earlier time back after the write, so that neither size nor time gives the edit
    // away.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    // The new title forces the pass to write. With nothing to change it would leave the file
    // alone, and the edit would survive even if an old tree had been used.
    item->setTitle(QStringLiteral("Four encastrable"));
    ASSERT_EQ(pass({ item }), 3);
    QStringList summaries;
    for (const EventView& event : eventsOf(defaultPath()))
        summaries.append(event.summary);
    EXPECT_TRUE(summaries.contains(QStringLiteral("Entretien autre-0")));
    EXPECT_TRUE(summaries.contains(QStringLiteral("Fin de garantie \u00B7 Four encastrable")));
}

TEST_F(CalendarSyncServiceTest, ControlCharactersOfATitleNeverReachTheFile)
{
    // Given a title holding control characters, a tab and line breaks.
    WarrantyItem* item = plannedItem(QStringLiteral("Lave\x01-\x1blinge\x7f\tdu\r\ngarage\rnord"));
    item->setNotes(QStringLiteral("note\x02 \x1f\x7f"));
    ASSERT_EQ(pass({ item }), 3);

    QFile file(defaultPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const char c : bytes) {
        // The cast matters where char is signed: the bytes of an accented letter or of the middle
        // dot would be negative there, and so count as below 0x20.
        const bool control = (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f;
        ASSERT_FALSE(control) << "control character " << int(c) << " written raw";
    }
    // libical reads the events back: the forbidden characters gone, the line breaks escaped and
    // read back as line feeds, the tab (which the format allows) kept.
    const QList<EventView> events = eventsOf(defaultPath());
    ASSERT_EQ(events.size(), 3);
    // CRLF comes back as one line feed, not two, and the lone CR as one as well.
    EXPECT_EQ(events[0].summary, QStringLiteral("Fin de garantie \u00B7 Lave-linge\tdu\ngarage\nnord"));
    const CalendarComponent root = CalendarFile::read(defaultPath());
    icalcomponent* first = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT);
    // The item's notes go into the description, which must be cleaned like the title.
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_description(first)).contains(QChar(0x02)), false);
    icalcomponent* alarm = icalcomponent_get_first_component(first, ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    // The alarm has a text of its own, the same as the summary, so it is checked separately.
    EXPECT_EQ(QString::fromUtf8(
                  icalproperty_get_description(icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY))),
        events[0].summary);
}

} // namespace
