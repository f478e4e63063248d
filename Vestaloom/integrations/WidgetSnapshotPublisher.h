// The application's side of the widget: the snapshot of the record book, written for the widget to show.
#pragma once

#include <QFuture>
#include <QList>

class ItemFactsIndex;
class UserDefaults;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// No state of its own. refresh() remembers the park currency and builds the snapshot on the
// window's thread, then hands the write to the widget queue and returns. Writes run one at a
// time in the order asked, so the file always ends with the latest snapshot; each successful
// write asks the widget to reload, a failed one asks nothing.
namespace WidgetSnapshotPublisher
{

// The future says whether the snapshot was written (callers may ignore it).
QFuture<bool> refresh(const QList<VestaloomSchemaV5::WarrantyItem*>& items);
QFuture<bool> refresh(const QList<VestaloomSchemaV5::WarrantyItem*>& items, UserDefaults& defaults);
// The same snapshot from the kept facts of every item, which must be up to date.
QFuture<bool> refreshFromFacts(const ItemFactsIndex& index, UserDefaults& defaults);

} // namespace WidgetSnapshotPublisher
