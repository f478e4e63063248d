// BackupRotation: backup file names and the rule of which backups a folder keeps.
#include "backup/BackupRotation.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <utility>

namespace
{

// Must contain no hyphen: parse() splits the name at hyphens and expects exactly four pieces.
const QLatin1String kPrefix("vestaloom");
const QLatin1String kSuffix(".json");

// Fixed-width digits only, as the name's pattern writes them.
std::optional<int> digits(QStringView text, qsizetype from, qsizetype count)
{
    // Builds the number from left to right: "0427" gives 0, 4, 42, 427. The range must lie within
    // the text, which readMoment ensures by checking the length first.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + int(c - u'0');
    }
    return value;
}

// "yyyyMMdd-HHmmss" in UTC, Gregorian; nothing for any other text or an impossible moment.
std::optional<QDateTime> readMoment(QStringView text)
{
    // The fixed length makes the positions below valid: in "20240131-235959" the date fills 0 to
    // 7, the hyphen is at 8 and the time fills 9 to 14.
    if (text.size() != 15 || text[8] != QLatin1Char('-'))
        return std::nullopt;
    const auto year = digits(text, 0, 4), month = digits(text, 4, 2), day = digits(text, 6, 2);
    const auto hour = digits(text, 9, 2), minute = digits(text, 11, 2), second = digits(text, 13, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second);
    // Digits alone are not enough: 20230230 or an hour of 24 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

QString BackupRotation::filename(const QDateTime& at, BackupReason reason)
{
    // Names are in UTC and zero-padded, largest unit first, so their dates sort as text whatever
    // the local time zone; parse() reads them back as UTC.
    const QDateTime utc = at.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return kPrefix + QLatin1Char('-') + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + two(d.month())
        + two(d.day()) + QLatin1Char('-') + two(t.hour()) + two(t.minute()) + two(t.second()) + QLatin1Char('-')
        + rawValue(reason) + kSuffix;
}

std::optional<BackupFile> BackupRotation::parse(const QString& url, qint64 byteCount)
{
    // Without a slash the index is -1 and the whole text is taken as the name.
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(url).mid(slash + 1);
    if (!name.endsWith(kSuffix, Qt::CaseSensitive))
        return std::nullopt;
    const QStringView stem = name.chopped(kSuffix.size());
    QList<QStringView> pieces;
    for (QStringView piece : stem.split(QLatin1Char('-'), Qt::SkipEmptyParts))
        pieces.append(piece);
    // "vestaloom-20240131-235959-manual.json" gives the prefix, the date, the time and the reason;
    // the date and time are joined again for readMoment.
    if (pieces.size() != 4 || pieces[0] != kPrefix)
        return std::nullopt;
    const auto moment = readMoment(pieces[1].toString() + QLatin1Char('-') + pieces[2].toString());
    if (!moment)
        return std::nullopt;
    const auto reason = backupReasonFromRawValue(pieces[3]);
    if (!reason)
        return std::nullopt;
    return BackupFile { url, *moment, *reason, byteCount };
}

QSet<QString> BackupRotation::filesToKeep(
    const QList<BackupFile>& backups, const QDateTime& now, const Calendar& calendar)
{
    QSet<QString> keep;
    const qint64 graceMs = qint64(protectiveGraceDays) * 86'400'000;
    // Protective backups within the grace period are kept whatever the daily and weekly passes
    // choose. The bound is inclusive, and a date later than `now` gives a negative difference,
    // which also passes.
    for (const BackupFile& backup : backups)
        if (isProtective(backup.reason) && backup.createdAt.msecsTo(now) <= graceMs)
            keep.insert(backup.id());

    QList<BackupFile> sorted = backups;
    // Ordinary backups come first, newest first, then protective ones, newest first. Both passes
    // below take the first backup they meet, so a protective one gets a day or week only if no
    // ordinary one claimed it. Equal moments keep their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BackupFile& a, const BackupFile& b) {
        const bool pa = isProtective(a.reason), pb = isProtective(b.reason);
        if (pa != pb)
            return !pa;
        return a.createdAt > b.createdAt;
    });

    QSet<QDate> days;
    for (const BackupFile& backup : sorted) {
        // Counts distinct days that have a backup, not days elapsed, so gaps between backups use
        // up no place. The calendar given decides where a day begins.
        if (days.size() >= dailyCount)
            break;
        const QDate day = calendar.date(backup.createdAt);
        if (!days.contains(day)) {
            days.insert(day);
            keep.insert(backup.id());
        }
    }

    // The year is part of the key so that the same week number in two years counts as two weeks.
    QSet<std::pair<int, int>> weeks;
    for (const BackupFile& backup : sorted) {
        if (weeks.size() >= weeklyCount)
            break;
        // Skips every backup of a day already represented, so the weekly places reach beyond the
        // daily ones instead of holding a second backup of the same day.
        if (days.contains(calendar.date(backup.createdAt)))
            continue;
        // The year that goes with the week comes from the calendar, as it can differ from the
        // date's own year around New Year.
        int yearForWeek = 0;
        const int week = calendar.weekOfYear(backup.createdAt, &yearForWeek);
        const std::pair<int, int> key { yearForWeek, week };
        if (!weeks.contains(key)) {
            weeks.insert(key);
            keep.insert(backup.id());
        }
    }
    return keep;
}
