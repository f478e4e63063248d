// The settings window's content: the sidebar of sections under their group headers, and the pane.
#pragma once

#include "settings/SettingsSection.h"

#include <QWidget>

class DSText;
class QButtonGroup;
class QSplitter;
class QVBoxLayout;
class SettingsModel;
struct AppServices;

// Object name "vestaloom.settings.view". Sidebar rows are checkable buttons named
// "vestaloom.settings.<section>" (their title as accessible name); choosing one shows its pane,
// made anew, so a pane keeps its state only while it is shown.
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsView(AppServices& services, QWidget* parent = nullptr);

    SettingsModel& model() const { return *m_model; }
    // The pane shown in the detail column.
    QWidget* pane() const { return m_pane; }

    QSize sizeHint() const override { return { 900, 600 }; }

private:
    void rebuildSidebar();
    void showSelection();
    QWidget* makePane(SettingsSection section);

    AppServices& m_services;
    SettingsModel* m_model;
    QWidget* m_sidebar;
    QVBoxLayout* m_sidebarLayout;
    QButtonGroup* m_rows;
    DSText* m_title;
    QVBoxLayout* m_detailLayout;
    QWidget* m_pane = nullptr;
    std::optional<SettingsSection> m_paneSection;
};
