// The widget snapshot's file in the folder shared by the application and the widget.
#pragma once

#include "plans/WidgetSnapshot.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The file "widget-snapshot.json" in the app-group container. The application writes it (from
// a background task; any thread will do), the widget program reads it. The two share the file
// without a lock: the atomic replacement keeps a reader from seeing half a file.
//
// The JSON is compact, keys in the snapshot's field order, dates as whole-second UTC
// ISO 8601 with Z, "/" escaped as "\/". The reader is strict: any flaw makes the whole file
// unreadable, which the widget treats as "no snapshot".
class WidgetSnapshotStore
{
public:
    static QString appGroupIdentifier() { return QStringLiteral(VESTALOOM_APP_GROUP); }
    static QString fileName() { return QStringLiteral("widget-snapshot.json"); }

    // Replaces the file (owner-only, mode 0600); false on any failure, leaving the old file
    // as it was. Logs nothing: the caller then simply does not ask the widget to reload.
    static bool write(const WidgetSnapshot& snapshot);
    // The snapshot of the file; nothing when there is no container, no file or no valid content.
    static std::optional<WidgetSnapshot> read();

    // The file's exact bytes for a snapshot; nothing when a date is invalid or outside the years
    // 1 to 9999, which the format cannot carry. And their strict reading.
    static std::optional<QByteArray> encode(const WidgetSnapshot& snapshot);
    static std::optional<WidgetSnapshot> decode(const QByteArray& bytes);

    // Where the file lives; nothing when the program has no app-group container.
    static std::optional<QString> filePath();
};
