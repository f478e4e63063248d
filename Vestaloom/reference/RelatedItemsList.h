// DSRelatedItemsList: the items of a record under its detail page, each leading to its page.
#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>
#include <functional>

class QListView;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The items by effective expiry (then title, then id), as item rows; with none, the empty text.
// Choosing a row pushes the item's page onto the detail column that holds the list.
class RelatedItemsList : public QWidget
{
    Q_OBJECT
public:
    RelatedItemsList(AppServices& services, QList<VestaloomSchemaV5::WarrantyItem*> items, const QString& emptyText,
        QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    // The ids in the order shown.
    QList<QUuid> shownIds() const;

signals:
    void itemActivated(const QUuid& id);

private:
    QListView* m_list = nullptr;
    QList<QUuid> m_ids;
};
