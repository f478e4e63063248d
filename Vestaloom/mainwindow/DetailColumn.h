// The detail column: what the window's state chooses for the destination, in a navigation stack.
#pragma once

#include "mainwindow/ReferentialItemsListView.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

class MainWindowModel;
class NavigationStack;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The root page is made again only when what it shows changes (an item editor holding input is
// never rebuilt by an unrelated change); following an item link anywhere in the column pushes
// that item's page.
class DetailColumn : public QWidget
{
    Q_OBJECT
public:
    DetailColumn(AppServices& services, MainWindowModel& window, QWidget* parent = nullptr);

    NavigationStack* stack() const { return m_stack; }
    // What the root shows now: "editor", "item:<id>", "placeholder:<title>", "inspector", …
    const QString& rootKey() const { return m_rootKey; }
    void pushItem(const QUuid& id);

private:
    void refresh();
    QString wantedKey() const;
    bool showInRoot(const QUuid& itemId);
    QWidget* makeRoot(const QString& key);
    QWidget* placeholder(const QString& title, const QString& symbol);
    QWidget* listOf(const QString& title, ReferentialItemsListView::Items items, const QString& symbol);

    AppServices& m_services;
    MainWindowModel& m_window;
    NavigationStack* m_stack;
    QString m_rootKey;
};
