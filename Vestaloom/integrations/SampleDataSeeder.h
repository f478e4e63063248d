// SampleDataSeeder: the demonstration household, seeded into a model context and removed again.
#pragma once

#include "calendar/Calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

class ModelContext;
class UserDefaults;

// Sixteen devices of five categories with their warranties and extensions, three shared
// contracts, a buyer, three tags, two repair cases, the saved search "Cuisine" and one receipt.
// Seeding finds by name what is already there and creates it only once; it reports the number
// of devices it added. Removal deletes the devices marked as demonstration data, then the
// reference records seeding created (kept in the user defaults under "sampleReferentialIDs")
// that no remaining device uses. Main thread, main context; both throw the store's error.
//
// Both leave nothing pending when they fail: the context is rolled back to its last save. The
// identifiers of created records are stored as soon as a save holding them succeeded (the
// repair-case insertion saves on its way), so removal can always find them.
namespace SampleDataSeeder
{

// The identifiers of the reference records created by seeding, stored as one JSON object.
struct ReferentielsSemes {
    QList<QUuid> marques;
    QList<QUuid> fabricants;
    QList<QUuid> vendeurs;
    QList<QUuid> acheteurs;
    QList<QUuid> tags;
    QList<QUuid> contrats;

    friend bool operator==(const ReferentielsSemes&, const ReferentielsSemes&) = default;
};

inline const QString storageKey = QStringLiteral("sampleReferentialIDs");

// Six empty lists when the key is missing or its data does not decode with all six keys.
ReferentielsSemes loadSeededReferences(const UserDefaults& defaults);
void storeSeededReferences(UserDefaults& defaults, const ReferentielsSemes& references);

// The demonstration receipt of an item: its text and its one-page PDF, or nothing when it
// cannot be made. Arguments: vendor, title, purchase date, price, currency, locale.
struct Receipt {
    QString text;
    QByteArray pdf;
};
using ReceiptMaker = std::function<std::optional<Receipt>(const QString& vendor, const QString& title,
    const QDateTime& purchaseDate, double price, const QString& currency, const QLocale& locale)>;

// The design system's demonstration invoice (its text and one-page PDF). Main thread.
ReceiptMaker demonstrationReceipt();

// The number of devices created (0 when all were there). `defaults`: where the identifiers are
// kept (the standard user defaults in the application). Without a receipt maker no receipt is made.
int seed(ModelContext& context, const QDateTime& now, const Calendar& calendar, UserDefaults& defaults,
    const ReceiptMaker& makeReceipt = {});
// The number of demonstration devices deleted.
int removeSampleData(ModelContext& context, UserDefaults& defaults);

} // namespace SampleDataSeeder
