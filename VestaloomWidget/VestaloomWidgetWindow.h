// The widget on the desktop: a small frameless window kept below the other windows.
#pragma once

#include "VestaloomProvider.h"
#include "WidgetFamily.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class SnapshotFolderWatch;

// Shows the provider's timeline entry in the chosen family and asks for the next timeline when
// the application changes the shared folder, and at the entry's reload date (an hour on). Kept
// below other windows where the desktop allows it (X11 window managers do; Wayland compositors
// decide for themselves). The background is the tertiary fill over the window colour, rounded.
class VestaloomWidgetWindow : public QWidget
{
    Q_OBJECT
public:
    // `folder` is the app-group folder to watch; empty watches nothing.
    VestaloomWidgetWindow(
        WidgetFamily family, VestaloomProvider provider, const QString& folder, QWidget* parent = nullptr);
    ~VestaloomWidgetWindow() override;

    WidgetFamily family() const { return m_family; }
    int reloadCount() const { return m_reloads; }
    QDateTime nextReload() const { return m_nextReload; }

    // Reads the timeline again and shows its entry.
    void reload();

signals:
    void reloaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetFamily m_family;
    VestaloomProvider m_provider;
    std::unique_ptr<SnapshotFolderWatch> m_watch;
    QTimer m_hourly;
    QWidget* m_content = nullptr;
    QDateTime m_nextReload;
    int m_reloads = 0;
};
