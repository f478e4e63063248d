// The items of one reference record (a brand, a buyer, a tag, a dashboard row) with their total.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class ItemRowsModel;
class QLabel;
class QListView;
class QStackedWidget;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The page follows its record and its items: after each stored change, whoever made it (this
// window, another, the shortcuts' command line), it asks `title` and `items` again, so a record
// renamed, a price edited, an item moved to another record or deleted shows at once in the header,
// the rows and the total.
class ReferentialItemsListView : public QWidget
{
    Q_OBJECT
public:
    // The record's items now; a record deleted meanwhile gives none.
    using Items = std::function<QList<VestaloomSchemaV5::WarrantyItem*>()>;
    // The record's name now; empty once it is deleted, which keeps the last one shown.
    using Title = std::function<QString()>;

    ReferentialItemsListView(
        AppServices& services, const QString& title, Items items, const QString& symbol, QWidget* parent = nullptr);
    ReferentialItemsListView(
        AppServices& services, Title title, Items items, const QString& symbol, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    QString title() const;
    QString summary() const;

signals:
    // A row was chosen: the host pushes that item's page.
    void itemActivated(const QUuid& id);

private:
    void reload();

    AppServices& m_services;
    Title m_title;
    Items m_items;
    ItemRowsModel* m_model;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_summary = nullptr;
    QStackedWidget* m_content = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
};
