// BackupRotation: backup file names and the rule of which backups a folder keeps.
#pragma once

#include "backup/BackupFile.h"
#include "backup/BackupReason.h"
#include "calendar/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// A backup file is named "vestaloom-yyyyMMdd-HHmmss-<reason>.json", the moment in UTC, so names
// depend on neither the user's locale nor time zone and sort by time within one reason.
//
// Survivors of a rotation: every protective backup at most 30 days old; then, walking the
// backups non-protective first and newest first, the first backup of each of the 7 latest days;
// then the first backup of each of up to 4 further weeks, among the backups whose day did not
// make the 7. Days and weeks are counted in the calendar given (the user's zone and week rule).
namespace BackupRotation
{

inline constexpr int dailyCount = 7;
inline constexpr int weeklyCount = 4;
inline constexpr int protectiveGraceDays = 30;
inline constexpr qint64 scheduledInterval = 86'400; // seconds

// Fractions of a second are dropped.
QString filename(const QDateTime& at, BackupReason reason);
// The backup a file path names, or nothing when the name is not a backup name.
std::optional<BackupFile> parse(const QString& url, qint64 byteCount);
// File names (BackupFile::id) of the backups that survive; touches no file.
QSet<QString> filesToKeep(const QList<BackupFile>& backups, const QDateTime& now, const Calendar& calendar);

} // namespace BackupRotation
