// Notification plans: identifiers, French texts, fire dates kept at the anchor's time, final order.
#include "plans/WarrantyNotificationPlanner.h"

#include "model/EquipmentCategory.h"
#include "plans/PlansTestSupport.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

#include <QSet>

// Checks which reminders are planned for items, with what texts, and when they fire. Items,
// warranties, extensions and categories come from StoreFixture, and plansAt hands them to the
// planner with an explicit instant, so results do not depend on the clock. Four kinds of plan
// appear, named in the second part of the identifier: expiry, warranty, replacement and renew.
// Reminders not later than the given instant are dropped; the rest are expected by fire date, then
// by identifier. PrintTo does not show the item link, so a difference there is invisible in its
// text.
void PrintTo(const WarrantyNotificationPlan& plan, std::ostream* os)
{
    *os << plan.identifier.toStdString() << " | " << plan.title.toStdString() << " | " << plan.body.toStdString()
        << " | " << plan.fireDate.toUTC().toString(Qt::ISODate).toStdString();
}

namespace
{

class WarrantyNotificationPlannerTest : public StoreFixture
{
protected:
    // An item whose coverage ends exactly at `expiry` (no months of its own, nothing else).
    WarrantyItem* itemExpiringAt(const QString& title, const QDateTime& expiry, QList<qint64> leadDays)
    {
        // With zero months the purchase date doubles as the end of coverage, time of day included.
        WarrantyItem* item = makeItem(title, expiry, 0);
        item->setAlertLeadDays(leadDays);
        return item;
    }
    QList<WarrantyNotificationPlan> plansAt(const QList<WarrantyItem*>& items, const QDateTime& at)
    {
        return WarrantyNotificationPlanner::plans(items, at, calendar);
    }
    static QString idOf(const QUuid& id) { return TextKit::uuidText(id); }
};

// One expected reminder: the lead day, its full French text in UTF-8, and the instant it fires.
struct LeadCase {
    qint64 days;
    const char* body;
    QDateTime fireDate;
};

TEST_F(WarrantyNotificationPlannerTest, OneExpiryReminderPerLeadDayWithItsDayPhrase)
{
    // Coverage of 24 months from 10 January 2025 at 9:30 ends on 10 January 2027 at 9:30.
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2025, 1, 10, 9, 30), 24);
    // Deliberately out of order. The expected cases run 30, 7, 2, 0, because a longer lead fires
    // earlier.
    item->setAlertLeadDays({ 30, 0, 7, 2 });
    // Thirty days before 10 January 2027 is 11 December 2026, with 9:30 kept. Lead day 0 has its
    // own wording, "aujourd’hui", instead of a count of days.
    const LeadCase cases[] = {
        { 30, "La garantie de Lave-linge expire dans 30 jour(s).", paris(2026, 12, 11, 9, 30) },
        { 7, "La garantie de Lave-linge expire dans 7 jour(s).", paris(2027, 1, 3, 9, 30) },
        { 2, "La garantie de Lave-linge expire dans 2 jour(s).", paris(2027, 1, 8, 9, 30) },
        { 0, "La garantie de Lave-linge expire aujourd\u2019hui.", paris(2027, 1, 10, 9, 30) },
    };
    const QList<WarrantyNotificationPlan> plans = plansAt({ item }, now);
    // Must stop the test on a mismatch, since the loop below uses the plan index to read cases.
    ASSERT_EQ(plans.size(), 4);
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const LeadCase& c = cases[i];
        SCOPED_TRACE(c.days);
        // The item link is not filled in here, so the fields are compared one by one. Tests that
        // compare whole plans cover the link.
        const WarrantyNotificationPlan expected {
            QStringLiteral("Vestaloom.expiry.%1.%2").arg(idOf(item->id())).arg(c.days),
            QStringLiteral("Garantie bientôt expirée"), QString::fromUtf8(c.body), c.fireDate
        };
        EXPECT_EQ(plans[i].identifier, expected.identifier);
        EXPECT_EQ(plans[i].title, expected.title);
        EXPECT_EQ(plans[i].body, expected.body);
        EXPECT_EQ(plans[i].fireDate, expected.fireDate);
    }
}

TEST_F(WarrantyNotificationPlannerTest, AReminderAcrossADaylightSavingChangeKeepsItsTimeOfDay)
{
    // Summer time starts on 29 March 2026: seven calendar days before 2 April at 9:30 is
    // 26 March at 9:30 in winter time, 167 hours earlier, not 168.
    WarrantyItem* item = itemExpiringAt(QStringLiteral("Four"), paris(2026, 4, 2, 9, 30), { 7 });
    const QList<WarrantyNotificationPlan> plans = plansAt({ item }, now);
    ASSERT_EQ(plans.size(), 1);
    // Subtracting 7 × 24 hours instead of calendar days would give 8:30 on that morning.
    EXPECT_EQ(plans[0].fireDate, paris(2026, 3, 26, 9, 30));
    EXPECT_EQ(plans[0].fireDate.secsTo(paris(2026, 4, 2, 9, 30)), 167 * 3600);
}

TEST_F(WarrantyNotificationPlannerTest, RepeatedLeadDaysGiveOneReminderEach)
{
    WarrantyItem* item = itemExpiringAt(QStringLiteral("Four"), paris(2026, 6, 1), { 7, 0, 7, 30 });
    QStringList endings;
    for (const WarrantyNotificationPlan& plan : plansAt({ item }, now))
        endings.append(plan.identifier.section(QLatin1Char('.'), -1));
    // The identifier ends with the lead day, so two reminders for 7 would share one identifier; a
    // single one is kept. Calendar alarms differ: there the duplicates stay.
    EXPECT_EQ(endings, (QStringList { QStringLiteral("30"), QStringLiteral("7"), QStringLiteral("0") }));
}

TEST_F(WarrantyNotificationPlannerTest, OnlyRemindersStrictlyAfterNow)
{
    // Fires exactly at now, which already counts as too late.
    WarrantyItem* atNow = itemExpiringAt(QStringLiteral("Maintenant"), now, { 0 });
    WarrantyItem* oneSecondLater = itemExpiringAt(QStringLiteral("Plus tard"), now.addSecs(1), { 0 });
    // Coverage still has three days to run, but its reminder was due seven days before the end,
    // which is four days ago. It is dropped rather than sent late.
    WarrantyItem* past = itemExpiringAt(QStringLiteral("Passé"), now.addDays(3), { 7 });
    const QList<WarrantyNotificationPlan> plans = plansAt({ atNow, oneSecondLater, past }, now);
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].identifier, QStringLiteral("Vestaloom.expiry.%1.0").arg(idOf(oneSecondLater->id())));
    EXPECT_EQ(plans[0].fireDate, now.addSecs(1));
}

TEST_F(WarrantyNotificationPlannerTest, OnlyActiveItemsArePlanned)
{
    // An item under repair still counts as active; sold, given away and thrown away items do not.
    const struct {
        const char* lifecycle;
        bool planned;
    } cases[]
        = { { "Actif", true }, { "Vendu", false }, { "Donné", false }, { "Jeté", false }, { "En réparation", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lifecycle);
        WarrantyItem* item = itemExpiringAt(QStringLiteral("Radio"), paris(2026, 1, 1), { 0 });
        // Gives the item a second source of reminders, so an inactive item has to lose both its
        // expiry and its warranty reminder for the list to be empty.
        addWarranty(item, WarrantyKind::manufacturer, paris(2025, 1, 1), paris(2026, 1, 1))->setAlertLeadDays(2);
        item->setLifecycleRawValue(QString::fromUtf8(c.lifecycle));
        EXPECT_EQ(plansAt({ item }, now).isEmpty(), !c.planned);
    }
}

TEST_F(WarrantyNotificationPlannerTest, AWarrantyEndReminderNamesItsProviderOrTheItem)
{
    // The item's empty lead days silence its own expiry reminder but not those of its warranties,
    // which carry their own lead day.
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2025, 1, 1), 24); // no lead days
    DeviceWarranty* named = addWarranty(item, WarrantyKind::seller, paris(2025, 1, 1), paris(2026, 3, 1, 8));
    named->setProviderName(QStringLiteral("Darty"));
    named->setAlertLeadDays(7);
    DeviceWarranty* unnamed = addWarranty(item, WarrantyKind::manufacturer, paris(2025, 1, 1), paris(2026, 5, 1, 8));
    // With no provider name the item's title takes its place, hence the repeated "Lave-linge pour
    // Lave-linge" in the expected text.
    unnamed->setProviderName(QString());
    unnamed->setAlertLeadDays(30);
    addWarranty(item, WarrantyKind::legal, paris(2025, 1, 1), paris(2026, 9, 1)); // no lead day: no reminder

    const QList<WarrantyNotificationPlan> plans = plansAt({ item }, now);
    // Seven days before 1 March 2026 at 8:00 is 22 February at 8:00, and thirty days before 1 May
    // is 1 April. The identifier uses the warranty's id and has no lead day, as a warranty has a
    // single one; the link uses the item's id.
    const QList<WarrantyNotificationPlan> expected {
        { QStringLiteral("Vestaloom.warranty.") + idOf(named->id()), QStringLiteral("Garantie bientôt expirée"),
            QStringLiteral("La garantie Darty pour Lave-linge expire dans 7 jour(s)."), paris(2026, 2, 22, 8),
            QStringLiteral("vestaloom://item/") + idOf(item->id()) },
        { QStringLiteral("Vestaloom.warranty.") + idOf(unnamed->id()), QStringLiteral("Garantie bientôt expirée"),
            QStringLiteral("La garantie Lave-linge pour Lave-linge expire dans 30 jour(s)."), paris(2026, 4, 1, 8),
            QStringLiteral("vestaloom://item/") + idOf(item->id()) },
    };
    EXPECT_EQ(plans, expected);
}

TEST_F(WarrantyNotificationPlannerTest, AnEndOfLifeReminderComesThirtyDaysBeforeTheExpectedReplacement)
{
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2024, 3, 10, 10), 0);
    // Same date but no category, so there is no lifespan to count from and no reminder.
    WarrantyItem* withoutLifespan = makeItem(QStringLiteral("Grille-pain"), paris(2024, 3, 10, 10), 0);
    // The last argument is the expected lifespan in months. From 10 March 2024, 36 months lead to
    // 10 March 2027, and thirty days earlier is 8 February 2027 at 10:00. The text says "dans un
    // mois" whatever the length of the month.
    auto* category = context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Gros électroménager"),
        QStringLiteral("washer"), QStringLiteral("#336699"), paris(2024, 1, 1), std::optional<qint64>(36));
    item->setCategoryEntity(category);

    const QList<WarrantyNotificationPlan> plans = plansAt({ item, withoutLifespan }, now);
    const QList<WarrantyNotificationPlan> expected { { QStringLiteral("Vestaloom.replacement.") + idOf(item->id()),
        QStringLiteral("Fin de vie approchante"),
        QStringLiteral("Lave-linge atteint sa durée de vie attendue dans un mois."), paris(2027, 2, 8, 10),
        QStringLiteral("vestaloom://item/") + idOf(item->id()) } };
    EXPECT_EQ(plans, expected);
}

TEST_F(WarrantyNotificationPlannerTest, RenewableExtensionsGetOneReminderPerLeadDay)
{
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2025, 1, 1), 0);
    // Renewal reminders take their lead days from the item, not from the extension.
    item->setAlertLeadDays({ 7, 2 });
    WarrantyExtension* first = addExtension(item, 0, std::nullopt, true, paris(2026, 1, 20, 9));
    WarrantyExtension* second = addExtension(item, 0, std::nullopt, true, paris(2026, 2, 20, 9));
    addExtension(item, 0, std::nullopt, false, paris(2026, 3, 20, 9)); // not renewable
    addExtension(item, 0, std::nullopt, true, std::nullopt); // no renewal date

    // The same lead days also apply to the item's expiry, so the list is narrowed to renewals
    // before comparing.
    QStringList ids;
    for (const WarrantyNotificationPlan& plan : plansAt({ item }, now))
        if (plan.identifier.startsWith(QStringLiteral("Vestaloom.renew.")))
            ids.append(plan.identifier);
    // Fire dates are 13 and 18 January for the first contract, then 13 and 18 February for the
    // second, so sorting by date keeps the contracts apart.
    EXPECT_EQ(ids,
        (QStringList { QStringLiteral("Vestaloom.renew.%1.7").arg(idOf(first->id())),
            QStringLiteral("Vestaloom.renew.%1.2").arg(idOf(first->id())),
            QStringLiteral("Vestaloom.renew.%1.7").arg(idOf(second->id())),
            QStringLiteral("Vestaloom.renew.%1.2").arg(idOf(second->id())) }));

    // Kept in a variable because the search and the end check need iterators of the same list;
    // each call of plansAt returns a new one.
    const auto plans = plansAt({ item }, now);
    const auto renewal = std::find_if(plans.begin(), plans.end(), [&](const WarrantyNotificationPlan& p) {
        return p.identifier == QStringLiteral("Vestaloom.renew.%1.2").arg(idOf(first->id()));
    });
    // Stops the test before the iterator is dereferenced if the reminder is missing.
    ASSERT_NE(renewal, plans.end());
    EXPECT_EQ(renewal->title, QStringLiteral("Renouvellement à prévoir"));
    EXPECT_EQ(renewal->body, QStringLiteral("Le contrat Assureur pour Lave-linge arrive à échéance dans 2 jour(s)."));
    EXPECT_EQ(renewal->fireDate, paris(2026, 1, 18, 9));
}

TEST_F(WarrantyNotificationPlannerTest, PlansAtTheSameInstantComeInTheOrderOfTheirIdentifiers)
{
    const QDateTime at = paris(2026, 3, 10, 10);
    // Lead day 0 puts the item's expiry reminder at this instant, and the renewal reminder of the
    // extension below as well.
    WarrantyItem* item = itemExpiringAt(QStringLiteral("Lave-linge"), at, { 0 });
    // A lead day of 0 is a real setting that fires at the end itself. It differs from an unset
    // one, which gives no reminder.
    addWarranty(item, WarrantyKind::seller, paris(2025, 1, 1), at)->setAlertLeadDays(0);
    addExtension(item, 0, std::nullopt, true, at);
    // Expected replacement on 9 April 2026: thirty days later than `at`.
    WarrantyItem* old = makeItem(QStringLiteral("Aspirateur"), paris(2025, 4, 9, 10), 0);
    old->setCategoryEntity(context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Ménage"),
        QStringLiteral("vacuum"), QStringLiteral("#000000"), paris(2024, 1, 1), std::optional<qint64>(12)));

    QStringList kinds;
    // The items are passed with the replacement case first, so input order alone could not produce
    // the expected result.
    for (const WarrantyNotificationPlan& plan : plansAt({ old, item }, now)) {
        EXPECT_EQ(plan.fireDate, at);
        kinds.append(plan.identifier.section(QLatin1Char('.'), 1, 1));
    }
    // With equal fire dates the identifiers decide. They share the same prefix, so the kind
    // settles it before any UUID is reached: "renew" precedes "replacement" because n comes before
    // p.
    EXPECT_EQ(kinds,
        (QStringList { QStringLiteral("expiry"), QStringLiteral("renew"), QStringLiteral("replacement"),
            QStringLiteral("warranty") }));
}

TEST_F(WarrantyNotificationPlannerTest, NoItemsNoPlans)
{
    EXPECT_TRUE(plansAt({}, now).isEmpty());
}

} // namespace
