// ReferenceDataMigrator: the launch-time reference-data pass, the duplicate test and the duplicate merge.
#pragma once

#include "calendar/Calendar.h"
#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"

#include <QList>
#include <optional>

class ModelContext;

// Keeps reference data clean. Brands, categories, vendors, manufacturers and tags whose names
// share a name key are duplicates (buyers are never compared); the oldest row of a key is the one
// kept (see ReferenceNameLookup). Everything runs synchronously on the thread of the context it
// is given (the main context, on the main thread) and logs under "ReferenceDataMigration".
//
// - migrate(): the pass the main window runs once per launch: seeds default manufacturers,
//   brands and categories into an empty kind, merges duplicates when allowed, links the items'
//   free-text brand, category and seller to rows (creating missing vendors only), marks
//   demonstration items, gives every item without device warranty a manufacturer warranty and
//   mirrors paid extensions as supplemental warranties, then saves once. Running it again on an
//   unchanged store adds nothing and writes nothing.
// - hasDuplicates(): whether a merge would delete anything, so the caller can take a protective
//   backup first.
// - mergeDuplicates(): the merge on its own (after an import of synchronised records).
//
// When the pass or the merge fails halfway and the context held no other pending change when it
// started (as at launch), its own changes are rolled back before the error goes on, so that the
// next unrelated save cannot commit half a pass. Changes that were already pending are never
// discarded; then the pass's changes stay pending beside them.
class ReferenceDataMigrator
{
public:
    ReferenceDataMigrator() = delete;

    // Throws the error of the first fetch that fails, or of the save.
    static void migrate(ModelContext& context, const Calendar& calendar, bool mergeDuplicates);

    // Whether any of the five kinds holds duplicates; kinds are fetched one at a time and the
    // test stops at the first kind with duplicates. When a kind cannot be fetched and no other
    // kind shows duplicates, the answer is unknown (nullopt), never "none": the caller must then
    // take the protected path, as for duplicates. Never throws.
    static std::optional<bool> hasDuplicates(ModelContext& context);

    // Fetches every item and reference row, merges, and saves when something was merged. Answers
    // the number of rows deleted (0 without saving or logging when there was nothing to merge).
    // Throws a failing fetch's error before any change, or the save's error.
    static int mergeDuplicates(ModelContext& context);

private:
    // Re-points every item link to the kept rows, then deletes the other rows; answers how many
    // it deleted. Only links that change are written, so a store without duplicates is left
    // without pending changes. The lists must hold every row of their kinds. Neither throws nor saves.
    static int mergeDuplicateRows(const QList<WarrantyItem*>& items, const QList<Brand*>& brands,
        const QList<EquipmentCategory*>& categories, const QList<Vendor*>& vendors,
        const QList<Manufacturer*>& manufacturers, const QList<ItemTag*>& tags, ModelContext& context);
};
