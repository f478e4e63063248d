// The vulnerability, timeline and budget dashboards: a title, a subtitle and a list of slices.
#pragma once

#include "dashboards/InsightRows.h"

#include <QWidget>

class DashboardPark;
class InsightListView;
class MainWindowState;
class QLabel;
struct AppServices;

// The rows are computed from the park's kept facts at the services' clock when the view is made
// and again when the park changes; choosing a row sets the window's dashboard slice, and the
// row of the window's slice stays chosen.
class InsightDashboardView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { vulnerabilities, timeline, budget };

    InsightDashboardView(AppServices& services, MainWindowState& state, Kind kind, QWidget* parent = nullptr);

    InsightListView* list() const { return m_list; }
    QString subtitle() const;
    // Also run on each store change notice.
    void refresh();

private:
    InsightPage compute() const;

    AppServices& m_services;
    MainWindowState& m_state;
    Kind m_kind;
    DashboardPark& m_park;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_chart = nullptr; // the budget's value by year
    InsightListView* m_list;
};
