// The detail column: what the window's state chooses for the destination, in a navigation stack.
#pragma once

#include "mainwindow/ReferentialItemsListView.h"
#include "models/SidebarDestination.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

class MainWindowModel;
class MainWindowState;
class NavigationStack;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The root page is made again only when what it shows changes (an item editor holding input is
// never rebuilt by an unrelated change); following an item link anywhere in the column pushes
// that item's page, with its back bar. Whatever would drop an editor's unsaved input (a change
// of destination that makes the column again, "Retour", Escape) goes through the window's guard.
class DetailColumn : public QWidget
{
    Q_OBJECT
public:
    DetailColumn(AppServices& services, MainWindowModel& window, QWidget* parent = nullptr);
    ~DetailColumn() override;

    NavigationStack* stack() const { return m_stack; }
    // What the root shows now: "editor", "item:<id>", "placeholder:<title>", "inspector", …
    const QString& rootKey() const { return m_rootKey; }
    void pushItem(const QUuid& id);
    // "Retour" of the pushed page shown.
    void back();
    // Escape from anywhere in the window: cancels the editor shown, if any (false when none is).
    bool cancelShownEditor();

private:
    void refresh();
    QString wantedKey() const;
    QString keyFor(const SidebarDestination& destination) const;
    bool showInRoot(const QUuid& itemId);
    QWidget* makeRoot(const QString& key);
    QWidget* placeholder(const QString& title, const QString& symbol);
    QWidget* listOf(
        ReferentialItemsListView::Title title, ReferentialItemsListView::Items items, const QString& symbol);

    AppServices& m_services;
    MainWindowModel& m_window;
    QPointer<MainWindowState> m_state; // the guard it is given goes with this column
    NavigationStack* m_stack;
    QString m_rootKey;
};
