// SettingsWindow: the one settings window, its content through the settings seam.
#pragma once

#include <QFuture>
#include <QWidget>

struct AppServices;

// Object name "vestaloom.settings.window". Without a store it shows the start-up error, like the
// main window. While its content exists it listens for tips completed later (TipJar::listen()).
// Deleted when closed; the shell makes a new one the next time.
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsWindow(AppServices& services, QWidget* parent = nullptr);
    ~SettingsWindow() override;

private:
    QFuture<void> m_listening;
};
