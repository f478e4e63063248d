// The folder that the application and its widget share, located by the app group's identifier.
#pragma once

#include <QString>
#include <optional>

// A per-user folder under the user's data directory (XDG_DATA_HOME, usually ~/.local/share),
// named after the group identifier and readable by its owner only. Both programs locate it
// the same way, so whatever one writes there the other reads.
class AppGroupContainer
{
public:
    // The container's path, created (mode 0700) when missing; nothing when the user has no
    // data directory or the folder cannot be made.
    static std::optional<QString> path(const QString& groupIdentifier);
};
