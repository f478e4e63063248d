// RepairsDashboardView: "Réparations", a tile per state, the open cases and "Nouveau dossier".
#pragma once

#include <QWidget>

class InsightListView;
class MainWindowState;
class QLabel;
class RepairsDashboardModel;
struct AppServices;

class RepairsDashboardView : public QWidget
{
    Q_OBJECT
public:
    RepairsDashboardView(AppServices& services, MainWindowState& state, QWidget* parent = nullptr);

    RepairsDashboardModel& model() const { return *m_model; }
    InsightListView* list() const { return m_list; }

private:
    void refresh();

    RepairsDashboardModel* m_model;
    QLabel* m_subtitle;
    QList<QLabel*> m_counts;
    InsightListView* m_list;
};
