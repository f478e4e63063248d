// The widget program's timeline provider: what the widget shows, read anew from the snapshot file.
#pragma once

#include "plans/WidgetSnapshot.h"

#include <QDateTime>
#include <functional>
#include <optional>

// One entry of the widget's timeline: the moment it is shown from and the snapshot read then
// (absent when none could be read).
struct VestaloomEntry {
    QDateTime date;
    std::optional<WidgetSnapshot> snapshot;
};

// A timeline holds exactly one entry and the date after which the next one is asked for.
struct VestaloomTimeline {
    VestaloomEntry entry;
    QDateTime reloadAfter;
};

// No state survives from one request to the next: every request reads the file again, through
// the core's strict reader (a corrupt file is a missing one). Dates come from the system clock,
// never from the application's pinned demonstration clock. The reader and the clock are
// parameters only so that tests can drive them.
class VestaloomProvider
{
public:
    using Reader = std::function<std::optional<WidgetSnapshot>()>;
    using Clock = std::function<QDateTime()>;

    VestaloomProvider();
    VestaloomProvider(Reader reader, Clock clock);

    // Shown while the widget is being prepared: the file's snapshot, else the built-in example.
    VestaloomEntry placeholder() const;
    // The gallery's preview: the file's snapshot, absent when none (no example).
    VestaloomEntry snapshot() const;
    // The one entry, and a reload an hour later (now again when the hour cannot be added).
    VestaloomTimeline timeline() const;

private:
    Reader m_read;
    Clock m_now;
};
