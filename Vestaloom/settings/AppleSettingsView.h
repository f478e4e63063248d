// The integrations pane: reminders, the synchronised store and the copy of deadlines into a calendar.
#pragma once

#include <QWidget>
#include <memory>

class AppleSettingsModel;
class AppWindows;
class CloudKitDiagnostics;
class PromptService;
class QCheckBox;
class QComboBox;
class QPushButton;
class DSText;

// Object name "vestaloom.settings.pane.apple". Switches "vestaloom.settings.notifications",
// ".cloudkit" and ".calendar"; the picker ".calendar.target" and the button ".calendar.update".
// Messages show in the alert "Vestaloom"; a change of the store choice asks for a restart.
class AppleSettingsView : public QWidget
{
    Q_OBJECT
public:
    // `windows` may be null (tests): "Quitter Vestaloom" then only closes the alert.
    AppleSettingsView(
        AppleSettingsModel* model, PromptService& prompts, AppWindows* windows, QWidget* parent = nullptr);
    ~AppleSettingsView() override;

    AppleSettingsModel& model() const { return *m_model; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateState();
    void updateCalendars();
    void showMessage();
    void showRestartNotice();

    AppleSettingsModel* m_model;
    PromptService& m_prompts;
    AppWindows* m_windows;
    std::unique_ptr<CloudKitDiagnostics> m_diagnostics;
    QCheckBox* m_notifications;
    QWidget* m_notificationsUpdating;
    QCheckBox* m_cloudKit;
    DSText* m_storeLabel;
    QCheckBox* m_calendar;
    QComboBox* m_target;
    QPushButton* m_update;
    QWidget* m_calendarSyncing;
};
