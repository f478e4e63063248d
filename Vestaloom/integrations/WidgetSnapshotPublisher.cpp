// The application's side of the widget: the snapshot of the record book, written for the widget to show.
#include "integrations/WidgetSnapshotPublisher.h"

#include "analytics/ItemFacts.h"
#include "base/VestaloomClock.h"
#include "defaults/UserDefaults.h"
#include "files/WidgetCenter.h"
#include "integrations/DesktopServiceFiles.h"
#include "plans/WidgetSnapshot.h"
#include "plans/WidgetSnapshotStore.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QLocale>
#include <QStringList>

namespace
{

// The lambda holds its own copy of the snapshot, since it may run after the caller has returned.
QFuture<bool> publish(const WidgetSnapshot& snapshot)
{
    return DesktopServiceFiles::run(DesktopServiceFiles::Queue::widget, [snapshot] {
        // The write comes before the reload, so the widget is asked to read only once the new file
        // is in place.
        if (!WidgetSnapshotStore::write(snapshot))
            return false;
        WidgetCenter::reloadAllTimelines(WidgetSnapshotStore::appGroupIdentifier());
        return true;
    });
}

} // namespace

QFuture<bool> WidgetSnapshotPublisher::refresh(const ItemFactsIndex& index, UserDefaults& defaults)
{
    // One currency per item, repeats included; with no items the list is empty and is still passed
    // on.
    QStringList currencies;
    currencies.reserve(qsizetype(index.all().size()));
    for (const ItemFacts& f : index.all())
        currencies.append(f.item->currency());
    // Done before the write is queued, so the currency call is made even if the write then fails.
    VestaloomDisplayFormatting::rememberParkCurrency(currencies, defaults, QLocale());
    return publish(WidgetSnapshot::make(index, VestaloomClock::now(), 5));
}
