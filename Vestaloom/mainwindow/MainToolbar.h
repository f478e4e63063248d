// The main window's toolbar: saved searches and sort (item lists only), the new-item button, "Données".
#pragma once

#include <QToolBar>

class MainWindowModel;
class QToolButton;
class QMenu;

class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolbar(MainWindowModel& window, QWidget* parent = nullptr);

    QToolButton* savedFiltersMenu() const { return m_savedMenu; }
    QToolButton* saveSearchButton() const { return m_saveSearch; }
    QToolButton* deleteSearchButton() const { return m_deleteSearch; }
    QToolButton* sortMenu() const { return m_sort; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* dataMenu() const { return m_data; }

    // Whether each control shows for the window's destination now.
    bool showsListControls() const;
    bool showsAddButton() const;

signals:
    void exportJSONRequested();
    void exportCSVRequested();
    void refreshNotificationsRequested();

private:
    void refresh();
    void fillSavedMenu();

    MainWindowModel& m_window;
    QToolButton* m_savedMenu;
    QToolButton* m_saveSearch;
    QToolButton* m_deleteSearch;
    QToolButton* m_sort;
    QToolButton* m_add;
    QToolButton* m_data;
    QList<QAction*> m_listActions;
    QAction* m_addAction;
    QAction* m_deleteAction;
};
