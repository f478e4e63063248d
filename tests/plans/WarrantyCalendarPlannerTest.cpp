// Calendar event plans: URLs, titles and notes, alarms, the all-day interval, obsolete events.
#include "plans/WarrantyCalendarPlanner.h"

#include "model/Brand.h"
#include "plans/PlansTestSupport.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

// Checks the calendar events derived from items and the choice of event URLs that no longer belong
// in a calendar. Items built through StoreFixture go with its calendar through plansOf, and the
// resulting plans are compared whole or field by field with URLs rebuilt by link. Those plans then
// feed obsoleteURLs, which compares them with the URLs found in a calendar. The two closing tests
// need no store: they fill a bare plan and check its alarm offsets and its day interval.
void PrintTo(const WarrantyCalendarEventPlan& plan, std::ostream* os)
{
    *os << plan.url.toString().toStdString() << " | " << plan.title.toStdString() << " | " << plan.notes.toStdString()
        << " | " << plan.date.toUTC().toString(Qt::ISODate).toStdString() << " | " << plan.alertLeadDays.size()
        << " alarms";
}

namespace
{

class WarrantyCalendarPlannerTest : public StoreFixture
{
protected:
    QList<WarrantyCalendarEventPlan> plansOf(const QList<WarrantyItem*>& items)
    {
        return WarrantyCalendarPlanner::plans(items, calendar);
    }
    // The event text is the whole query value: "expiration" for the item itself, or "warranty-" or
    // "renewal-" followed by the UUID of that record.
    static QUrl link(const WarrantyItem* item, const QString& event)
    {
        return QUrl(
            QStringLiteral("vestaloom://item/") + TextKit::uuidText(item->id()) + QStringLiteral("?event=") + event);
    }
};

TEST_F(WarrantyCalendarPlannerTest, OneEventPerDeadlineInBuildOrder)
{
    // Bought on 2 May 2023 with 24 months, the item's own cover would end on 2 May 2025. The
    // seller warranty below runs to 2 May 2026, so that later date is the one expected for the
    // expiry event.
    WarrantyItem* item = makeItem(QStringLiteral("Lave-linge"), paris(2023, 5, 2, 15), 24);
    item->setBrand(QStringLiteral("Bosch"));
    item->setCategory(ItemCategory::appliance);
    item->setAlertLeadDays({ 7, 7, 0 });
    DeviceWarranty* seller = addWarranty(item, WarrantyKind::seller, paris(2023, 5, 2), paris(2026, 5, 2));
    seller->setProviderName(QStringLiteral("Darty"));
    seller->setAlertLeadDays(30);
    DeviceWarranty* unnamed = addWarranty(item, WarrantyKind::legal, paris(2023, 5, 2), paris(2025, 5, 2));
    // Without a provider name the notes fall back to the brand and category line, as the third
    // expected plan shows.
    unnamed->setProviderName(QString());
    WarrantyExtension* renewal = addExtension(item, 0, 49.0, true, paris(2025, 11, 30));
    // Renewable but without a renewal date, so it has no deadline to plan. The next extension is
    // the reverse case: it has a date but is not renewable.
    addExtension(item, 0, 10.0, true, std::nullopt);
    WarrantyExtension* notRenewable = addExtension(item, 0, 10.0, false, paris(2025, 12, 1));
    Q_UNUSED(notRenewable);

    const QString title = QStringLiteral("Fin de garantie \u00B7 Lave-linge");
    const QString notes = QStringLiteral("Bosch \u00B7 Électroménager");
    // The order is expiry, warranties, renewal, and not by date: the warranty ending in May 2025
    // comes after the one ending in May 2026. A warranty without lead days keeps its event, with
    // an empty alarm list.
    const QList<WarrantyCalendarEventPlan> expected {
        { link(item, QStringLiteral("expiration")), title, notes, paris(2026, 5, 2),
            { 7, 7, 0 } }, // the latest coverage
        { link(item, QStringLiteral("warranty-") + TextKit::uuidText(seller->id())), title, QStringLiteral("Darty"),
            paris(2026, 5, 2), { 30 } },
        { link(item, QStringLiteral("warranty-") + TextKit::uuidText(unnamed->id())), title, notes, paris(2025, 5, 2),
            {} },
        { link(item, QStringLiteral("renewal-") + TextKit::uuidText(renewal->id())),
            QStringLiteral("Renouvellement \u00B7 Lave-linge"), QStringLiteral("Assureur"), paris(2025, 11, 30),
            { 7, 7, 0 } },
    };
    EXPECT_EQ(plansOf({ item }), expected);
    // Spells the URL out once without the link helper, on which the other expectations depend.
    EXPECT_EQ(expected[0].url.toString(),
        QStringLiteral("vestaloom://item/%1?event=expiration").arg(TextKit::uuidText(item->id())));
}

TEST_F(WarrantyCalendarPlannerTest, NoLeadDaysNoExpiryEventButWarrantiesStayAndPastDeadlinesToo)
{
    WarrantyItem* item = makeItem(QStringLiteral("Four"), paris(2010, 1, 1), 24);
    addWarranty(item, WarrantyKind::manufacturer, paris(2010, 1, 1), paris(2012, 1, 1));
    // No current time is passed to the planner, so a deadline of 2012 is still planned.
    const QList<WarrantyCalendarEventPlan> plans = plansOf({ item });
    ASSERT_EQ(plans.size(), 1);
    EXPECT_TRUE(plans[0].url.toString().contains(QStringLiteral("?event=warranty-")));
    EXPECT_EQ(plans[0].notes, QStringLiteral("Fournisseur"));
    EXPECT_EQ(plans[0].date, paris(2012, 1, 1));
}

TEST_F(WarrantyCalendarPlannerTest, AnItemWithoutBrandGivesNotesStartingWithTheSeparator)
{
    WarrantyItem* item = makeItem(QStringLiteral("Four"), paris(2025, 1, 1), 24);
    item->setAlertLeadDays({ 0 });
    // The brand part is empty but the separator stays. value(0) yields a default plan if the list
    // is empty, so a missing event fails the comparison instead of indexing out of range.
    EXPECT_EQ(plansOf({ item }).value(0).notes, QStringLiteral(" \u00B7 Autre"));
}

TEST_F(WarrantyCalendarPlannerTest, InactiveItemsGetNoEventAndTheirEventsBecomeObsolete)
{
    WarrantyItem* kept = makeItem(QStringLiteral("Four"), paris(2025, 1, 1), 24);
    kept->setAlertLeadDays({ 0 });
    WarrantyItem* sold = makeItem(QStringLiteral("Radio"), paris(2025, 1, 1), 24);
    sold->setAlertLeadDays({ 0 });
    const QString soldEvent = link(sold, QStringLiteral("expiration")).toString();
    const QString keptEvent = link(kept, QStringLiteral("expiration")).toString();
    sold->setLifecycleRawValue(QStringLiteral("Vendu"));

    const QList<WarrantyCalendarEventPlan> plans = plansOf({ kept, sold });
    ASSERT_EQ(plans.size(), 1);
    // The last three entries are not the planner's to remove: a web address, the scheme with a
    // capital V, and text that has no scheme.
    const QSet<QString> inCalendar { keptEvent, soldEvent, QStringLiteral("https://example.org/anniversaire"),
        QStringLiteral("Vestaloom://item/ABC"), QStringLiteral("sans schéma") };
    EXPECT_EQ(WarrantyCalendarPlanner::obsoleteURLs(inCalendar, plans), QSet<QString> { soldEvent });
    // With no plans at all, both of the planner's own events are obsolete, and the foreign entries
    // still stay.
    EXPECT_EQ(WarrantyCalendarPlanner::obsoleteURLs(inCalendar, {}), (QSet<QString> { keptEvent, soldEvent }));
}

TEST(WarrantyCalendarEventPlan, AlarmsInSecondsBeforeTheStartDuplicatesKept)
{
    WarrantyCalendarEventPlan plan;
    plan.alertLeadDays = { 7, 7, 0 };
    // Seven days are 7 × 86400 = 604800 seconds, negative because the alarm precedes the start.
    // Lead day 0 rings at the start itself.
    EXPECT_EQ(plan.alarmOffsets(), (QList<qint64> { -604800, -604800, 0 }));
}

TEST(WarrantyCalendarEventPlan, TheIntervalIsTheWholeDayInTheCalendar)
{
    const Calendar paris { QTimeZone("Europe/Paris") };
    const auto at = [&](int y, int m, int d, int h, int min) { return *paris.makeDate(y, m, d, h, min); };
    WarrantyCalendarEventPlan plan;
    // One minute before midnight still belongs to 14 June. The end is the midnight that opens the
    // next day, not 23:59:59.
    plan.date = at(2025, 6, 14, 23, 59);
    EXPECT_EQ(
        plan.interval(paris), (WarrantyCalendarEventPlan::Interval { at(2025, 6, 14, 0, 0), at(2025, 6, 15, 0, 0) }));
    // The day summer time starts has 23 hours.
    plan.date = at(2026, 3, 29, 12, 0);
    // Midnight on 29 March is in winter time and the next midnight in summer time, so adding 24
    // hours to the start would overshoot the end by one hour.
    const auto interval = plan.interval(paris);
    EXPECT_EQ(interval.start.secsTo(interval.end), 23 * 3600);
}

} // namespace
