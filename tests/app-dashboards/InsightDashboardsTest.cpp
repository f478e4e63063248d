// The vulnerability, timeline and budget dashboards: their rows, subtitles and chosen slice.
#include "app-dashboards/DashboardsFixture.h"
#include "dashboards/InsightDashboardView.h"
#include "dashboards/InsightListView.h"
#include "dashboards/InsightRows.h"
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"

namespace
{
using Kind = InsightRow::Kind;

// Checks the rows that the three insight pages are built from, and how a chosen row becomes the
// window's slice. Most tests call the InsightRows functions directly with items, a fixed clock and
// a currency, and read the resulting page without a widget. The others put a view on the shared
// state and follow the slice both ways, from the list to the state and back, or measure how the
// rows are laid out.
class InsightDashboardsTest : public DashboardsFixture
{
protected:
    QList<WarrantyItem*> items() const { return context().fetch<WarrantyItem>(); }
    static QStringList titlesOf(const QList<InsightRow>& rows, Kind kind)
    {
        // Keeps the order of the rows, so a comparison with an expected list checks the order of
        // the titles as well as their presence.
        QStringList out;
        for (const InsightRow& r : rows)
            if (r.kind == kind)
                out.append(r.title);
        return out;
    }
};

TEST_F(InsightDashboardsTest, EmptyParkGivesTwelveQuietMonthsAndFiveEmptyGroups)
{
    const InsightPage timeline
        = InsightRows::timeline({}, {}, app.services.now(), app.services.calendar, QStringLiteral("EUR"));
    const QStringList months = titlesOf(timeline.rows, Kind::header);
    // The months are calendar months and the current one counts as the first, so twelve of them
    // from March 2026 end with February 2027.
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), "mars 2026");
    EXPECT_EQ(months.last(), "février 2027");
    // A quiet month keeps its header and gets one note, hence twelve equal notes.
    EXPECT_EQ(titlesOf(timeline.rows, Kind::note), QStringList(12, QStringLiteral("Rien à surveiller.")));
    EXPECT_EQ(timeline.subtitle, "0 échéance(s) sur douze mois");

    const InsightPage weak = InsightRows::vulnerabilities({}, app.services.now(), app.services.calendar);
    // Groups without items stay in the list with a zero. The size is asserted first because the
    // first row is read by index further down.
    ASSERT_EQ(weak.rows.size(), 5);
    for (const InsightRow& row : weak.rows) {
        EXPECT_EQ(row.trailingFigure, "0");
        EXPECT_EQ(row.tone, InsightRow::Tone::muted);
        EXPECT_TRUE(row.trailingSecondary);
    }
    // An empty group still carries a slice, which is what lets it be chosen.
    EXPECT_EQ(weak.rows[0].slice->id, "no-warranty");
    EXPECT_EQ(weak.subtitle, "0 équipement(s)");
}

TEST_F(InsightDashboardsTest, TimelineShowsOnlyWhatIsAheadWithinTwelveMonths)
{
    // Warranty ends: earlier today (gone), later this month, in 11 months, beyond the last month.
    const auto ending = [this](const char* title, const QDateTime& end) {
        item(title)->appendWarranty(context().create<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
            QStringLiteral("Fabricant"), paris(2024, 1, 1), end, std::nullopt, std::nullopt, std::nullopt));
    };
    // The clock stands at noon on 15 March 2026, so an end at 8:00 that day has passed. The time
    // of day counts here, not the date alone.
    ending("Ce matin", paris(2026, 3, 15, 8));
    ending("Fin de mois", paris(2026, 3, 28));
    ending("Dernier mois", paris(2027, 2, 20));
    // The last month shown is February 2027, so 20 March 2027 falls outside.
    ending("Trop loin", paris(2027, 3, 20));
    // The contract is shared and tied to no item in this test. Its cost is present and equal to 0,
    // which differs from having no cost.
    context().create<SharedWarrantyExtension>(QUuid::createUuid(), QStringLiteral("Contrat maison"),
        QStringLiteral("Assureur"), paris(2025, 1, 1), paris(2026, 5, 2), 0.0, std::nullopt);
    save();

    const InsightPage page = InsightRows::timeline(items(), context().fetch<SharedWarrantyExtension>(),
        app.services.now(), app.services.calendar, QStringLiteral("EUR"));

    QStringList events;
    for (const InsightRow& r : page.rows)
        if (r.kind == Kind::row)
            events.append(r.title);
    // Warranties and shared contracts are merged into one order by date: 28 March, 2 May, then 20
    // February of the next year.
    EXPECT_EQ(events, QStringList({ "Fin de mois", "Contrat maison", "Dernier mois" }));
    // Row 0 is the header of March 2026, so the first event comes right after it.
    EXPECT_EQ(page.rows[1].title, "Fin de mois") << "in the first month";
    EXPECT_EQ(page.subtitle, "3 échéance(s) sur douze mois");
    const auto contract = std::find_if(
        page.rows.cbegin(), page.rows.cend(), [](const InsightRow& r) { return r.title == "Contrat maison"; });
    EXPECT_TRUE(contract->trailingAmount.startsWith(u'0')) << "a cost of 0 is shown";
    // The row has a slice although the contract covers no item; what is empty is the list of items
    // inside it.
    EXPECT_TRUE(contract->slice->itemIDs.isEmpty());
}

TEST_F(InsightDashboardsTest, ChoosingARowSetsTheWindowSliceAndFollowsIt)
{
    item("Sans série");
    save();
    InsightDashboardView view(app.services, state, InsightDashboardView::Kind::vulnerabilities);
    InsightListView* list = view.list();
    const int row = list->rowOf(QStringLiteral("Sans numéro de série"));
    ASSERT_GE(row, 0);

    // Selecting through the selection model takes the same path as a user's choice, and the slice
    // is expected in the state without any further call.
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    ASSERT_TRUE(state.dashboardSlice());
    EXPECT_EQ(state.dashboardSlice()->id, "no-serial");
    EXPECT_EQ(state.dashboardSlice()->itemIDs.size(), 1);

    // The window's slice chosen elsewhere shows here; an empty group can be chosen too.
    state.setDashboardSlice(DashboardSlice { QStringLiteral("no-maker"), QString(), {} });
    // The slice set above has only its id filled in, so the id alone leads to the row. The list
    // follows a change of the state that it didn't start.
    EXPECT_EQ(list->selectionModel()->selectedIndexes().first().row(), list->rowOf("Sans fabricant renseigné"));
    EXPECT_EQ(view.subtitle(), "1 équipement(s)");
}

TEST_F(InsightDashboardsTest, HeadersNotesAndRowsStandOneBelowTheOther)
{
    item("Sans série");
    save();
    for (const auto kind : { InsightDashboardView::Kind::vulnerabilities, InsightDashboardView::Kind::timeline }) {
        InsightDashboardView view(app.services, state, kind);
        view.resize(460, 900);
        view.show();
        InsightListView* list = view.list();
        const int lineHeight = list->fontMetrics().height();
        // bottom() of a QRect is its last pixel and not the one after. A row of height 20 at the
        // top ends at 19 and the next may start at 20, so the comparison is strict, and -1 lets
        // the first row start at 0.
        int bottom = -1;
        for (int i = 0; i < list->model()->rowCount(); ++i) {
            const QRect r = list->visualRect(list->model()->index(i, 0));
            if (!r.isValid())
                break; // below the visible part
            EXPECT_GE(r.height(), lineHeight) << int(kind) << " row " << i;
            EXPECT_GT(r.top(), bottom) << int(kind) << " row " << i << " overlaps the one above";
            bottom = r.bottom();
        }
        // If the very first row had no valid rectangle, the loop would end at once without
        // checking anything; this makes sure that at least one row was measured.
        EXPECT_GT(bottom, 0);
    }
}

TEST_F(InsightDashboardsTest, BudgetListsYearsThenReplacementsWithTheirOwnSlices)
{
    // The year 2025 appears both among the years and among the replacements, so the two rows need
    // different slice ids: "year-2025" and "replacement-2025".
    BudgetSummary summary;
    summary.years = { { 2024, 300, 100, {} }, { 2025, 0, 50, {} } };
    summary.coveredShare = 0.75;
    const QList<ReplacementYear> replacements { { 2025, 900, {} } };

    const InsightPage page = InsightRows::budget(summary, replacements, QStringLiteral("EUR"));

    EXPECT_EQ(page.subtitle, QStringLiteral("75\u00A0% du parc encore couvert"));
    EXPECT_EQ(titlesOf(page.rows, Kind::header), QStringList({ "Par année", "Renouvellement à prévoir" }));
    QStringList slices;
    // Headers and notes have no slice and are passed over, which leaves the ids of the rows that
    // can be chosen, in page order.
    for (const InsightRow& r : page.rows)
        if (r.slice)
            slices.append(r.slice->id);
    EXPECT_EQ(slices, QStringList({ "year-2024", "year-2025", "replacement-2025" }));
    EXPECT_EQ(titlesOf(page.rows, Kind::note).size(), 1);
    EXPECT_EQ(
        titlesOf(InsightRows::budget({}, {}, QStringLiteral("EUR")).rows, Kind::header), QStringList({ "Par année" }))
        << "no replacement section without replacements";
}

} // namespace
