// Realistic stores of N items for the benchmarks.
#include "support/BenchStoreGenerator.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "store/VestaloomDataStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <vector>

namespace BenchStoreGenerator
{

namespace
{
// populate picks from this table with i % 10 and bounded(10), so it must keep at least ten
// entries; a shorter one would be read past its end.
const char* const kBrands[]
    = { "Bosch", "Samsung", "Apple", "Dyson", "Miele", "Makita", "Sony", "LG", "Philips", "Renault" };
// Indexed with i % 8 and bounded(8): the length here and those two eights change together.
const char* const kVendors[]
    = { "Darty", "Boulanger", "Fnac", "Leroy Merlin", "Amazon", "Castorama", "Ikea", "Cdiscount" };
// The accented names are UTF-8 bytes, which is why they pass through QString::fromUtf8 before use.
const char* const kKinds[] = { "Ordinateur portable", "Lave-linge", "Perceuse", "Téléviseur", "Aspirateur",
    "Réfrigérateur", "Smartphone", "Tondeuse", "Cafetière", "Voiture" };

// Day 0 is 1 January 2015 and day 365 is 1 January 2016.
QDateTime day(int daysFromEpoch2015)
{
    // Noon UTC keeps the same calendar date in zones less than twelve hours from UTC, Paris
    // included; midnight would slip to the previous day west of it.
    return QDateTime(QDate(2015, 1, 1).addDays(daysFromEpoch2015), QTime(12, 0), Qt::UTC);
}
} // namespace

// Reference rows come first because items draw from the vectors they fill. Without linkReferences
// those vectors stay empty, so the same flag must guard every pick from them.
void populate(ModelContext& context, const Options& options)
{
    // A given seed and options repeat the same draws, and their order matters: one more draw
    // inside the item loop shifts all later values. Linking draws too, so with and without it the
    // same seed gives different items from the second one on.
    QRandomGenerator rng(options.seed);
    std::vector<Brand*> brands;
    std::vector<Vendor*> vendors;
    std::vector<Manufacturer*> makers;
    std::vector<EquipmentCategory*> categories;
    std::vector<Buyer*> buyers;
    std::vector<ItemTag*> tags;
    std::vector<SharedWarrantyExtension*> contracts;
    if (options.linkReferences) {
        for (int i = 0; i < 200; ++i) {
            Brand* b = context.create<Brand>();
            // The number keeps the 200 names distinct: i = 13 gives "Dyson 1".
            b->setName(QStringLiteral("%1 %2").arg(QString::fromUtf8(kBrands[i % 10])).arg(i / 10));
            brands.push_back(b);
        }
        for (int i = 0; i < 150; ++i) {
            Vendor* v = context.create<Vendor>();
            v->setCompanyName(QStringLiteral("%1 %2").arg(QString::fromUtf8(kVendors[i % 8])).arg(i / 8));
            vendors.push_back(v);
        }
        for (int i = 0; i < 100; ++i) {
            Manufacturer* m = context.create<Manufacturer>();
            m->setName(QStringLiteral("Fabricant %1").arg(i));
            makers.push_back(m);
        }
        for (int i = 0; i < 20; ++i) {
            EquipmentCategory* c = context.create<EquipmentCategory>();
            c->setName(QStringLiteral("Catégorie %1").arg(i));
            // Lifespans run from 36 to 120 months, then start over at i = 8.
            c->setExpectedLifespanMonths(36 + 12 * (i % 8));
            categories.push_back(c);
        }
        for (int i = 0; i < 4; ++i) {
            Buyer* b = context.create<Buyer>();
            b->setFirstName(QStringLiteral("Prénom%1").arg(i));
            b->setLastName(QStringLiteral("Famille"));
            buyers.push_back(b);
        }
        for (int i = 0; i < 30; ++i) {
            ItemTag* t = context.create<ItemTag>();
            t->setName(QStringLiteral("étiquette %1").arg(i));
            tags.push_back(t);
        }
        for (int i = 0; i < 50; ++i) {
            SharedWarrantyExtension* s = context.create<SharedWarrantyExtension>();
            s->setContractName(QStringLiteral("Contrat %1").arg(i));
            s->setProviderName(QStringLiteral("Assureur %1").arg(i % 5));
            // Contracts start 30 days apart and last 1095 days, so they overlap: number 49 runs
            // from day 1470 to day 2565.
            s->setStartDate(day(i * 30));
            s->setEndDate(day(i * 30 + 1095));
            contracts.push_back(s);
        }
    }
    const QByteArray receipt(options.receiptBytes, 'r');
    for (int i = 0; i < options.items; ++i) {
        WarrantyItem* item = context.create<WarrantyItem>();
        const int kind = int(rng.bounded(10));
        // From 0 to 3649, which puts purchases between January 2015 and late December 2024.
        const int purchase = int(rng.bounded(3650));
        item->setTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(kKinds[kind])).arg(i));
        item->setBrand(QString::fromUtf8(kBrands[rng.bounded(10)]));
        item->setVendor(QString::fromUtf8(kVendors[rng.bounded(8)]));
        item->setPurchaseDate(day(purchase));
        item->setWarrantyDurationMonths(12 * (1 + int(rng.bounded(3))));
        item->setPurchasePrice(50.0 + rng.bounded(2000));
        // The padded index makes each serial number unique: item 42 of kind 3 gets SN-3-0000042.
        item->setSerialNumber(QStringLiteral("SN-%1-%2").arg(kind).arg(i, 7, 10, QLatin1Char('0')));
        item->setModelNumber(QStringLiteral("M%1").arg(rng.bounded(500)));
        item->setAlertLeadDays({ 30, 7 });
        // The test for zero comes first, as it also prevents a modulo by zero. Item 0 gets a
        // receipt whenever receipts are on.
        if (options.receiptEvery > 0 && i % options.receiptEvery == 0) {
            item->setReceiptData(receipt);
            item->setReceiptFileExtension(QStringLiteral("pdf"));
        }
        if (options.linkReferences) {
            // Drawn apart from the free-text brand above, so the linked row and the text may name
            // different brands.
            item->setBrandEntity(brands[rng.bounded(quint32(brands.size()))]);
            item->setVendorEntity(vendors[rng.bounded(quint32(vendors.size()))]);
            item->setManufacturer(makers[rng.bounded(quint32(makers.size()))]);
            item->setCategoryEntity(categories[rng.bounded(quint32(categories.size()))]);
            item->setBuyer(buyers[rng.bounded(quint32(buyers.size()))]);
            const int tagCount = 1 + int(rng.bounded(3));
            for (int t = 0; t < tagCount; ++t) {
                // Steps of 7 among 30 tags never repeat one within an item: item 28 with three
                // tags gets 28, 5 and 12.
                ItemTag* tag = tags[(i + t * 7) % tags.size()];
                item->appendTag(tag);
            }
            if (i % 10 == 0)
                item->appendSharedExtension(contracts[rng.bounded(quint32(contracts.size()))]);
        }
        for (int w = 0; w < 2; ++w) {
            DeviceWarranty* warranty = context.create<DeviceWarranty>();
            warranty->setKind(w == 0 ? WarrantyKind::manufacturer : WarrantyKind::seller);
            warranty->setProviderName(w == 0 ? item->brand() : item->vendor().value_or(QString()));
            warranty->setStartDate(day(purchase));
            // The manufacturer's warranty lasts 365 days and the seller's 730, both from the
            // purchase day.
            warranty->setEndDate(day(purchase + 365 * (1 + w)));
            warranty->setItem(item);
        }
        WarrantyExtension* extension = context.create<WarrantyExtension>();
        extension->setProvider(QStringLiteral("Extension Plus"));
        extension->setCost(49.0);
        extension->setDurationMonths(24);
        // Starts on the day the seller's warranty ends, so cover continues without a gap.
        extension->setStartDate(day(purchase + 730));
        extension->setItem(item);
    }
    context.save();
}

// The name alone identifies a cached store; the options are not compared. Different options, or a
// changed populate, need a new name or a deleted folder, or the earlier content is returned.
QString cachedStore(const QString& name, const Options& options)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("vestaloom-bench"));
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(name);
    const QString path = VestaloomDataStore::storeURL(base, false);
    if (QFileInfo::exists(path))
        return base;
    // Built aside and moved in place once complete: a generation killed half-way must not leave a
    // store that later runs take for a full one.
    const QString partial = base + QStringLiteral(".partial");
    // Clears what an interrupted run left, so that generation starts from an empty place.
    QDir(partial).removeRecursively();
    {
        // The inner block destroys the container before the rename, so the folder is not moved
        // while this store is open.
        auto container = VestaloomDataStore::makeContainer(false, partial);
        populate(*container->mainContext(), options);
    }
    QDir().rename(partial, base);
    return base;
}

} // namespace BenchStoreGenerator
