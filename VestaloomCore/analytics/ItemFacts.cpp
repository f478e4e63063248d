// What lists, counts, orders and dashboards read of one item, kept between store changes.
#include "analytics/ItemFacts.h"

#include "analytics/WarrantyEvaluator.h"
#include "base/SharedWork.h"
#include "base/StandardTextOrder.h"
#include "base/VestaloomClock.h"
#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "persistence/ChangeNotice.h"
#include "persistence/FreshMemory.h"
#include "persistence/LinkedRecords.h"
#include "persistence/ModelContext.h"
#include "text/TextKit.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <iterator>
#include <numeric>

namespace
{

// Expiry days this close to today have their day counts in a table; the rest in a map.
constexpr qint64 kNearDays = 4096;
constexpr qint64 kUnknown = std::numeric_limits<qint64>::min();

double factsInstantKey(const QDateTime& instant)
{
    return instant.isValid() ? double(instant.toMSecsSinceEpoch()) : -std::numeric_limits<double>::infinity();
}

qint64 instantOrNone(const QDateTime& instant)
{
    return instant.isValid() ? instant.toMSecsSinceEpoch() : ItemFacts::kNoInstant;
}

// A text the facts keep is the record's own string, shared: one the facts already share is left
// as it is, without a look at its characters. True when it was left so.
bool keepText(QString& kept, const QVariant& stored)
{
    if (stored.metaType().id() != QMetaType::QString) {
        kept = stored.toString();
        return false;
    }
    const QString& text = *static_cast<const QString*>(stored.constData());
    if (kept.isSharedWith(text))
        return true;
    kept = text;
    return false;
}

bool isNonEmptyText(const QVariant& stored)
{
    if (!stored.isValid())
        return false;
    if (stored.metaType().id() == QMetaType::QString)
        return !static_cast<const QString*>(stored.constData())->isEmpty();
    return !stored.toString().isEmpty();
}

// QDate::year without its call into the calendar, for the days of years 1 to about 2.9 million
// (the same arithmetic, in plain division where every term is positive); the rest go to QDate.
int yearOf(const QDate& date)
{
    constexpr qint64 kFirstDay = 1721426; // 1 January of year 1
    constexpr qint64 kLastDay = qint64(1) << 30;
    const qint64 day = date.toJulianDay(); // an invalid date's day is before the first
    if (day < kFirstDay || day >= kLastDay)
        return date.year();
    const qint64 a = day + 32044;
    const qint64 b = (4 * a + 3) / 146097;
    const qint64 c = a - 146097 * b / 4;
    const qint64 d = (4 * c + 3) / 1461;
    const qint64 e = c - 1461 * d / 4;
    const qint64 m = (5 * e + 2) / 153;
    return int(100 * b + d - 4800 + m / 10);
}

// An item's memory is asked for in steps some items ahead of reading it, each step from what the
// one before brought in: the object, its values, the lists of its related records, their objects,
// then their values. The reads of each item then find their memory waiting instead of waiting for
// it one after the other.
constexpr qsizetype kObjectAhead = 10;
constexpr qsizetype kValuesAhead = 8;
constexpr qsizetype kListsAhead = 6;
constexpr qsizetype kRelatedAhead = 4;
constexpr qsizetype kRelatedValuesAhead = 2;
constexpr int kRelatedRead[] = { WarrantyItem::Extensions, WarrantyItem::Warranties, WarrantyItem::SharedExtensions };

// Items filled by one worker of a rebuild: large enough that a part costs far more than handing
// it over, small enough that the parts spread over the cores of a large park.
constexpr size_t kItemsPerPart = 8192;

// `end`: where the reads stop, so that no hint reaches past them.
void askAhead(const ModelContext::ObjectsView<WarrantyItem>& items, qsizetype i, qsizetype end)
{
    const qsizetype n = end;
    if (i + kObjectAhead < n)
        __builtin_prefetch(items[i + kObjectAhead]);
    if (i + kValuesAhead < n)
        items[i + kValuesAhead]->prefetchValues();
    if (i + kListsAhead < n)
        for (const int relationship : kRelatedRead)
            items[i + kListsAhead]->prefetchRelatedList(relationship);
    if (i + kRelatedAhead < n)
        for (const int relationship : kRelatedRead)
            items[i + kRelatedAhead]->prefetchRelatedObjects(relationship);
    if (i + kRelatedValuesAhead < n)
        for (const int relationship : kRelatedRead)
            items[i + kRelatedValuesAhead]->prefetchRelatedValues(relationship);
}

} // namespace

ItemStatusRule::ItemStatusRule(const QDateTime& now, const Calendar& calendar)
    : m_now(now)
    , m_calendar(calendar)
    , m_today(calendar.startOfDay(now))
{
    QDateTime horizon = calendar.addingDays(WarrantyEvaluator::statusHorizonDays, m_today).value_or(m_today);
    if (!horizon.isValid())
        horizon = m_today;
    m_plain = m_today.isValid() && horizon.isValid();
    if (!m_plain)
        return;
    m_todayInstant = m_today.toMSecsSinceEpoch();
    m_horizonInstant = horizon.toMSecsSinceEpoch();
    m_todayDay = calendar.date(m_today).toJulianDay();
    // Whatever the date type makes of an invalid instant, it makes it here once.
    const QDateTime none;
    m_missingRenewalDue = none >= m_today && none <= horizon;
    m_missingExpiryPast = none < m_today;
}

qint64 ItemStatusRule::countDays(const ItemFacts& f)
{
    const QDateTime start = m_calendar.startOfDay(f.expiry);
    return start.isValid() ? m_calendar.daysBetween(m_today, start) : 0;
}

qint64 ItemStatusRule::daysRemaining(const ItemFacts& f)
{
    if (f.expiryDay == ItemFacts::kNoDay || !m_plain)
        return 0;
    // The count depends only on the expiry's calendar day, and many items share one.
    const qint64 offset = f.expiryDay - m_todayDay + kNearDays;
    if (offset >= 0 && offset < 2 * kNearDays) {
        if (m_nearDays.empty())
            m_nearDays.assign(size_t(2 * kNearDays), kUnknown);
        qint64& days = m_nearDays[size_t(offset)];
        if (days == kUnknown)
            days = countDays(f);
        return days;
    }
    if (const auto found = m_farDays.find(f.expiryDay); found != m_farDays.end())
        return found->second;
    return m_farDays.emplace(f.expiryDay, countDays(f)).first->second;
}

WarrantyStatus ItemStatusRule::status(const ItemFacts& f)
{
    if (!m_plain) {
        // No start of today (an instant the calendar cannot place): the records' own rule.
        WarrantyEvaluator evaluator(m_now, m_calendar);
        return evaluator.status(*f.item, f.expiry);
    }
    for (const qint64 day : f.renewalDays)
        if (day == ItemFacts::kNoInstant ? m_missingRenewalDue : day >= m_todayInstant && day <= m_horizonInstant)
            return WarrantyStatus::renewalRequired;
    if (f.expiryInstant == ItemFacts::kNoInstant ? m_missingExpiryPast : f.expiryInstant < m_todayInstant)
        return WarrantyStatus::expired;
    if (daysRemaining(f) < WarrantyEvaluator::statusHorizonDays)
        return WarrantyStatus::expiringSoon;
    return WarrantyStatus::valid;
}

ItemFactsIndex::ItemFactsIndex(ModelContext* context, const Calendar& calendar)
    : m_context(context)
    , m_calendar(calendar)
    , m_now(VestaloomClock::now())
{
}

void ItemFactsIndex::setNow(const QDateTime& now)
{
    if (now == m_now)
        return;
    m_now = now;
    ItemStatusRule rule(m_now, m_calendar);
    for (ItemFacts& f : m_facts)
        f.status = rule.status(f);
}

void ItemFactsIndex::fill(WarrantyEvaluator& evaluator, ItemStatusRule& rule, ItemFacts& f, WarrantyItem* item)
{
    fillWith(evaluator, f, item);
    f.status = rule.status(f);
    f.revision = ++m_revision;
}

void ItemFactsIndex::fillWith(WarrantyEvaluator& evaluator, ItemFacts& f, WarrantyItem* item)
{
    CalendarMemo& memo = evaluator.memo();
    f.item = item;
    f.id = item->id();
    // A title still shared with its record is the title ranked before: the rank stays.
    const bool sameTitle = keepText(f.title, item->valueInPlace(WarrantyItem::Title));
    fillNames(f, *item);
    // Each record is read once: the purchase date and the category serve several facts.
    const auto* category = static_cast<const EquipmentCategory*>(f.categoryRecord);
    f.categoryId = category ? category->id() : QUuid();
    f.active = item->isActive();
    const QDateTime purchase = item->purchaseDate();
    f.expiry = WarrantyEvaluator::effectiveExpirationDate(*item, purchase, memo);
    f.expiryInstant = instantOrNone(f.expiry);
    const QDate expiryDay = memo.date(f.expiry);
    f.expiryDay = expiryDay.isValid() ? expiryDay.toJulianDay() : ItemFacts::kNoDay;
    f.renewalDays.clear();
    // Summed in the order of the item's own total, so that it comes out the same to the last bit.
    double extensionsCost = 0;
    for (const PersistentModel* model : item->toMany(WarrantyItem::Extensions)) {
        const auto* extension = static_cast<const WarrantyExtension*>(model);
        extensionsCost += extension->cost().value_or(0.0);
        if (!extension->isRenewable())
            continue;
        const std::optional<QDateTime> next = extension->nextRenewalDate();
        if (next && next->isValid())
            f.renewalDays.push_back(instantOrNone(memo.startOfDay(*next)));
    }
    f.expiryKey
        = f.expiryInstant == ItemFacts::kNoInstant ? -std::numeric_limits<double>::infinity() : double(f.expiryInstant);
    f.purchaseKey = factsInstantKey(purchase);
    f.purchaseYear = yearOf(memo.date(purchase));
    f.purchasePrice = item->purchasePrice().value_or(0.0);
    f.totalCost = extensionsCost + f.purchasePrice;
    const std::optional<double> replacementValue = item->replacementValue();
    f.insuredValue = replacementValue ? *replacementValue : f.purchasePrice;
    f.replacement = evaluator.expectedReplacementDate(category, purchase);
    f.replacementInstant = f.replacement ? instantOrNone(*f.replacement) : ItemFacts::kNoInstant;
    f.replacementYear = f.replacement ? yearOf(memo.date(*f.replacement)) : 0;
    f.hasWarranties = !item->toMany(WarrantyItem::Warranties).isEmpty();
    // Presence only: empty bytes are a receipt, and the document itself is never loaded.
    f.hasReceipt = item->hasValue(WarrantyItem::ReceiptData);
    // Not trimmed: a serial number of spaces is present.
    f.hasSerialNumber = isNonEmptyText(item->valueInPlace(WarrantyItem::SerialNumber));
    if (!sameTitle)
        f.titleRank = -1;
}

void ItemFactsIndex::fillNames(ItemFacts& f, const WarrantyItem& item)
{
    const auto* category = item.categoryEntity();
    f.categoryRecord = category;
    keepText(f.categoryName,
        category ? category->valueInPlace(EquipmentCategory::Name) : item.valueInPlace(WarrantyItem::CategoryRawValue));
    const auto* brand = item.brandEntity();
    f.brandRecord = brand;
    keepText(f.brandName, brand ? brand->valueInPlace(Brand::Name) : item.valueInPlace(WarrantyItem::Brand));
    f.vendorRecord = item.vendorEntity();
    f.manufacturerRecord = item.manufacturer();
    f.hasManufacturer = f.manufacturerRecord != nullptr;
    f.foldedSearchText.clear();
    f.searchTextReady = false;
}

void ItemFactsIndex::rebuild()
{
    const ModelContext::ObjectsView<WarrantyItem> items = m_context->fetchAll<WarrantyItem>();
    // The facts are filled where they stand: a rebuild after a change of a reference record
    // meets the same items in the same order, and keeps their strings' buffers and the index.
    const size_t count = size_t(items.size());
    bool sameItems = m_facts.size() == count;
    // The launch's first rebuild makes every entry in fresh memory on this thread, before the
    // parts are filled: faulted a large page at a time rather than 4 KiB at a time. Measured side
    // by side at 100,000 items on two cores (ModelBench FactsFirstRebuildFreshProcess, five
    // rebuilds each): 84–91 ms and 1,200–1,700 page faults with large pages, 150 ms and 8,900 without.
    const bool grows = m_facts.capacity() < count;
    m_facts.reserve(count);
    if (grows)
        prepareFreshMemory(m_facts.data() + m_facts.size(), (count - m_facts.size()) * sizeof(ItemFacts));
    m_facts.resize(count);
    // Each item's facts read only its own records, so a large park is filled in parts on the
    // pool (this thread taking its share), each part with its own evaluator and calendar tables.
    std::vector<std::pair<size_t, size_t>> parts;
    for (size_t first = 0; first < count; first += kItemsPerPart)
        parts.emplace_back(first, std::min(count, first + kItemsPerPart));
    std::vector<char> kept(parts.size(), 1); // per part: every item the one held there before
    const quint64 revisions = m_revision; // each reading's revision follows the items' order
    const auto work = [&](const std::pair<size_t, size_t>& part) {
        WarrantyEvaluator evaluator(m_now, m_calendar);
        ItemStatusRule rule(m_now, m_calendar);
        bool same = true;
        for (size_t i = part.first; i < part.second; ++i) {
            askAhead(items, qsizetype(i), qsizetype(part.second));
            ItemFacts& f = m_facts[i];
            const QUuid previous = f.id;
            fillWith(evaluator, f, items[qsizetype(i)]);
            f.status = rule.status(f);
            f.revision = revisions + i + 1;
            same = same && f.id == previous;
        }
        kept[size_t(&part - parts.data())] = same ? 1 : 0;
    };
    shareOut(parts.size(), [&](size_t p) { work(parts[p]); });
    m_revision += count;
    sameItems = sameItems && std::all_of(kept.begin(), kept.end(), [](char k) { return k != 0; });
    if (!sameItems || m_byId.size() != qsizetype(m_facts.size())) {
        reindex();
        ++m_layout;
    }
}

void ItemFactsIndex::refresh(const QSet<QUuid>& ids)
{
    if (ids.isEmpty())
        return;
    // Known items are read through the objects the index holds (the context keeps them alive);
    // only an id the index has not seen needs a fetch.
    bool unknown = false;
    for (const QUuid& id : ids)
        unknown |= !m_byId.contains(id);
    QHash<QUuid, WarrantyItem*> fetched;
    if (unknown)
        for (WarrantyItem* item :
            m_context->fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return ids.contains(i.id()); }, {}, {} }))
            fetched.insert(item->id(), item);
    // One evaluator and one rule for the pass: each works out today and the status horizon.
    WarrantyEvaluator evaluator(m_now, m_calendar);
    ItemStatusRule rule(m_now, m_calendar);
    bool removed = false;
    for (const QUuid& id : ids) {
        const auto known = m_byId.constFind(id);
        if (known != m_byId.cend()) {
            ItemFacts& f = m_facts[*known];
            if (f.item && !f.item->isDeleted() && f.item->id() == id)
                fill(evaluator, rule, f, f.item);
            else {
                f.item = nullptr;
                removed = true;
            }
        } else if (WarrantyItem* item = fetched.value(id)) {
            ItemFacts f;
            fill(evaluator, rule, f, item);
            m_byId.insert(id, m_facts.size());
            m_facts.push_back(std::move(f));
            ++m_layout;
        }
    }
    if (removed) {
        std::erase_if(m_facts, [](const ItemFacts& f) { return f.item == nullptr; });
        reindex();
        ++m_layout;
    }
}

void ItemFactsIndex::refreshNames(const QSet<QUuid>& ids)
{
    for (const QUuid& id : ids) {
        const auto known = m_byId.constFind(id);
        if (known == m_byId.cend())
            continue;
        ItemFacts& f = m_facts[*known];
        if (f.item && !f.item->isDeleted()) {
            fillNames(f, *f.item);
            f.revision = ++m_revision;
        }
    }
}

ItemFactsIndex::Change ItemFactsIndex::apply(const ChangeNotice& notice)
{
    static const QString itemEntity = QStringLiteral("WarrantyItem");
    // Records whose saved search rows and sidebar counts are read but no item fact depends on.
    static const QSet<QString> independent { QStringLiteral("SavedItemFilter"), QStringLiteral("RepairCase"),
        QStringLiteral("RepairCaseEvent"), QStringLiteral("Buyer") };
    const auto linksItems = [](const PropertyDescriptor& p) {
        return p.isRelationship() && p.targetEntity && &p.targetEntity() == &WarrantyItem::descriptor();
    };
    Change change;
    // The records the items read through their own links: a category gives values the facts
    // derive (its lifespan), the others only names and search texts.
    std::vector<const PersistentModel*> categories;
    std::vector<const PersistentModel*> named;
    std::vector<const PersistentModel*> tags;
    for (const ChangeNotice::Entry& e : notice.entries) {
        const QString& entity = e.entity->name;
        if (entity == itemEntity) {
            change.touched.insert(e.id);
            continue;
        }
        change.others.insert(entity);
        if (independent.contains(entity))
            continue;
        const auto& properties = e.entity->properties;
        if (std::any_of(properties.cbegin(), properties.cend(), linksItems)) {
            // A warranty, an extension or a contract: the items it is linked with now. One that
            // left an item is in the notice through that item's own list.
            if (!e.object) {
                change.all = true;
                continue;
            }
            forEachLinked(*e.object, WarrantyItem::descriptor(), [&change](const PersistentModel* item) {
                change.touched.insert(static_cast<const WarrantyItem*>(item)->id());
            });
            continue;
        }
        // No item reads a record inserted by this change but through a link the change also made.
        if (e.kind == ChangeNotice::Kind::Inserted)
            continue;
        if (!e.object)
            change.all = true;
        else if (entity == EquipmentCategory::descriptor().name)
            categories.push_back(e.object);
        else if (entity == ItemTag::descriptor().name)
            tags.push_back(e.object);
        else if (entity == Brand::descriptor().name || entity == Vendor::descriptor().name
            || entity == Manufacturer::descriptor().name)
            named.push_back(e.object);
        else
            change.all = true;
    }
    if (change.all) {
        rebuild();
        return change;
    }
    QSet<QUuid> renamed;
    if (!categories.empty() || !named.empty() || !tags.empty()) {
        std::sort(categories.begin(), categories.end());
        std::sort(named.begin(), named.end());
        std::sort(tags.begin(), tags.end());
        const auto among = [](const std::vector<const PersistentModel*>& records, const PersistentModel* record) {
            return record && std::binary_search(records.cbegin(), records.cend(), record);
        };
        for (const ItemFacts& f : m_facts) {
            if (change.touched.contains(f.id))
                continue;
            if (among(categories, f.categoryRecord))
                change.touched.insert(f.id);
            else if (among(named, f.brandRecord) || among(named, f.vendorRecord) || among(named, f.manufacturerRecord))
                renamed.insert(f.id);
            else if (!tags.empty() && f.item)
                for (const PersistentModel* tag : f.item->toMany(WarrantyItem::Tags))
                    if (among(tags, tag)) {
                        renamed.insert(f.id);
                        break;
                    }
        }
    }
    change.previous.reserve(size_t(change.touched.size() + renamed.size()));
    for (const QSet<QUuid>* ids : { &change.touched, &renamed })
        for (const QUuid& id : *ids)
            if (const ItemFacts* f = find(id))
                change.previous.push_back(*f);
    refresh(change.touched);
    refreshNames(renamed);
    change.touched.unite(renamed);
    return change;
}

void ItemFactsIndex::reindex()
{
    m_byId.clear();
    m_byId.reserve(qsizetype(m_facts.size()));
    for (size_t i = 0; i < m_facts.size(); ++i)
        m_byId.insert(m_facts[i].id, i);
}

const ItemFacts* ItemFactsIndex::find(const QUuid& id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_facts[*it];
}

QList<WarrantyItem*> ItemFactsIndex::items() const
{
    QList<WarrantyItem*> list;
    list.reserve(qsizetype(m_facts.size()));
    for (const ItemFacts& f : m_facts)
        list.append(f.item);
    return list;
}

QString ItemFactsIndex::searchText(const WarrantyItem& item)
{
    QStringList parts { item.title(), item.brandName(), item.vendorName() };
    if (const auto serial = item.serialNumber())
        parts.append(*serial);
    if (const auto* manufacturer = item.manufacturer())
        parts.append(manufacturer->name());
    if (const auto ocr = item.receiptOCRText())
        parts.append(*ocr);
    QStringList tagNames;
    for (const auto* tag : item.tags())
        tagNames.append(tag->name());
    parts.append(tagNames.join(u' '));
    return parts.join(u' ');
}

void ItemFactsIndex::foldSearchTextsAhead()
{
    auto job = std::make_shared<FoldsAhead>();
    job->ids.reserve(m_facts.size());
    job->revisions.reserve(m_facts.size());
    job->texts.reserve(m_facts.size());
    for (const ItemFacts& f : m_facts) {
        if (f.searchTextReady)
            continue;
        job->ids.push_back(f.id);
        job->revisions.push_back(f.revision);
        job->texts.push_back(searchText(*f.item));
    }
    m_foldsAhead = QtConcurrent::run([job] {
        for (QString& text : job->texts)
            text = TextKit::foldCase(text, job->locale);
        return job;
    });
    m_foldingAhead = true;
}

void ItemFactsIndex::takeFoldsAhead() const
{
    const std::shared_ptr<FoldsAhead> job = m_foldsAhead.result();
    m_foldsAhead = {};
    m_foldingAhead = false;
    if (job->locale != QLocale())
        return;
    // Items read again since are folded when asked.
    for (size_t i = 0; i < job->ids.size(); ++i) {
        const ItemFacts* f = find(job->ids[i]);
        if (f && f->revision == job->revisions[i] && !f->searchTextReady) {
            f->foldedSearchText = std::move(job->texts[i]);
            f->searchTextReady = true;
        }
    }
}

const QString& ItemFactsIndex::foldedSearchText(const ItemFacts& f) const
{
    if (!f.searchTextReady && m_foldingAhead)
        takeFoldsAhead();
    if (!f.searchTextReady) {
        f.foldedSearchText = TextKit::foldCase(searchText(*f.item));
        f.searchTextReady = true;
    }
    return f.foldedSearchText;
}

namespace
{
// Each title's rank among all of them in the order; titles the order holds equal share one.
std::vector<int> ranksOf(const std::vector<QString>& titles, const StandardTextOrder& order)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(titles.size());
    for (const QString& title : titles)
        keys.push_back(order.key(title));
    const auto compare = [&](size_t a, size_t b) { return order.compare(titles[a], keys[a], titles[b], keys[b]); };
    std::vector<size_t> places(titles.size());
    std::iota(places.begin(), places.end(), size_t(0));
    std::sort(places.begin(), places.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
    std::vector<int> ranks(titles.size());
    int rank = -1;
    for (size_t i = 0; i < places.size(); ++i) {
        if (i == 0 || compare(places[i - 1], places[i]) != 0)
            ++rank;
        ranks[places[i]] = rank;
    }
    return ranks;
}
} // namespace

void ItemFactsIndex::rankTitlesAhead()
{
    if (!m_rankLocale.isEmpty() || m_titleRanksAhead.isValid())
        return;
    auto job = std::make_shared<TitleRanksAhead>();
    job->layout = m_layout;
    job->titles.reserve(m_facts.size());
    for (const ItemFacts& f : m_facts)
        job->titles.push_back(f.title);
    m_titleRanksAhead = QtConcurrent::run([job] {
        const StandardTextOrder order;
        job->locale = order.localeName();
        job->ranks = ranksOf(job->titles, order);
        return job;
    });
}

void ItemFactsIndex::takeTitleRanksAhead() const
{
    if (!m_titleRanksAhead.isValid() || !m_titleRanksAhead.isFinished())
        return;
    const std::shared_ptr<TitleRanksAhead> job = m_titleRanksAhead.result();
    m_titleRanksAhead = {};
    // Ranks are compared only with ranks of the same numbering: none are given once another
    // numbering was made, nor to facts that moved or were renamed since the titles were copied.
    if (!m_rankLocale.isEmpty() || job->layout != m_layout || job->locale != StandardTextOrder().localeName())
        return;
    for (size_t i = 0; i < m_facts.size(); ++i)
        if (m_facts[i].title == job->titles[i])
            m_facts[i].titleRank = job->ranks[i];
}

void ItemFactsIndex::prepareTitleRanks(const StandardTextOrder& order) const
{
    m_titleRanksAhead = {}; // its numbering would not be this one
    if (const QString locale = order.localeName(); locale != m_rankLocale) {
        m_rankedTitles.clear();
        m_titleRanks.clear();
        m_rankLocale = locale;
        for (const ItemFacts& f : m_facts)
            f.titleRank = -1;
    }
    bool renumber = false;
    QSet<QString> missing;
    for (const ItemFacts& f : m_facts)
        if (f.titleRank < 0 && !m_titleRanks.contains(f.title))
            missing.insert(f.title);
    if (!missing.isEmpty()) {
        const auto less = [&](const RankedTitle& a, const RankedTitle& b) {
            return order.compare(a.title, a.key, b.title, b.key) < 0;
        };
        std::vector<RankedTitle> added;
        added.reserve(size_t(missing.size()));
        for (const QString& title : missing)
            added.push_back({ title, order.key(title) });
        std::sort(added.begin(), added.end(), less);
        std::vector<RankedTitle> merged;
        merged.reserve(m_rankedTitles.size() + added.size());
        std::merge(std::make_move_iterator(m_rankedTitles.begin()), std::make_move_iterator(m_rankedTitles.end()),
            std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()), std::back_inserter(merged),
            less);
        m_rankedTitles = std::move(merged);
        renumber = true;
    }
    // Titles no longer held are dropped once they could outnumber the held ones: however often
    // items are renamed, the kept titles stay within a bound, at a cost spread over the renames.
    if (m_rankedTitles.size() > 2 * m_facts.size() + 64) {
        QSet<QString> held;
        held.reserve(qsizetype(m_facts.size()));
        for (const ItemFacts& f : m_facts)
            held.insert(f.title);
        std::erase_if(m_rankedTitles, [&](const RankedTitle& t) { return !held.contains(t.title); });
        renumber = true;
    }
    if (renumber) {
        m_titleRanks.clear();
        m_titleRanks.reserve(qsizetype(m_rankedTitles.size()));
        int rank = -1;
        for (size_t i = 0; i < m_rankedTitles.size(); ++i) {
            const RankedTitle& t = m_rankedTitles[i];
            if (i == 0 || order.compare(m_rankedTitles[i - 1].title, m_rankedTitles[i - 1].key, t.title, t.key) != 0)
                ++rank;
            m_titleRanks.insert(t.title, rank);
        }
        for (const ItemFacts& f : m_facts)
            f.titleRank = -1;
    }
    for (const ItemFacts& f : m_facts)
        if (f.titleRank < 0)
            f.titleRank = m_titleRanks.value(f.title);
}
