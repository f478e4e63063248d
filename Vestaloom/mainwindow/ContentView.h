// The main page of a main window: toolbar over three columns, with its dialogs, commands and tasks.
#pragma once

#include <QWidget>

class DataTransferActions;
class DetailColumn;
class GlobalSearchView;
class ItemListColumn;
class LaunchTasks;
class MainToolbar;
class MainWindowModel;
class QSplitter;
class QStackedWidget;
class SidebarView;
struct AppServices;

class ContentView : public QWidget
{
    Q_OBJECT
public:
    // `sceneKey` keeps this window's destination apart from the other windows' ("main-1/").
    ContentView(AppServices& services, const QString& sceneKey, QWidget* parent = nullptr);
    ~ContentView() override;

    MainWindowModel& model() { return *m_model; }
    MainToolbar* toolbar() const { return m_toolbar; }
    QSplitter* splitter() const { return m_splitter; }
    SidebarView* sidebar() const { return m_sidebar; }
    ItemListColumn* itemListColumn() const { return m_itemList; }
    QWidget* contentColumn() const;
    DetailColumn* detailColumn() const { return m_detail; }
    DataTransferActions* transfers() const { return m_transfers; }
    LaunchTasks* tasks() const { return m_tasks; }

    // Publishes the window's list actions and sidebar toggle for the menu bar.
    void publishFocusedValues();
    // Ctrl+F: the search field of the content column shown (the list's, the global search's, a
    // table's); false when it has none.
    bool focusSearchField();

protected:
    // Escape that no control of the window used cancels the editor shown, as its "Annuler" does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showContent();
    void applyWidths();
    void wireDialogs();
    void wireSheets();
    void showAlert();
    void replaceAlertText(const QString& message);
    void askPending();
    void askAbandon();
    void askItemDeletion();
    void askSavedSearchName();
    void askSavedSearchDeletion();
    void openSheet(QDialog* sheet, int flag);

    AppServices& m_services;
    std::unique_ptr<MainWindowModel> m_model;
    MainToolbar* m_toolbar;
    QSplitter* m_splitter;
    SidebarView* m_sidebar;
    QStackedWidget* m_content;
    ItemListColumn* m_itemList;
    GlobalSearchView* m_search = nullptr;
    QWidget* m_otherContent = nullptr;
    QString m_otherKey;
    DetailColumn* m_detail;
    DataTransferActions* m_transfers;
    LaunchTasks* m_tasks = nullptr;
    bool m_asking = false;
    bool m_alertOpen = false;
    QString m_alertShown; // the text of the message alert while it is open
    int m_boundsMinimum = 0;
    int m_boundsMaximum = 0;
};
