// The dry run of the CSV import: what it would create and skip, and the names it would add.
#include "transfer/CSVImportService.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "persistence/ModelContext.h"
#include "transfer/CSVRowLoop.h"
#include "transfer/CSVRowRules.h"

#include <QSet>

namespace CSVImportService
{

namespace
{

// One reference kind: the folded names known (stored, or noted by an earlier cell) and the
// new names in the order their first cells gave them.
struct NameKind {
    // Holds folded keys, not display texts: the stored names of the kind, plus the names that
    // accepted rows have added so far.
    QSet<QString> known;
    // Keeps the spelling as the cell gives it, since the folded key is only good for comparing.
    QStringList added;
};

// Fetches every stored row of the type once and keys its name with the same function noteNewName()
// uses; keying the two sides differently would announce names that already exist.
template <class Row, class Name> NameKind knownNames(ModelContext& context, Name name)
{
    NameKind kind;
    for (const Row* row : context.fetch<Row>())
        kind.known.insert(CSVRowRules::key(name(*row)));
    return kind;
}

// Adds a name only if its key is neither empty nor known, then makes the key known at once. If no
// such category is stored, "Électroménager" is listed as new, and a later "ELECTROMENAGER" finds
// the same key and adds nothing.
void noteNewName(const QString& name, NameKind& kind)
{
    const QString key = CSVRowRules::key(name);
    if (key.isEmpty() || kind.known.contains(key))
        return;
    kind.known.insert(key);
    kind.added.append(name);
}

} // namespace

qint64 Preview::skippedCount() const
{
    qint64 total = 0;
    for (qint64 count : skipped)
        total += count;
    return total;
}

qint64 Preview::newReferentialCount() const
{
    return newCategories.size() + newBrands.size() + newManufacturers.size() + newVendors.size() + newBuyers.size()
        + newTags.size();
}

// The name sets are filled from the store, the row loop adds to them, and only the finished lists
// are copied into the result. The context is only fetched from, so new names live in the local
// sets alone.
Preview preview(const QByteArray& data, ModelContext& context)
{
    // Comes first because parse and header errors are raised here, before the names of six model
    // types are fetched.
    CSVRowLoop rows(data, context);
    NameKind categories = knownNames<EquipmentCategory>(context, [](const EquipmentCategory& c) { return c.name(); });
    NameKind brands = knownNames<Brand>(context, [](const Brand& b) { return b.name(); });
    NameKind manufacturers = knownNames<Manufacturer>(context, [](const Manufacturer& m) { return m.name(); });
    NameKind vendors = knownNames<Vendor>(context, [](const Vendor& v) { return v.companyName(); });
    NameKind buyers = knownNames<Buyer>(context, [](const Buyer& b) { return b.displayName(); });
    NameKind tags = knownNames<ItemTag>(context, [](const ItemTag& t) { return t.name(); });

    Preview result;
    // The loop counts skipped rows in the result itself and calls the lambda for accepted rows
    // only, so a brand that appears only in skipped rows is not announced.
    rows.run(result.skipped, [&](const CSVRowLoop::Row& row) {
        ++result.willCreate;
        noteNewName(row.cell(CSVColumn::category), categories);
        noteNewName(row.cell(CSVColumn::brand), brands);
        noteNewName(row.cell(CSVColumn::manufacturer), manufacturers);
        noteNewName(row.cell(CSVColumn::vendor), vendors);
        noteNewName(row.cell(CSVColumn::buyer), buyers);
        // One cell can hold several tags, and they share one set: "a, A" gives two pieces but one
        // new tag, "a".
        for (const QString& piece : row.tagPieces())
            noteNewName(piece, tags);
    });
    result.newCategories = categories.added;
    result.newBrands = brands.added;
    result.newManufacturers = manufacturers.added;
    result.newVendors = vendors.added;
    result.newBuyers = buyers.added;
    result.newTags = tags.added;
    return result;
}

} // namespace CSVImportService
