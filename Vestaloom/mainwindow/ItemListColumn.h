// The content column of the item-list destinations: title, search field, the list or its empty state.
#pragma once

#include <QWidget>

class MainWindowModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class EmptyStateView;

class ItemListColumn : public QWidget
{
    Q_OBJECT
public:
    explicit ItemListColumn(MainWindowModel& window, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    QLineEdit* searchField() const { return m_search; }
    // Which empty state shows: "search", "saved-search", "first-item", "empty"; empty while the list shows.
    QString emptyCase() const { return m_emptyCase; }

private:
    void refresh();
    void showSelection();

    MainWindowModel& m_window;
    QLabel* m_title;
    QLineEdit* m_search;
    QStackedWidget* m_pages;
    QListView* m_list;
    QWidget* m_empty;
    EmptyStateView* m_emptyView = nullptr;
    QPushButton* m_emptyButton;
    QString m_emptyCase;
    bool m_modelChanging = false;
};
