// The application's side of the widget: the snapshot of the record book, written for the widget to show.
#pragma once

#include <QFuture>

class ItemFactsIndex;
class UserDefaults;

// No state of its own. refresh() remembers the park currency and builds the snapshot on the
// window's thread, then hands the write to the widget queue and returns. Writes run one at a
// time in the order asked, so the file always ends with the latest snapshot; each successful
// write asks the widget to reload, a failed one asks nothing.
namespace WidgetSnapshotPublisher
{

// From the kept facts of every item, which must be up to date. The future says whether the
// snapshot was written (callers may ignore it).
QFuture<bool> refresh(const ItemFactsIndex& index, UserDefaults& defaults);

} // namespace WidgetSnapshotPublisher
