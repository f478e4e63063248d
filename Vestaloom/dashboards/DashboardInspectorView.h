// DashboardInspectorView: the devices behind the home dashboard's selection, under its title.
#pragma once

#include <QWidget>

// Shows the model's title and items and refreshes itself on the model's signal. The models and
// widgets are Qt children of the view, which deletes them, so the raw pointers need no clean-up.
class DashboardInspectorModel;
class ItemRowsModel;
class MainWindowState;
class QLabel;
class QListView;
class QPushButton;
struct AppServices;

class DashboardInspectorView : public QWidget
{
    Q_OBJECT
public:
    DashboardInspectorView(AppServices& services, MainWindowState& state, QWidget* parent = nullptr);

    DashboardInspectorModel& model() const { return *m_model; }

private:
    void refresh();

    DashboardInspectorModel* m_model;
    ItemRowsModel* m_rows;
    QLabel* m_title;
    QPushButton* m_reset;
    QListView* m_list;
    QWidget* m_empty;
};
