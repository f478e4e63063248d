// AttachmentLimits: the one size limit on files the user brings in, and the guarded read that enforces it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace AttachmentLimits
{

// 20 MiB.
inline constexpr qint64 maximumBytes = 20 * 1024 * 1024;

// maximumBytes as a file size in the user's language, in decimal units ("21 Mo").
QString localizedMaximum();

// Reads a whole file the user chose, never holding more than limit + 1 bytes of it.
// Only regular files are taken: a directory, pipe, device or socket is refused before it is opened,
// so neither an endless source (/dev/zero) nor a pipe without writer can stall or exhaust memory.
// Throws AppError::attachmentTooLarge (naming the limit) when the reported size exceeds the limit,
// without reading, or when more than limit bytes arrive (sizes of /proc files, growing files);
// FileReadError when the file is missing, not regular, or cannot be read.
// A file of exactly limit bytes passes. Callers pass maximumBytes. Any thread.
QByteArray read(const QString& filePath, qint64 limit);

} // namespace AttachmentLimits
