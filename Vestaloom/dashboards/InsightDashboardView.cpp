/*
 * Shows one of three insight pages, fixed by the Kind given at construction: a title, a subtitle,
 * a list of rows and, for the budget, a chart above the list. refresh takes a page from compute,
 * which reuses the one kept with the park while it still holds and otherwise builds it from the
 * park's facts. The chosen slice lives in the window's state: a choice in the list is written
 * there, and the state's change signal comes back to mark the row, which does not report again.
 */
#include "dashboards/InsightDashboardView.h"

#include "analytics/DashboardInsights.h"
#include "analytics/LifecycleAdvice.h"
#include "dashboards/BudgetChart.h"
#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardPark.h"
#include "dashboards/InsightListView.h"
#include "dashboards/ParkCurrency.h"
#include "design/DSColor.h"
#include "design/DSEyebrow.h"
#include "design/DSFont.h"
#include "design/DSText.h"
#include "model/SharedWarrantyExtension.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ScreenBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <optional>

using VestaloomSchemaV5::SharedWarrantyExtension;

namespace
{
// A filled square in a colour token, read when painted, then its label in the row subtitle font.
class LegendSwatch : public QWidget
{
public:
    LegendSwatch(DSColorToken colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour(palette()));
        p.drawRoundedRect(rect(), 2, 2);
    }

private:
    DSColorToken m_colour;
};

QWidget* legendLabel(const QString& text, DSColorToken colour, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new LegendSwatch(colour, holder));
    row->addWidget(new DSText(text, &DSFont::rowSubtitle, &dsInkSecondary, holder));
    return holder;
}
} // namespace

InsightDashboardView::InsightDashboardView(AppServices& services, MainWindowState& state, Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_state(state)
    , m_kind(kind)
    , m_park(DashboardPark::of(services, this))
    , m_title(new DSText(QString(), &DSFont::screenTitle, &dsInk, this))
    , m_subtitle(new DSText(QString(), &DSFont::rowSubtitle, &dsInkSecondary, this))
    , m_list(new InsightListView(
          [this](const std::optional<DashboardSlice>& slice) { m_state.setDashboardSlice(slice); }, this))
{
    // Indexed by Kind, so the order must be that of the enum; the name is also the prefix of the
    // child widgets' object names.
    static const QString names[] = { DashboardIds::vulnerabilities, DashboardIds::timeline, DashboardIds::budget };
    const QString name = names[int(kind)];
    setObjectName(name);
    followScreenBackground(this);
    m_title->setObjectName(name + DashboardIds::screenTitle);
    m_subtitle->setObjectName(name + DashboardIds::screenSubtitle);
    m_list->setObjectName(name + DashboardIds::insightList);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(2);
    auto* header = new QVBoxLayout;
    header->setContentsMargins(20, 0, 20, 10);
    header->setSpacing(2);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    layout->addLayout(header);
    // Only the budget has a chart: for the other kinds m_chart stays null, and compute touches it
    // under the same test.
    if (kind == Kind::budget) {
        auto* section = new QWidget(this);
        auto* box = new QVBoxLayout(section);
        box->setContentsMargins(16, 6, 16, 10);
        box->setSpacing(8);
        box->addWidget(new DSEyebrow(appText("Valeur du parc par année d’achat"), DSEyebrow::Tone::muted, section));
        m_chart = new BudgetChart(section);
        m_chart->setObjectName(DashboardIds::budgetChart);
        box->addWidget(m_chart);
        auto* legend = new QHBoxLayout;
        legend->setSpacing(18);
        legend->addWidget(legendLabel(appText("Sous garantie"), &dsStatusValid, section));
        legend->addWidget(legendLabel(appText("Hors garantie"), &dsInkSecondary, section));
        legend->addStretch();
        box->addLayout(legend);
        layout->addWidget(section);
    }
    layout->addWidget(m_list, 1);
    connect(&state, &MainWindowState::dashboardSliceChanged, this, [this] {
        const auto& slice = m_state.dashboardSlice();
        m_list->showChosen(slice ? std::optional(slice->id) : std::nullopt);
    });
    connect(&m_park, &DashboardPark::changed, this, &InsightDashboardView::refresh);
    // The rows must be there before showChosen looks for the slice's row. The state signals only
    // later changes, so a slice already set is marked by hand.
    refresh();
    const auto& slice = state.dashboardSlice();
    m_list->showChosen(slice ? std::optional(slice->id) : std::nullopt);
}

QString InsightDashboardView::subtitle() const
{
    return m_subtitle->text();
}

namespace
{
// The pages worked out at the park's current generation, by kind: a screen made again (a sidebar
// switch back to it) shows its page without working it out again. One per park.
struct InsightPages {
    // The generation, time and currency record what the page was built from and decide whether it
    // may be used again.
    struct Page {
        quint64 generation = 0;
        QDateTime now;
        QString currency;
        InsightPage page;
        BudgetSummary summary; // the budget's chart
    };

    static InsightPages& of(DashboardPark& park) { return park.kept<InsightPages>(QStringLiteral("insight-pages")); }

    // One slot per Kind, indexed by its value; a fourth kind would need a fourth slot here and a
    // name in the constructor.
    std::optional<Page> kept[3];
};
} // namespace

// Besides returning the page it feeds the budget's chart, also when the page is reused, because a
// view made again has a new chart with no summary yet.
InsightPage InsightDashboardView::compute() const
{
    ModelContext* context = m_services.context;
    const ItemFactsIndex& facts = m_park.facts();
    const QDateTime now = m_services.now();
    const Calendar& calendar = m_services.calendar;
    const QString currency = parkCurrency(m_services);
    std::optional<InsightPages::Page>& kept = InsightPages::of(m_park).kept[int(m_kind)];
    // Statuses and years read the day; the timeline also its next event's instant.
    const auto holds = [&](const InsightPages::Page& page) {
        // A page built at 10:00 with changesAt at 15:00 still holds at 14:59 but not at 15:00, nor
        // on the next day. A clock set back before the page's time also has it rebuilt.
        return page.generation == m_park.generation() && page.currency == currency
            && calendar.startOfDay(page.now) == calendar.startOfDay(now) && page.now <= now
            && (!page.page.changesAt || now < *page.page.changesAt);
    };
    if (!kept || !holds(*kept)) {
        // Built aside and moved into the slot once complete, so the slot holds a whole page or
        // what it had before.
        InsightPages::Page page { m_park.generation(), now, currency, {}, {} };
        switch (m_kind) {
        case Kind::vulnerabilities:
            page.page = InsightRows::vulnerabilities(facts.all(), now, calendar);
            break;
        // Works from the items themselves and the shared extensions; without a context the list of
        // extensions is empty.
        case Kind::timeline:
            page.page = InsightRows::timeline(facts.items(),
                context ? context->fetch<SharedWarrantyExtension>() : QList<SharedWarrantyExtension*> {}, now, calendar,
                currency);
            break;
        case Kind::budget:
            // The one summary goes to both the rows and the chart, so the two are drawn from the
            // same figures.
            page.summary = DashboardInsights::budgetFromFacts(facts.all(), now, calendar);
            page.page = InsightRows::budget(
                page.summary, LifecycleAdvice::replacementBudgetFromFacts(facts.all(), 5, now, calendar), currency);
            break;
        }
        kept = std::move(page);
    }
    if (m_kind == Kind::budget)
        static_cast<BudgetChart*>(m_chart)->setSummary(kept->summary);
    return kept->page;
}

void InsightDashboardView::refresh()
{
    const InsightPage page = compute();
    m_title->setText(page.title);
    m_subtitle->setText(page.subtitle);
    // A chosen slice that has no row in the new page leaves the list without a selection; the
    // window's slice stays as it was.
    m_list->setRows(page.rows);
}
