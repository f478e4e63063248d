// The warranty query intents.
#include "shortcuts/WarrantyQueryIntents.h"

#include "analytics/LifecycleAdvice.h"
#include "base/VestaloomClock.h"
#include "format/Formatting.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContainer.h"
#include "persistence/ModelContext.h"
#include "shortcuts/IntentText.h"
#include "shortcuts/ProcessExit.h"
#include "shortcuts/ReferenceIntentStore.h"
#include "store/AppError.h"
#include "text/TextKit.h"

#include <algorithm>

namespace
{
// Answers the spoken warranty questions by fetching all items in a fresh context, choosing or
// counting in memory, and joining the results into one sentence. Each answer takes the time and
// the calendar once and uses them for every item, so a status and a date in the same answer cannot
// disagree. The search and the watch list stop at answerLimit items; the replacement list has no
// such cut. The chosen items are pointers obtained from the context, so it has to outlive the text
// built from them.
constexpr int answerLimit = 5;
const QString lineSeparator = QStringLiteral(". ");
} // namespace

FetchedItems::FetchedItems() = default;
FetchedItems::FetchedItems(FetchedItems&&) noexcept = default;
// Hands the context to ProcessExit instead of letting the member's own destructor end it. The
// items came from that context, so they must not be used once this object is gone.
FetchedItems::~FetchedItems()
{
    ProcessExit::release(std::move(context));
}

// A null container is refused before anything is fetched; the command line turns this error into
// its databaseUnavailable status.
FetchedItems fetchAllItems(ModelContainer* sharedContainer)
{
    if (!sharedContainer)
        throw AppError::databaseUnavailable();
    FetchedItems fetched;
    fetched.context = sharedContainer->newContext();
    fetched.items = fetched.context->fetch<WarrantyItem>();
    return fetched;
}

QString WarrantySummaryIntent::title()
{
    return IntentText::text("Résumé de mes garanties");
}

// An item is either valid or to watch, so the two counts add up to the devices: 7 items with 4
// valid give 3 to watch. Every status other than valid falls in the second group.
WarrantySummaryIntent::Counts WarrantySummaryIntent::counts(ModelContainer* sharedContainer) const
{
    const FetchedItems fetched = fetchAllItems(sharedContainer);
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    Counts counts;
    counts.devices = fetched.items.size();
    counts.valid = std::count_if(fetched.items.cbegin(), fetched.items.cend(),
        [&](const WarrantyItem* item) { return item->status(now, calendar) == WarrantyStatus::valid; });
    counts.toWatch = counts.devices - counts.valid;
    return counts;
}

IntentDialog WarrantySummaryIntent::perform(ModelContainer* sharedContainer) const
{
    // The three values fill the three markers of the sentence in order.
    const Counts c = counts(sharedContainer);
    return { IntentText::agreed("Vous suivez ^[%lld appareil](inflect: true). ^[%lld garantie valide](inflect: "
                                "true) et ^[%lld garantie à surveiller](inflect: true).",
                 { c.devices, c.valid, c.toWatch }),
        std::nullopt };
}

QString FindWarrantyIntent::title()
{
    return IntentText::text("Rechercher une garantie");
}

QString FindWarrantyIntent::searchTermTitle()
{
    return IntentText::text("Appareil ou marque");
}

// Keeps the order of the items and adds an item once even if several of its fields match.
QList<WarrantyItem*> FindWarrantyIntent::matches(const QList<WarrantyItem*>& items, const QString& term)
{
    // Folded once, as TextKit::localizedCaseInsensitiveContains folds it; an empty term finds nothing.
    const QString needle = TextKit::foldCase(term);
    QList<WarrantyItem*> found;
    if (needle.isEmpty())
        return found;
    // Where the locale folds the Latin capitals to their small letters (all but the Turkic ones),
    // an ASCII text folds to its lower case: compared case-insensitively as it stands, it needs
    // no folded copy.
    const auto ascii = [](QStringView text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    const bool plainFold = ascii(needle)
        && TextKit::foldCase(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            == QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // The quick path needs both sides in ASCII. With the needle "four", the title "Four" is
    // compared as it stands, while "Four à pain" is folded first because of its à.
    const auto contains = [&](const QString& text) {
        if (plainFold && ascii(text))
            return text.contains(needle, Qt::CaseInsensitive);
        return TextKit::foldCase(text).contains(needle);
    };
    for (WarrantyItem* item : items) {
        // A missing serial number counts as an empty text, which cannot contain the needle, as
        // that is not empty here.
        if (contains(item->title()) || contains(item->brandName())
            || contains(item->serialNumber().value_or(QString())))
            found.append(item);
        // Stops at the fifth match, so the remaining items are not examined.
        if (found.size() == answerLimit)
            break;
    }
    return found;
}

// Gives title, status and end date separated by commas. The date is written in the calendar's own
// time zone, the same calendar that decided the status.
QString FindWarrantyIntent::line(const WarrantyItem& item, const QDateTime& now, const Calendar& calendar)
{
    return item.title() + QStringLiteral(", ") + localizedName(item.status(now, calendar)) + QStringLiteral(", ")
        + Formatting::mediumDate(item.effectiveExpirationDate(calendar), calendar.timeZone());
}

IntentDialog FindWarrantyIntent::perform(ModelContainer* sharedContainer) const
{
    const FetchedItems fetched = fetchAllItems(sharedContainer);
    const QList<WarrantyItem*> found = matches(fetched.items, searchTerm);
    // An empty search term also ends here, since matches finds nothing for it.
    if (found.isEmpty())
        return { IntentText::format("Aucun appareil ne correspond à %@.", { searchTerm }), std::nullopt };
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    QStringList lines;
    for (const WarrantyItem* item : found)
        lines.append(line(*item, now, calendar));
    return { IntentText::format("Résultats : %@", { lines.join(lineSeparator) }), std::nullopt };
}

QString ExpiringWarrantiesIntent::title()
{
    return IntentText::text("Garanties à surveiller");
}

// Takes items whose status is not valid, fewest remaining days first. Sorting comes before the cut
// at answerLimit, or the first five fetched would be answered instead of the five most pressing.
QList<WarrantyItem*> ExpiringWarrantiesIntent::items(
    const QList<WarrantyItem*>& all, const QDateTime& now, const Calendar& calendar)
{
    struct Candidate {
        WarrantyItem* item;
        // Worked out once per item, so the sort compares stored numbers and does not repeat the
        // calendar arithmetic at each comparison.
        qint64 daysRemaining;
    };
    std::vector<Candidate> candidates;
    for (WarrantyItem* item : all)
        if (item->status(now, calendar) != WarrantyStatus::valid)
            candidates.push_back({ item, item->daysRemaining(now, calendar) });
    // Stable, so items with the same number of days stay in the order received: 12, 3, 40, 3
    // becomes 3, 3, 12, 40 with the earlier 3 still first.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.daysRemaining < b.daysRemaining; });
    QList<WarrantyItem*> result;
    for (const Candidate& c : candidates) {
        if (result.size() == answerLimit)
            break;
        result.append(c.item);
    }
    return result;
}

IntentDialog ExpiringWarrantiesIntent::perform(ModelContainer* sharedContainer) const
{
    const FetchedItems fetched = fetchAllItems(sharedContainer);
    const QDateTime now = VestaloomClock::now();
    const Calendar calendar = Calendar::current();
    // The same time and calendar go on to the status text below, so an item picked as not valid
    // cannot be described as valid.
    const QList<WarrantyItem*> found = items(fetched.items, now, calendar);
    if (found.isEmpty())
        return { IntentText::text("Aucune garantie ne demande votre attention actuellement."), std::nullopt };
    QStringList lines;
    for (const WarrantyItem* item : found)
        lines.append(item->title() + QStringLiteral(" : ") + localizedName(item->status(now, calendar)));
    return { IntentText::format("Garanties à surveiller : %@", { lines.join(lineSeparator) }), std::nullopt };
}

QString UpcomingReplacementsIntent::title()
{
    return IntentText::text("Appareils à remplacer");
}

// Uses the store's container with a context of its own, which stays alive until the answer is
// built.
IntentDialog UpcomingReplacementsIntent::perform(ReferenceIntentStore& store) const
{
    const std::unique_ptr<ModelContext> context = store.container()->newContext();
    const QList<WarrantyItem*> items = context->fetch<WarrantyItem>();
    const Calendar calendar = Calendar::current();
    // The choice of devices and their dates is left to LifecycleAdvice; the lines below follow the
    // order it returns, without sorting or shortening.
    const QList<ReplacementForecast> forecasts
        = LifecycleAdvice::upcomingReplacements(items, 12, VestaloomClock::now(), calendar);
    if (forecasts.isEmpty())
        return { IntentText::text("Aucun appareil n’arrive au bout de sa durée de vie cette année."), std::nullopt };
    QStringList lines;
    for (const ReplacementForecast& forecast : forecasts)
        lines.append(
            forecast.title + QStringLiteral(", ") + Formatting::mediumDate(forecast.date, calendar.timeZone()));
    return { IntentText::format("À remplacer : %@", { lines.join(lineSeparator) }), std::nullopt };
}
