// Makes every item of the record book findable from the desktop's search.
#pragma once

#include "integrations/DesktopSearchIndex.h"

#include <QFuture>
#include <QList>

class ItemFactsIndex;
class ModelContainer;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// No state of its own: the index file is the state. The window's thread reads the items'
// values (the items are its model objects); the entries are made and written on the search
// queue, passes in the order asked. Each pass replaces the whole index, so a deleted item no longer answers a search.
namespace SpotlightIndexer
{

// The domain every entry of the application carries (the bundle identifier and ".items").
QString domainIdentifier();

// The entry of one item, its status at the clock's current date.
DesktopSearchEntry searchableItem(const VestaloomSchemaV5::WarrantyItem& item);

// Rewrites the index at `path` from all the items; a failed write is dropped and the next pass
// starts again from all the items.
QFuture<void> index(const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QString& path);
// The same pass from the kept facts of every item, which must be up to date.
QFuture<void> indexFacts(const ItemFactsIndex& index);
QFuture<void> indexFacts(const ItemFactsIndex& index, const QString& path);
// The same pass with the items read by the shell's store reader, in a context of its own on the
// container, as they are saved, and written on the search queue; the window's thread does
// nothing. A pass asked later wins; a reading called off (quitting) writes nothing.
QFuture<void> indexStore(ModelContainer& container);
QFuture<void> indexStore(ModelContainer& container, const QString& path);

} // namespace SpotlightIndexer
