// The sidebar column: sections of destination rows; choosing a row sets the window's destination.
#pragma once

#include <QTreeView>

class MainWindowModel;
class SidebarModel;

class SidebarView : public QTreeView
{
    Q_OBJECT
public:
    explicit SidebarView(MainWindowModel& window, QWidget* parent = nullptr);

    SidebarModel* sidebarModel() const { return m_model; }
    // The row carrying this identifier ("vestaloom.sidebar.all" …); invalid when none does.
    QModelIndex rowOf(const QString& identifier) const;

private:
    void showDestination();

    MainWindowModel& m_window;
    SidebarModel* m_model;
};
