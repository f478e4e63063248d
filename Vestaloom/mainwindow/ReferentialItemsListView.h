// The items of one reference record (a brand, a buyer, a tag, a dashboard row) with their total.
#pragma once

#include <QWidget>

class ItemRowsModel;
class QListView;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

class ReferentialItemsListView : public QWidget
{
    Q_OBJECT
public:
    ReferentialItemsListView(AppServices& services, const QString& title, QList<VestaloomSchemaV5::WarrantyItem*> items,
        const QString& symbol, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }

signals:
    // A row was chosen: the host pushes that item's page.
    void itemActivated(const QUuid& id);

private:
    ItemRowsModel* m_model;
    QListView* m_list = nullptr;
};
