// The request that the widget program reload what it shows.
#pragma once

#include <QString>

// The widget program watches the app-group folder (QFileSystemWatcher) and reloads its content
// when anything there changes. A folder watch sees files come, go and be replaced, not a file's
// time change, and a watch on one file sees only that: a reload request therefore does both.
// It touches every file of the folder and replaces the small marker file markerFileName().
class WidgetCenter
{
public:
    // Does nothing when the group has no container.
    static void reloadAllTimelines(const QString& groupIdentifier);

    static QString markerFileName() { return QStringLiteral("timelines-reload"); }
};
