// Warranty action center: the five rules, their priorities and wording, and the order of the list.
#include "analytics/WarrantyActionCenter.h"
#include "AnalyticsFixture.h"
#include "model/WarrantyExtension.h"
#include "text/TextKit.h"

#include <gtest/gtest.h>

// Builds items with chosen dates, vendors, receipts and extensions, and compares the suggestions
// made for them with literal French texts. The fixture's two helpers feed the tests: one returns
// the suggestions as they are, the other cuts them down to the ends of their ids, which is enough
// to check which rules spoke and in what order. Many items are made already expired, so that the
// coverage rules stay silent and the rule under test stands alone. This printer lets GoogleTest
// show a priority by its raw value when a comparison fails.
static void PrintTo(WarrantyActionPriority priority, std::ostream* os)
{
    *os << "priority " << rawValue(priority);
}

namespace
{

class WarrantyActionCenterTest : public AnalyticsFixture
{
protected:
    // Uses the fixture's fixed clock and calendar, so day counts don't depend on when the test
    // runs.
    QList<WarrantyActionSuggestion> suggestionsFor(const WarrantyItem* item)
    {
        return WarrantyActionCenter::suggestions(*item, now, calendar);
    }

    // An id starts with the item's uuid, which differs from item to item. Cutting it off leaves an
    // ending such as "-claim" that can be written as a literal. The order of the suggestions is
    // kept.
    QStringList suffixes(const WarrantyItem* item)
    {
        const QString prefix = TextKit::uuidText(item->id());
        QStringList out;
        for (const WarrantyActionSuggestion& s : suggestionsFor(item)) {
            EXPECT_TRUE(s.id.startsWith(prefix));
            out.append(s.id.mid(prefix.size()));
        }
        return out;
    }
};

TEST_F(WarrantyActionCenterTest, ExpirySuggestionFollowsTheDaysRemaining)
{
    using P = WarrantyActionPriority;
    struct Case {
        qint64 days;
        std::optional<P> priority;
        const char* detail;
        bool claim;
    };
    // The rows stand on both sides of each limit: up to 7 days is urgent, 8 to 30 high, 31 to 90
    // normal, and from 91 there is no expiry suggestion. A claim is offered for as long as the
    // item is covered, including its last day, so it is there at 91 days and gone at -1.
    const Case cases[] = {
        { 0, P::urgent, "La couverture expire aujourd’hui.", true },
        { 1, P::urgent, "La couverture expire dans 1 jour(s).", true },
        { 7, P::urgent, "La couverture expire dans 7 jour(s).", true },
        { 8, P::high, "La couverture expire dans 8 jour(s).", true },
        { 30, P::high, "La couverture expire dans 30 jour(s).", true },
        { 31, P::normal, "La couverture expire dans 31 jour(s).", true },
        { 90, P::normal, "La couverture expire dans 90 jour(s).", true },
        { 91, std::nullopt, "", true },
        { -1, std::nullopt, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // At 08:00 on the expiry day: the days count calendar days, not hours.
        const QDateTime expiry = paris(2025, 6, 15, 8, 0).addDays(c.days);
        // In the first row the expiry lies four hours before `now`, which is noon, yet the item
        // counts as covered with 0 days left.
        WarrantyItem* item = itemExpiringAt(QStringLiteral("Article"), expiry);
        const QList<WarrantyActionSuggestion> list = suggestionsFor(item);
        const auto found = std::find_if(
            list.begin(), list.end(), [](const auto& s) { return s.kind == WarrantyActionKind::expiringSoon; });
        // Checks presence and absence alike, and stops before `found` could be read at the end of
        // the list.
        ASSERT_EQ(found != list.end(), c.priority.has_value());
        if (c.priority) {
            EXPECT_EQ(found->id, TextKit::uuidText(item->id()) + "-expiration");
            EXPECT_EQ(found->priority, *c.priority);
            EXPECT_EQ(found->title, QStringLiteral("Garantie à vérifier"));
            EXPECT_EQ(found->detail, QString::fromUtf8(c.detail));
            // The due date keeps the exact expiry time, although the wording and the priority use
            // whole days.
            EXPECT_EQ(found->dueDate, expiry);
        }
        const bool claim = std::any_of(
            list.begin(), list.end(), [](const auto& s) { return s.kind == WarrantyActionKind::reportIssue; });
        EXPECT_EQ(claim, c.claim);
    }
}

TEST_F(WarrantyActionCenterTest, RenewalsOfRenewableExtensionsWithinNinetyDays)
{
    WarrantyItem* item = makeItem("Lave-linge", paris(2015, 1, 1), 0); // expired: only renewals
    // Adds an extension that is renewable unless told otherwise. Leaving out the date tests an
    // extension whose next renewal is unknown.
    const auto renewable = [&](const QString& provider, std::optional<QDateTime> next, bool isRenewable = true) {
        WarrantyExtension* extension = addExtension(item, 12, 59.0, isRenewable, next);
        extension->setProvider(provider);
        return extension;
    };
    // Six hours before `now` but on the same day: 0 days, so still to be renewed, and urgent.
    WarrantyExtension* earlierToday = renewable(QStringLiteral("Darty Max"), paris(2025, 6, 15, 6, 0));
    // An empty provider drops the "name :" part, and the sentence then starts with a capital
    // letter.
    WarrantyExtension* inTwenty = renewable(QString(), paris(2025, 7, 5, 18, 0));
    WarrantyExtension* inTen = renewable(QStringLiteral("Fnac"), paris(2025, 6, 25, 9, 0));
    renewable(QStringLiteral("Trop tard"), paris(2025, 9, 14, 9, 0)); // 91 days
    renewable(QStringLiteral("Passé"), paris(2025, 6, 14, 23, 59)); // yesterday
    renewable(QStringLiteral("Sans date"), std::nullopt);
    // The date is within reach, so only the flag keeps this one out.
    renewable(QStringLiteral("Non renouvelable"), paris(2025, 6, 20), false);
    // 15 June plus 90 days is 13 September. At 23:00 it is more than 90 times 24 hours away, but
    // calendar days are counted, so it is still in.
    WarrantyExtension* inNinety = renewable(QStringLiteral("Limite"), paris(2025, 9, 13, 23, 0));

    const QString prefix = TextKit::uuidText(item->id());
    const QList<WarrantyActionSuggestion> list = suggestionsFor(item);
    // Urgent first; at equal priority the earlier renewal, whatever the order of the extensions.
    struct Expected {
        const WarrantyExtension* extension;
        WarrantyActionPriority priority;
        const char* detail;
        QDateTime due;
    };
    // Fnac was added after the nameless extension and comes before it, because both are high and
    // its date is earlier.
    const Expected expected[] = {
        { earlierToday, WarrantyActionPriority::urgent, "Darty Max : renouvellement dans 0 jour(s).",
            paris(2025, 6, 15, 6, 0) },
        { inTen, WarrantyActionPriority::high, "Fnac : renouvellement dans 10 jour(s).", paris(2025, 6, 25, 9, 0) },
        { inTwenty, WarrantyActionPriority::high, "Renouvellement dans 20 jour(s).", paris(2025, 7, 5, 18, 0) },
        { inNinety, WarrantyActionPriority::normal, "Limite : renouvellement dans 90 jour(s).",
            paris(2025, 9, 13, 23, 0) },
    };
    // An exact size also proves that the four other extensions gave nothing, and makes the
    // indexing below valid.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].detail);
        // Compares whole suggestions. The id ends with the extension's uuid, so several renewals
        // of one item keep distinct ids.
        EXPECT_EQ(list[qsizetype(i)],
            (WarrantyActionSuggestion { prefix + "-renewal-" + TextKit::uuidText(expected[i].extension->id()),
                item->id(), WarrantyActionKind::renewal, expected[i].priority,
                QStringLiteral("Renouvellement à prévoir"), QString::fromUtf8(expected[i].detail), expected[i].due }));
    }
}

TEST_F(WarrantyActionCenterTest, ReceiptAndVendorNeedSomethingToShow)
{
    struct Case {
        const char* why;
        std::optional<QByteArray> receipt;
        std::optional<QString> vendorText;
        bool vendorRow;
        std::optional<QString> phone;
        std::optional<QString> email;
        QStringList suffixes;
    };
    // A present but empty receipt counts, while an absent one doesn't. A vendor row replaces the
    // free text: with neither phone nor e-mail it hides even "Boulanger", which would have been
    // enough alone. The null QString phone is present but empty, and counts as no phone.
    const Case cases[] = {
        { "nothing to open or call", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt, {} },
        { "empty receipt bytes count", QByteArray(), std::nullopt, false, std::nullopt, std::nullopt, { "-receipt" } },
        { "free vendor text", std::nullopt, QStringLiteral("Boulanger"), false, std::nullopt, std::nullopt,
            { "-vendor" } },
        { "row without phone or e-mail", std::nullopt, QStringLiteral("Boulanger"), true, QString(), std::nullopt, {} },
        { "row with an e-mail", QByteArray("%PDF"), std::nullopt, true, std::nullopt,
            QStringLiteral("sav@darty.example"), { "-receipt", "-vendor" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WarrantyItem* item = makeItem("Aspirateur", paris(2015, 1, 1), 0); // expired: no claim
        item->setReceiptData(c.receipt);
        item->setVendor(c.vendorText);
        // The row is linked only in the cases that ask for it; otherwise the item has just its
        // free text, or no vendor at all.
        if (c.vendorRow) {
            Vendor* vendor = makeVendor(QStringLiteral("Darty Rivoli"));
            vendor->setPhone(c.phone);
            vendor->setEmail(c.email);
            item->setVendorEntity(vendor);
        }
        EXPECT_EQ(suffixes(item), c.suffixes);
        for (const WarrantyActionSuggestion& s : suggestionsFor(item)) {
            if (s.kind == WarrantyActionKind::contactVendor) {
                // The detail is the name the item itself reports, whether it comes from the row or
                // from the text.
                EXPECT_EQ(s.detail, item->vendorName());
                EXPECT_EQ(s.title, QStringLiteral("Contacter le vendeur"));
            }
            // Receipt and vendor suggestions carry no date. The check can cover the whole list
            // because the expired item has no expiry suggestion.
            EXPECT_EQ(s.dueDate, std::nullopt);
        }
    }
}

TEST_F(WarrantyActionCenterTest, UndatedNormalSuggestionsFollowTheirIdentifiers)
{
    // At 365 days the expiry is too far off for a suggestion, but the item is covered, so the
    // claim is offered.
    WarrantyItem* item = itemExpiringAt(QStringLiteral("Téléviseur"), paris(2026, 6, 15)); // 365 days
    item->setReceiptData(QByteArray("%PDF"));
    item->setVendor(QStringLiteral("Fnac"));
    // Same priority and no dates, so the ids decide. They share the item's uuid, which leaves the
    // alphabetical order of their endings.
    EXPECT_EQ(suffixes(item), (QStringList { "-claim", "-receipt", "-vendor" }));

    // A dated suggestion of the same priority comes before them all.
    WarrantyItem* soon = itemExpiringAt(QStringLiteral("Radio"), paris(2025, 8, 1)); // 47 days: normal
    soon->setVendor(QStringLiteral("Fnac"));
    // No receipt was set on this item, so that ending is missing.
    EXPECT_EQ(suffixes(soon), (QStringList { "-expiration", "-claim", "-vendor" }));
}

TEST(WarrantyActionEnumerations, RawValuesAndOrder)
{
    EXPECT_EQ(rawValue(WarrantyActionKind::contactVendor), QStringLiteral("contactVendor"));
    EXPECT_EQ(fromRawValue<WarrantyActionKind>(QStringLiteral("reportIssue")), WarrantyActionKind::reportIssue);
    // "claim" ends the id of such a suggestion but isn't the raw value of its kind, so it reads as
    // nothing.
    EXPECT_EQ(fromRawValue<WarrantyActionKind>(QStringLiteral("claim")), std::nullopt);
    EXPECT_EQ(warrantyActionPriority(2), WarrantyActionPriority::urgent);
    // Raw priorities end at 2; a number beyond that gives no priority instead of the nearest one.
    EXPECT_EQ(warrantyActionPriority(3), std::nullopt);
    // Urgent compares as the greatest, so the list, which puts urgent first, runs from high values
    // to low.
    EXPECT_LT(WarrantyActionPriority::normal, WarrantyActionPriority::high);
    EXPECT_LT(WarrantyActionPriority::high, WarrantyActionPriority::urgent);
}

} // namespace
