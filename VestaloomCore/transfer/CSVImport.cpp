// The CSV import: rows to items, reference records matched by folded name or created.
#include "transfer/CSVImportService.h"

#include "base/CoreStrings.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DateRange.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/LifecycleStatus.h"
#include "model/Manufacturer.h"
#include "model/Repairability.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "transfer/CSVRowLoop.h"
#include "transfer/CSVRowRules.h"
#include "transfer/ImportUnit.h"
#include "transfer/InternetDate.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QUuid>

namespace CSVImportService
{

// --- Skip reasons and report ---------------------------------------------------------------

const QList<SkipReason>& allSkipReasons()
{
    // The order here is the order in which localizedSummary() lists the reasons. A reason left out
    // of this list would still be counted by skippedCount(), but the summary would not name it and
    // skipReasonFromRawValue() would not find it.
    static const QList<SkipReason> all { SkipReason::emptyTitle, SkipReason::duplicateSerial,
        SkipReason::dateOutOfRange };
    return all;
}

QString rawValue(SkipReason reason)
{
    // These texts are identifiers, not translated, and skipReasonFromRawValue() compares against
    // them exactly. The last case leaves the switch for the final return, so every path returns a
    // text.
    switch (reason) {
    case SkipReason::emptyTitle:
        return QStringLiteral("emptyTitle");
    case SkipReason::duplicateSerial:
        return QStringLiteral("duplicateSerial");
    case SkipReason::dateOutOfRange:
        break;
    }
    return QStringLiteral("dateOutOfRange");
}

// Tries each listed reason through rawValue(), so the two directions cannot drift apart. The
// comparison is case-sensitive, and an unknown text gives nothing.
std::optional<SkipReason> skipReasonFromRawValue(const QString& text)
{
    for (SkipReason reason : allSkipReasons())
        if (rawValue(reason) == text)
            return reason;
    return std::nullopt;
}

QString localizedDescription(SkipReason reason)
{
    switch (reason) {
    case SkipReason::emptyTitle:
        return L("sans nom");
    case SkipReason::duplicateSerial:
        return L("numéro de série déjà connu");
    case SkipReason::dateOutOfRange:
        break;
    }
    return L("date au-delà de l’an 9999");
}

qint64 Report::skippedCount() const
{
    qint64 total = 0;
    for (qint64 count : skipped)
        total += count;
    return total;
}

QString Report::localizedSummary() const
{
    // The total covers every skipped row, including those whose titles are listed at the end. Both
    // numbers are passed as text, in the order of %1 and %2.
    QString summary = LP(QT_TRANSLATE_NOOP("VestaloomCore", "%1 équipement(s) importé(s), %2 ligne(s) ignorée(s)."),
        { QString::number(created), QString::number(skippedCount()) });
    QStringList parts;
    for (SkipReason reason : allSkipReasons()) {
        // Reads with a default because the map holds only reasons that occurred; value() adds no
        // entry, as a const method requires.
        const qint64 count = skipped.value(reason, 0);
        if (count > 0)
            parts.append(localizedDescription(reason) + QStringLiteral(" : ") + QString::number(count));
    }
    if (!parts.isEmpty())
        summary += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!outOfRangeTitles.isEmpty()) {
        QStringList quoted;
        for (const QString& title : outOfRangeTitles)
            quoted.append(QStringLiteral("« ") + title + QStringLiteral(" »"));
        summary += QLatin1Char(' ')
            + LP(QT_TRANSLATE_NOOP("VestaloomCore", "Dates au-delà de l’an 9999, non importées : %1."),
                { quoted.join(QStringLiteral(", ")) });
    }
    return summary;
}

// --- Dates ------------------------------------------------------------------------------------

namespace
{

// Digits at `at`: between minDigits and maxDigits of them, ending at a separator or the end.
bool number(const QString& text, qsizetype& at, int minDigits, int maxDigits, int& out)
{
    // Stops after maxDigits and then refuses if another digit follows, so "20245" read with a
    // maximum of four fails instead of giving 2024. `at` moves forward even on failure, so a
    // caller must give up on the text. The largest maximum passed is six digits, which fits an
    // int.
    out = 0;
    int count = 0;
    while (at < text.size() && count < maxDigits && text[at] >= u'0' && text[at] <= u'9') {
        out = out * 10 + (text[at].unicode() - u'0');
        ++at;
        ++count;
    }
    return count >= minDigits && (at == text.size() || !(text[at] >= u'0' && text[at] <= u'9'));
}

// A day written in the order of `pattern` ("ymd" or "dmy"), parts separated by `separator`,
// with a four-digit year and one- or two-digit day and month.
std::optional<QDateTime> localDay(
    const QString& text, const char* pattern, QChar separator, const Calendar& calendar, int maxYearDigits = 4)
{
    // Fills the parts in the order they are written: "5/3/2024" with "dmy" gives 5, 3, 2024. The
    // separator is required before the second and third parts only.
    int parts[3];
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (at >= text.size() || text[at] != separator)
                return std::nullopt;
            ++at;
        }
        const bool year = pattern[i] == 'y';
        // A year needs at least four digits, so "05/03/24" is refused rather than taken as the
        // year 24.
        if (!number(text, at, year ? 4 : 1, year ? maxYearDigits : 2, parts[i]))
            return std::nullopt;
    }
    // Text left after the third part, such as a time of day, makes the whole cell unreadable in
    // this form.
    if (at != text.size())
        return std::nullopt;
    // The month is the middle part in both patterns, so the first letter alone tells where the
    // year and the day are.
    const int year = pattern[0] == 'y' ? parts[0] : parts[2];
    const int month = parts[1];
    const int day = pattern[0] == 'y' ? parts[2] : parts[0];
    // Refuses days that do not exist, such as 30/02/2024, before the calendar is asked for a date.
    if (!QDate::isValid(year, month, day))
        return std::nullopt;
    return calendar.makeDate(year, month, day);
}

} // namespace

std::optional<QDateTime> parseDate(const QString& text, const Calendar& calendar)
{
    if (text.isEmpty())
        return std::nullopt;
    // The view points into this array, which must therefore live as long as the view is read.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view view(utf8.constData(), size_t(utf8.size()));
    std::optional<QDateTime> date = InternetDate::parse(view);
    if (!date)
        date = InternetDate::parseFullDate(view);
    // Reached only by texts that parseFullDate() refused. A full date it accepts stands at
    // midnight UTC, while the forms from here on use the calendar's time zone, so changing the
    // order would shift the instant.
    if (!date)
        date = localDay(text, "ymd", QLatin1Char('-'), calendar);
    if (!date)
        date = localDay(text, "dmy", QLatin1Char('/'), calendar);
    if (!date)
        date = localDay(text, "dmy", QLatin1Char('.'), calendar);
    // A day the archive could not write ("01/01/0001" at local midnight falls in year 0 in UTC)
    // would make every later export and backup fail: it reads as no date.
    if (date && !InternetDate::isWritable(*date))
        return std::nullopt;
    return date;
}

namespace
{

// A day written in one of the local forms with a year of five or six digits.
bool isBeyondLastYear(const QString& text, const Calendar& calendar)
{
    // A local form as localDay() takes it. The three separators differ, so a text can match at
    // most one form and the first match decides.
    struct Form {
        const char* pattern;
        char separator;
    };
    static constexpr Form forms[] = { { "ymd", '-' }, { "dmy", '/' }, { "dmy", '.' } };
    // With six digits allowed, ordinary four-digit years match as well, hence the comparison:
    // "01/01/12024" gives true, "01/01/2024" gives false, and so does "01/01/02024", whose year is
    // 2024. parseDate() reads no local form with five digits, so without this check such a cell
    // would pass for one with no date.
    for (const Form& form : forms)
        if (const std::optional<QDateTime> day = localDay(text, form.pattern, QLatin1Char(form.separator), calendar, 6))
            return calendar.year(*day) > 9999;
    return false;
}

} // namespace

qint64 warrantyMonths(const QDateTime& purchaseDate, const QString& expiryCell, const Calendar& calendar)
{
    // An expiry in the month of purchase or before it counts zero or fewer months and falls
    // through to the default, as an empty or unreadable cell does. From 15/01/2024 to 15/01/2027
    // the result is 36.
    if (const std::optional<QDateTime> expiry = parseDate(expiryCell, calendar)) {
        const qint64 counted = calendar.monthsBetween(purchaseDate, *expiry);
        if (counted > 0)
            return counted;
    }
    return 24;
}

bool datesOutOfRange(const QString& purchaseCell, const QString& expiryCell, const Calendar& calendar)
{
    // The cell texts are tested first because parseDate() gives nothing for these years, so the
    // check below could not see them.
    if (isBeyondLastYear(purchaseCell, calendar) || isBeyondLastYear(expiryCell, calendar))
        return true;
    const std::optional<QDateTime> purchase = parseDate(purchaseCell, calendar);
    // Uses the same month count that importCSV() stores, so the end tested here is the one the
    // item would get. A purchase on 31/12/9998 with no expiry gets 24 months, ends in the year
    // 10000 and is refused.
    return purchase && !DateRange::warrantyEnd(*purchase, warrantyMonths(*purchase, expiryCell, calendar), calendar);
}

// --- Import -------------------------------------------------------------------------------------

namespace
{

// A kind's working list as an index by folded name: the first record of the list with a key
// keeps it, exactly as a walk from the start of the list would find it first. Cell texts
// already resolved are remembered as written, so a repeated cell is not folded again.
template <class Row> class ReferenceIndex
{
public:
    // A name that folds to nothing is not indexed, so it can never match a cell. A key already
    // present is left alone, which is what lets the first record win.
    void add(Row* row, const QString& comparedName)
    {
        const QString key = CSVRowRules::key(comparedName);
        if (!key.isEmpty() && !m_byKey.contains(key))
            m_byKey.insert(key, row);
    }
    // Takes a folded key, whereas resolved() takes the cell as written; mixing them up would miss
    // records. Both give null when nothing is known.
    Row* find(const QString& key) const { return m_byKey.value(key, nullptr); }
    Row* resolved(const QString& cell) const { return m_byCell.value(cell, nullptr); }
    void remember(const QString& cell, Row* row) { m_byCell.insert(cell, row); }
    void reserve(qsizetype size) { m_byKey.reserve(size); }

private:
    // The pointers are not owned: the records belong to the context, and an index is used only
    // while one import runs.
    QHash<QString, Row*> m_byKey;
    QHash<QString, Row*> m_byCell;
};

template <class Row, class Name> ReferenceIndex<Row> indexOf(ModelContext& context, Name name)
{
    // The order in which fetch() returns the rows decides which of two records with the same
    // folded name is matched.
    ReferenceIndex<Row> index;
    const QList<Row*> rows = context.fetch<Row>();
    index.reserve(rows.size());
    for (Row* row : rows)
        index.add(row, name(*row));
    return index;
}

// The record of the name in the kind's working list, or a new one made by `make`, inserted and
// appended at once so later rows find it. Nothing for an empty cell.
template <class Row, class Make, class Name>
Row* resolve(const QString& cell, ReferenceIndex<Row>& index, ModelContext& context, Make make, Name name)
{
    if (cell.isEmpty())
        return nullptr;
    if (Row* known = index.resolved(cell))
        return known;
    // A cell that folds to nothing is dropped here. It could never be indexed, so a record made
    // for it would be one no name could find again.
    const QString key = CSVRowRules::key(cell);
    if (key.isEmpty())
        return nullptr;
    Row* row = index.find(key);
    if (!row) {
        // The context takes ownership of the new record. It is then indexed by its own name, read
        // the same way as for the fetched records, while remember() ties the cell text to it even
        // if that name folds differently.
        row = context.insert(make(cell));
        index.add(row, name(*row));
    }
    index.remember(cell, row);
    return row;
}

// Matches a cell against the cases of a choice by the folded form of each case's looked-up
// name or raw value; the first case in declaration order wins.
template <class E> class ChoiceMatcher
{
public:
    // Folds both forms of every case once, so a match only compares ready keys. Accepting the
    // localized name reads back what the export writes, and the raw value works whatever the
    // language.
    ChoiceMatcher()
    {
        for (E value : allCases<E>())
            m_cases.append({ value, CSVRowRules::key(localizedName(value)), CSVRowRules::key(rawValue(value)) });
    }
    // A column holds few distinct texts: each is folded and matched once.
    std::optional<E> match(const QString& cell)
    {
        // Looks for the entry itself rather than using value(), because a text that matched no
        // case is stored as an empty result and must count as known.
        const auto known = m_byCell.constFind(cell);
        if (known != m_byCell.cend())
            return *known;
        const QString key = CSVRowRules::key(cell);
        std::optional<E> found;
        for (const Case& c : m_cases)
            if (c.localizedKey == key || c.rawKey == key) {
                found = c.value;
                break;
            }
        m_byCell.insert(cell, found);
        return found;
    }

private:
    struct Case {
        E value;
        QString localizedKey;
        QString rawKey;
    };
    QList<Case> m_cases;
    QHash<QString, std::optional<E>> m_byCell;
};

// Counts characters as a reader sees them. Below 0x80 each code unit is one character, except that
// CR LF forms a single one, so a CR also leaves the short path.
qsizetype csvGraphemeCount(const QString& text)
{
    bool simple = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80 || c == u'\r') {
            simple = false;
            break;
        }
    }
    if (simple)
        return text.size();
    // Each boundary after the start closes one character, and -1 marks the end: "e" followed by a
    // combining accent has size 2 but one boundary, so the count is 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

std::unique_ptr<Buyer> makeBuyer(const QString& text, const QDateTime& now)
{
    // Splits at the first space only: "A B C" gives first name "A" and last name "B C". A single
    // word becomes the last name, with an empty first name.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString firstName = space < 0 ? QString() : text.left(space);
    const QString lastName = space < 0 ? text : text.mid(space + 1);
    return std::make_unique<Buyer>(QUuid::createUuid(), firstName, lastName, std::nullopt, now);
}

// Turns a blank cell into an absent value, so the item's optional fields do not hold blank text.
// Any other text is returned unchanged.
std::optional<QString> nonEmpty(const QString& cell)
{
    return FoldedText::isBlank(cell) ? std::nullopt : std::optional<QString>(cell);
}

} // namespace

Report importCSV(const QByteArray& data, ModelContext& context, const QDateTime& now, const QString& deviseParDefaut,
    const Calendar& calendar)
{
    CSVRowLoop rows(data, context, calendar);
    // Opened before the first fetch and committed after the save, so that a failure anywhere
    // between leaves the unit uncommitted.
    ImportUnit unit(context);

    // Each index is built once, before the rows. The name read here must be the one given to
    // resolve() below for the same kind, or new records would be indexed differently from stored
    // ones.
    auto categories = indexOf<EquipmentCategory>(context, [](const EquipmentCategory& c) { return c.name(); });
    auto brands = indexOf<Brand>(context, [](const Brand& b) { return b.name(); });
    auto manufacturers = indexOf<Manufacturer>(context, [](const Manufacturer& m) { return m.name(); });
    auto vendors = indexOf<Vendor>(context, [](const Vendor& v) { return v.companyName(); });
    auto buyers = indexOf<Buyer>(context, [](const Buyer& b) { return b.displayName(); });
    auto tags = indexOf<ItemTag>(context, [](const ItemTag& t) { return t.name(); });

    ChoiceMatcher<Repairability> repairabilities;
    ChoiceMatcher<LifecycleStatus> lifecycles;

    Report report;
    // The body creates an item for every row it is handed and skips none itself; run() receives
    // the skip counts to fill.
    rows.run(report.skipped, [&](const CSVRowLoop::Row& row) {
        const QString title = row.cell(CSVColumn::name);
        const QString serial = row.cell(CSVColumn::serialNumber);
        const QDateTime purchaseDate = parseDate(row.cell(CSVColumn::purchaseDate), calendar).value_or(now);
        // Counts from the purchase date after its fallback, so a row without one gets the months
        // from `now` to its expiry.
        const qint64 months = warrantyMonths(purchaseDate, row.cell(CSVColumn::expiration), calendar);
        const QString code = row.cell(CSVColumn::currency).toUpper();
        // Only the length is tested, after upper-casing: "eur" is kept as "EUR", while an empty
        // cell, "€" or "EURO" takes the default currency.
        const QString currency = csvGraphemeCount(code) == 3 ? code : deviseParDefaut;
        const QString brandText = row.cell(CSVColumn::brand);

        // Reference records first, in the order a row names them; each is inserted as it is made.
        EquipmentCategory* category = resolve(
            row.cell(CSVColumn::category), categories, context,
            [&](const QString& name) {
                // The symbol and colour apply to new categories only; a matched one keeps its own.
                return std::make_unique<EquipmentCategory>(QUuid::createUuid(), name, QStringLiteral("shippingbox"),
                    QStringLiteral("#4A90E2"), now, std::nullopt);
            },
            [](const EquipmentCategory& c) { return c.name(); });
        Brand* brand = resolve(
            brandText, brands, context,
            [&](const QString& name) { return std::make_unique<Brand>(QUuid::createUuid(), name, std::nullopt, now); },
            [](const Brand& b) { return b.name(); });
        Manufacturer* manufacturer = resolve(
            row.cell(CSVColumn::manufacturer), manufacturers, context,
            [](const QString& name) {
                return std::make_unique<Manufacturer>(
                    QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt);
            },
            [](const Manufacturer& m) { return m.name(); });
        const QString vendorText = row.cell(CSVColumn::vendor);
        Vendor* vendor = resolve(
            vendorText, vendors, context,
            [&](const QString& name) {
                return std::make_unique<Vendor>(QUuid::createUuid(), name, std::nullopt, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt, now);
            },
            [](const Vendor& v) { return v.companyName(); });
        Buyer* buyer = resolve(
            row.cell(CSVColumn::buyer), buyers, context, [&](const QString& text) { return makeBuyer(text, now); },
            [](const Buyer& b) { return b.displayName(); });
        QList<ItemTag*> itemTags;
        for (const QString& piece : row.tagPieces()) {
            ItemTag* tag = resolve(
                piece, tags, context,
                [&](const QString& name) {
                    return std::make_unique<ItemTag>(QUuid::createUuid(), name, QStringLiteral("#6C5CE7"), now);
                },
                [](const ItemTag& t) { return t.name(); });
            // Two pieces with the same folded name resolve to the same record, which must be
            // attached once. An empty piece resolves to null.
            if (tag && !itemTags.contains(tag))
                itemTags.append(tag);
        }

        // The brand and vendor are kept as the cell wrote them, beside the linked records set
        // below, whose spelling may differ. A price that decimal() cannot read stays absent.
        WarrantyItem* item = context.insert(std::make_unique<WarrantyItem>(QUuid::createUuid(), title,
            ItemCategory::other, brandText, manufacturer, nonEmpty(row.cell(CSVColumn::model)), nonEmpty(serial),
            purchaseDate, months, decimal(row.cell(CSVColumn::price)), currency, nonEmpty(vendorText), std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, QList<qint64>(), false));
        // These links are null when the row's cell is empty or folds to nothing.
        item->setCategoryEntity(category);
        item->setBrandEntity(brand);
        item->setVendorEntity(vendor);
        item->setBuyer(buyer);
        item->setRepairability(repairabilities.match(row.cell(CSVColumn::repairability)));
        item->setReplacementValue(decimal(row.cell(CSVColumn::replacementValue)));
        // Unlike the repairability, which is set even when absent, the lifecycle is set only on a
        // match; otherwise the item keeps the one it was constructed with.
        if (const std::optional<LifecycleStatus> lifecycle = lifecycles.match(row.cell(CSVColumn::lifecycle)))
            item->setLifecycle(*lifecycle);
        if (!itemTags.isEmpty())
            item->setTags(itemTags);

        // Counted last, once the row's item is complete.
        ++report.created;
    });

    // Read after run(), since the titles are gathered while the rows are walked.
    report.outOfRangeTitles = rows.outOfRangeTitles();
    // Must come before commit(), so that a failed save still falls within the unit and is undone
    // with the rest.
    context.save();
    unit.commit();
    return report;
}

} // namespace CSVImportService
