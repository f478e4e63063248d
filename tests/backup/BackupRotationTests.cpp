// Tests of backup file names and of the rotation rule.
#include "BackupTestSupport.h"

#include "backup/BackupRotation.h"

#include <QTimeZone>
#include <algorithm>

namespace
{

// Test dates are moved by whole multiples of this in UTC, which has no clock changes, so the time
// of day stays the same.
constexpr qint64 kDay = 86'400;

// Noon is the default because it falls on the same date in UTC and in Paris; a test about the
// edges of days gives its own hour.
QDateTime utcAt(int y, int mo, int d, int h = 12, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// The path is made by the real naming code, so id() has the form that the rotation returns. The
// name stops at whole seconds while createdAt keeps the fraction of the moment given. The size is
// a filler.
BackupFile backup(const QDateTime& at, BackupReason reason)
{
    return BackupFile { QStringLiteral("/sauvegardes/") + BackupRotation::filename(at, reason), at.toUTC(), reason,
        100 };
}

// A QSet has no fixed order, so names are sorted before comparison. The two overloads let a kept
// set be compared directly with a list of backups.
QStringList names(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QStringList names(const QList<BackupFile>& backups)
{
    QStringList list;
    for (const BackupFile& b : backups)
        list.append(b.id());
    list.sort();
    return list;
}

// The same instants can fall on different days in these two zones, which is what the day test
// relies on. The tests about week rules build calendars of their own.
const Calendar kUtc(QTimeZone::utc());
const Calendar kParis(QTimeZone("Europe/Paris"));

} // namespace

TEST(BackupNameTest, NameIsInUtcAndReadsBackToTheSecond)
{
    // Paris is two hours ahead of UTC in June, so 12:30:05.875 becomes 103005 in the name. The
    // fraction is cut; rounding would have given 06.
    const QDateTime moment(QDate(2025, 6, 15), QTime(12, 30, 5, 875), QTimeZone("Europe/Paris"));
    const QString name = BackupRotation::filename(moment, BackupReason::beforeRestore);
    EXPECT_EQ(name, QStringLiteral("vestaloom-20250615-103005-beforeRestore.json"));

    // Date and reason are read from the name and the size is the one passed in, so the file does
    // not need to exist. The folder is kept in url and left out of id().
    const auto read = BackupRotation::parse(QStringLiteral("/tmp/x/") + name, 321);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->createdAt, utcAt(2025, 6, 15, 10, 30, 5));
    EXPECT_EQ(read->reason, BackupReason::beforeRestore);
    EXPECT_EQ(read->byteCount, 321);
    EXPECT_EQ(read->id(), name);
    EXPECT_EQ(read->url, QStringLiteral("/tmp/x/") + name);

    // Same reason, same second: same name (the later file replaces the earlier).
    EXPECT_EQ(BackupRotation::filename(moment.addMSecs(100), BackupReason::beforeRestore), name);
    // Dashes separate the parts of a name, so a new reason with a dash in its text would not read
    // back. Going through all the cases catches that as soon as it is added.
    for (BackupReason reason : allCases<BackupReason>()) {
        SCOPED_TRACE(qPrintable(rawValue(reason)));
        const auto again = BackupRotation::parse(BackupRotation::filename(moment, reason), 0);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->reason, reason);
    }
}

TEST(BackupNameTest, OnlyBackupNamesAreRecognised)
{
    struct Case {
        const char* name;
        bool isBackup;
    };
    // Doubled or trailing dashes are tolerated because empty parts do not count, but an extra part
    // such as "copie" is refused. Case matters in both the prefix and the suffix. The date and
    // time must exist: 30 February, hour 24 and second 60 fail, as does a date of seven digits.
    // Names with ".partial" after the suffix stay out of the listing.
    const Case cases[] = {
        { "vestaloom-20250615-103005-manual.json", true },
        { "vestaloom--20250615--103005-manual.json", true },
        { "vestaloom-20250615-103005-manual-.json", true },
        { "vestaloom-20250615-103005-manual.JSON", false },
        { "Vestaloom-20250615-103005-manual.json", false },
        { "vestaloom-20250615-103005-manual-copie.json", false },
        { "vestaloom-20250615-103005.json", false },
        { "vestaloom-20250615-103005-weekly.json", false },
        { "vestaloom-20251315-103005-manual.json", false },
        { "vestaloom-20250230-103005-manual.json", false },
        { "vestaloom-20250615-243005-manual.json", false },
        { "vestaloom-20250615-103060-manual.json", false },
        { "vestaloom-2025061-103005-manual.json", false },
        { "vestaloom-2025o615-103005-manual.json", false },
        { "vestaloom-20250615-103005-manual.json.partial", false },
        { "export-20250615-103005-manual.json", false },
        { "vestaloom-20250615-103005-manual", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            BackupRotation::parse(QStringLiteral("/d/") + QString::fromLatin1(c.name), 0).has_value(), c.isBackup);
    }
}

TEST(BackupRotationTest, EmptyListKeepsNothing)
{
    EXPECT_TRUE(BackupRotation::filesToKeep({}, utcAt(2025, 6, 20), kUtc).isEmpty());
}

TEST(BackupRotationTest, DaysAreCountedInTheCalendarGiven)
{
    // 21:30 and 22:30 UTC on 14 June: one day in UTC, two days (23:30 and 00:30) in Paris.
    const QList<BackupFile> backups { backup(utcAt(2025, 6, 14, 21, 30), BackupReason::scheduled),
        backup(utcAt(2025, 6, 14, 22, 30), BackupReason::scheduled) };
    const QDateTime now = utcAt(2025, 6, 20);
    // In UTC the later backup takes the day's place, and the earlier one is not given a week's
    // place instead. In Paris each is the latest of its own day, so both stay.
    EXPECT_EQ(names(BackupRotation::filesToKeep(backups, now, kUtc)), QStringList { backups[1].id() });
    EXPECT_EQ(names(BackupRotation::filesToKeep(backups, now, kParis)), names(backups));
}

TEST(BackupRotationTest, ProtectiveGraceEndsAtThirtyDaysToTheSecond)
{
    const QDateTime now = utcAt(2025, 6, 20);
    // Non-protective backups fill the 7 days and the 4 weeks.
    QList<BackupFile> fillers;
    // Seven days and four weeks make 11 places, all taken by these fillers. A protective backup
    // added to them can survive through its grace alone, which is what the ages below measure.
    for (int d = 1; d <= 7; ++d)
        fillers.append(backup(now.addSecs(-d * kDay), BackupReason::scheduled));
    for (int d : { 8, 15, 22, 29 })
        fillers.append(backup(now.addSecs(-d * kDay), BackupReason::manual));

    // Thirty days are 2,592,000 seconds; the ages are one second less, exactly that, and one
    // second more.
    for (const qint64 age : { qint64(30) * kDay - 1, qint64(30) * kDay, qint64(30) * kDay + 1 }) {
        SCOPED_TRACE(age);
        const BackupFile protective = backup(now.addSecs(-age), BackupReason::beforeErase);
        QList<BackupFile> all = fillers;
        all.append(protective);
        const QSet<QString> kept = BackupRotation::filesToKeep(all, now, kUtc);
        // The limit itself is still inside the grace, so the first two ages are kept, making 12
        // files, and the third leaves 11.
        EXPECT_EQ(kept.contains(protective.id()), age <= 30 * kDay);
        EXPECT_EQ(kept.size(), 11 + (age <= 30 * kDay ? 1 : 0));
    }
    // The age is exact: half a second past the thirty days is past the grace.
    const BackupFile limit = backup(now.addSecs(-30 * kDay), BackupReason::beforeErase);
    // Here the age is 2,592,000.5 seconds. QDateTime::secsTo would drop the half and count the
    // backup as inside, so the rule has to compare more finely than whole seconds.
    EXPECT_FALSE(BackupRotation::filesToKeep(fillers + QList<BackupFile> { limit }, now.addMSecs(500), kUtc)
                     .contains(limit.id()));
    // A protective backup dated after `now` is within the grace too.
    const BackupFile future = backup(now.addSecs(3600), BackupReason::beforeRestore);
    EXPECT_TRUE(BackupRotation::filesToKeep(fillers + QList<BackupFile> { future }, now, kUtc).contains(future.id()));
}

TEST(BackupRotationTest, OnlyTheLatestBackupOfADayAmongTheSevenSurvives)
{
    const QDateTime now = utcAt(2025, 6, 20);
    // Reasons are mixed to show that manual and scheduled backups compete for a day on equal
    // terms: the one taken at 20:00 wins because it is the latest.
    const QList<BackupFile> sameDay { backup(utcAt(2025, 6, 18, 8), BackupReason::manual),
        backup(utcAt(2025, 6, 18, 14), BackupReason::scheduled), backup(utcAt(2025, 6, 18, 20), BackupReason::manual) };
    // Fewer than 4 weeks were taken, yet the two earlier ones go: their day is in the day set.
    EXPECT_EQ(names(BackupRotation::filesToKeep(sameDay, now, kUtc)), QStringList { sameDay[2].id() });
}

TEST(BackupRotationTest, OldProtectiveBackupsKeepSevenDaysThenFourWeeks)
{
    const QDateTime now = utcAt(2025, 6, 30);
    QList<BackupFile> backups;
    // Two protective backups a day from 70 to 41 days ago: all outside the grace.
    for (int d = 41; d <= 70; ++d) {
        // Each day has one backup at noon and one an hour earlier, so the noon one is the newest
        // of its day and is the one expected below.
        backups.append(backup(now.addSecs(-d * kDay), BackupReason::beforeErase));
        backups.append(backup(now.addSecs(-d * kDay - 3600), BackupReason::beforeRestore));
    }
    const QSet<QString> kept = BackupRotation::filesToKeep(backups, now, kUtc);
    EXPECT_EQ(kept.size(), 11);
    QSet<QString> expected;
    for (int d = 41; d <= 47; ++d) // the newest of each of the 7 latest days
        expected.insert(backup(now.addSecs(-d * kDay), BackupReason::beforeErase).id());
    // Then the newest backup of each of four older weeks, newest first.
    QSet<std::pair<int, int>> weeks;
    // The walk goes back from day 48, 13 May, and takes the first day of each week not seen yet.
    // With weeks starting on Monday that gives 13 May, 11 May, 4 May and 27 April. The week of 13
    // May counts although later days of it are already kept: days kept singly do not use up their
    // week.
    for (int d = 48; d <= 70 && weeks.size() < 4; ++d) {
        const QDateTime at = now.addSecs(-d * kDay);
        // Week numbers repeat from year to year, so a week is identified together with the year it
        // is counted in.
        int year = 0;
        const int week = kUtc.weekOfYear(at, &year);
        if (!weeks.contains({ year, week })) {
            weeks.insert({ year, week });
            expected.insert(backup(at, BackupReason::beforeErase).id());
        }
    }
    EXPECT_EQ(names(kept), names(expected));
}

TEST(BackupRotationTest, ProtectiveBackupsComeAfterEveryNonProtectiveOne)
{
    const QDateTime now = utcAt(2025, 6, 30);
    // Both backups are from one day, some ninety days back and so outside the grace. The
    // protective one is later and listed first, yet the manual one takes the day: non-protective
    // backups are placed before protective ones, whatever their hour.
    const BackupFile manual = backup(utcAt(2025, 4, 1, 9), BackupReason::manual);
    const BackupFile protective = backup(utcAt(2025, 4, 1, 18), BackupReason::beforeErase);
    EXPECT_EQ(names(BackupRotation::filesToKeep({ protective, manual }, now, kUtc)), QStringList { manual.id() });
}

TEST(BackupRotationTest, WeeksFollowTheCalendarsWeekRule)
{
    const QDateTime now = utcAt(2025, 6, 20);
    QList<BackupFile> backups;
    // The seven days from 13 to 19 June fill the day places, so the two backups of early June can
    // be kept through a week's place only.
    for (int d = 13; d <= 19; ++d)
        backups.append(backup(utcAt(2025, 6, d), BackupReason::scheduled));
    const BackupFile sunday = backup(utcAt(2025, 6, 1), BackupReason::scheduled);
    const BackupFile monday = backup(utcAt(2025, 6, 2), BackupReason::scheduled);
    backups << sunday << monday;

    // 1 June 2025 is a Sunday. With weeks starting on Monday it closes one week and 2 June opens
    // the next, so both are the newest of their week. With weeks starting on Sunday they share a
    // week, and the later one, Monday, takes it.
    const Calendar iso(QTimeZone::utc(), Qt::Monday, 4);
    const Calendar us(QTimeZone::utc(), Qt::Sunday, 1);
    const QSet<QString> keptIso = BackupRotation::filesToKeep(backups, now, iso);
    const QSet<QString> keptUs = BackupRotation::filesToKeep(backups, now, us);
    EXPECT_TRUE(keptIso.contains(sunday.id()));
    EXPECT_TRUE(keptIso.contains(monday.id()));
    EXPECT_TRUE(keptUs.contains(monday.id()));
    EXPECT_FALSE(keptUs.contains(sunday.id()));
}

TEST(BackupRotationTest, AtMostElevenSurviveBesidesTheGrace)
{
    const QDateTime now = utcAt(2025, 6, 30);
    QList<BackupFile> backups;
    const QList<BackupReason> reasons = allCases<BackupReason>();
    // Several backups a day over 120 days, of every reason, in no particular order.
    for (int i = 0; i < 400; ++i) {
        // 7919 is prime and shares no factor with 120, so the first term runs through all 120 day
        // offsets in a scattered order; 400 backups make three or four for each. The second term
        // moves the hour. Nothing is random, so a failure repeats exactly.
        const qint64 age = (qint64(i) * 7919 % 120) * kDay + (i * 3571 % kDay);
        backups.append(backup(now.addSecs(-age), reasons[i % reasons.size()]));
    }
    const QSet<QString> kept = BackupRotation::filesToKeep(backups, now, kParis);
    qsizetype inGrace = 0;
    QSet<QString> graceNames;
    for (const BackupFile& b : backups)
        if (isProtective(b.reason) && b.createdAt.secsTo(now) <= 30 * kDay)
            graceNames.insert(b.id());
    // The count is taken here because the subtract in the last check changes graceNames in place.
    inGrace = graceNames.size();
    EXPECT_GT(inGrace, 0);
    EXPECT_LE(kept.size() - inGrace, 11);
    // The seven day places must be filled, and with the four weeks there can be no more than 11
    // outside the grace.
    EXPECT_GE(kept.size() - inGrace, 7);
    EXPECT_TRUE(graceNames.subtract(kept).isEmpty());
}
