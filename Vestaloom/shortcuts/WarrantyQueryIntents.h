// The four intents that answer questions about the warranties: summary, search, to watch, to replace.
#pragma once

#include "calendar/Calendar.h"
#include "shortcuts/IntentResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class ModelContainer;
class ModelContext;
class ReferenceIntentStore;

namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// They read and change nothing. The summary, the search and the to-watch list read through the
// process's shared container (none: AppError::databaseUnavailable); the replacements through the
// intent store. Each call opens a fresh context and keeps nothing. Dates come from the clock and
// the current calendar.

// Every item of the store in the order the store gives them, with the context that owns them.
struct FetchedItems {
    std::unique_ptr<ModelContext> context;
    QList<VestaloomSchemaV5::WarrantyItem*> items;

    FetchedItems();
    FetchedItems(FetchedItems&&) noexcept;
    ~FetchedItems();
};
FetchedItems fetchAllItems(ModelContainer* sharedContainer);

struct WarrantySummaryIntent {
    struct Counts {
        qint64 devices = 0; // every item, whatever its lifecycle
        qint64 valid = 0;
        qint64 toWatch = 0; // expiring soon, expired and renewal required
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    static QString title();
    Counts counts(ModelContainer* sharedContainer) const;
    IntentDialog perform(ModelContainer* sharedContainer) const;
};

struct FindWarrantyIntent {
    QString searchTerm; // "Appareil ou marque", taken as typed (not trimmed)

    static QString title();
    static QString searchTermTitle();
    // The first five items, in the store's order, whose title, brand name or serial number
    // contains the term, case ignored.
    static QList<VestaloomSchemaV5::WarrantyItem*> matches(
        const QList<VestaloomSchemaV5::WarrantyItem*>& items, const QString& term);
    // "Title, status, expiry".
    static QString line(const VestaloomSchemaV5::WarrantyItem& item, const QDateTime& now, const Calendar& calendar);
    IntentDialog perform(ModelContainer* sharedContainer) const;
};

struct ExpiringWarrantiesIntent {
    static QString title();
    // The first five items that are not valid, the most overdue first (ties keep the store's order).
    static QList<VestaloomSchemaV5::WarrantyItem*> items(
        const QList<VestaloomSchemaV5::WarrantyItem*>& all, const QDateTime& now, const Calendar& calendar);
    IntentDialog perform(ModelContainer* sharedContainer) const;
};

struct UpcomingReplacementsIntent {
    static QString title();
    // Every forecast within twelve months, however many.
    IntentDialog perform(ReferenceIntentStore& store) const;
};
