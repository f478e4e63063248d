/*
 * Supplies the home dashboard with its tiles, chart rows and recent items, and with the selection
 * behind them. refresh() copies everything from the shared park into the model and then emits
 * dataChanged(); it runs at construction, on park changes while the model is not parked, and on
 * return from being parked. The rows are kept with the park under its generation number, so
 * prepare() can work them out before a model exists. The selection is not stored here: it is read
 * from and written to the window's state, whose change signal is passed on.
 */
#include "dashboards/HomeDashboardModel.h"

#include "dashboards/DashboardPark.h"
#include "dashboards/ParkCurrency.h"
#include "format/Formatting.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"

#include <optional>

using VestaloomSchemaV5::WarrantyItem;

HomeDashboardModel::HomeDashboardModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_park(DashboardPark::of(services, this))
{
    connect(&state, &MainWindowState::dashboardSelectionChanged, this, &HomeDashboardModel::selectionChanged);
    // A parked model lets changes go by without noting them; setParked(false) makes up for that
    // with one refresh.
    connect(&m_park, &DashboardPark::changed, this, [this] {
        if (!m_parked)
            refresh();
    });
    refresh();
}

void HomeDashboardModel::setParked(bool parked)
{
    // Only the step from parked to not parked counts, so repeating setParked(false) does not
    // refresh again.
    const bool back = m_parked && !parked;
    m_parked = parked;
    // The rows are kept per generation of the park: unchanged, this costs the tiles' texts only.
    if (back)
        refresh();
}

namespace
{
// The chart rows and recent items worked out at the park's current generation: a home dashboard
// made again (a sidebar switch back to it) shows them without working them out again.
struct HomeRows {
    // Empty until the first update, so it equals no generation and the rows are worked out then.
    std::optional<quint64> generation;
    qsizetype activeCount = 0;
    QList<StatusCount> statusCounts;
    QList<NamedCount> categoryCounts;
    QList<NamedAmount> brandValues;
    // Plain pointers to the items, which are not owned here.
    QList<WarrantyItem*> recent;

    // Brings the rows to the park's generation.
    void update(DashboardPark& park)
    {
        const DashboardParkReading& reading = park.figures();
        if (generation == park.generation())
            return;
        const ItemFactsIndex& facts = park.facts();
        // These pointers lead into the park's facts and are used only within this call; the
        // category and brand rows keep names and numbers of their own.
        const QList<const ItemFacts*> active = DashboardRows::activeItems(facts.all());
        activeCount = active.size();
        statusCounts = DashboardRows::statusCounts(reading);
        categoryCounts = DashboardRows::categoryCounts(active);
        brandValues = DashboardRows::brandValues(active);
        recent = DashboardRows::recentItems(facts.all());
        // Set last, so the rows count as current only once all of them have been replaced.
        generation = park.generation();
    }

    static HomeRows& of(DashboardPark& park) { return park.kept<HomeRows>(QStringLiteral("home-rows")); }
};
} // namespace

void HomeDashboardModel::prepare(AppServices& services)
{
    // Without a context there is nothing to read, and the rows are left to the first refresh().
    if (services.context)
        HomeRows::of(DashboardPark::of(services, nullptr)).update(DashboardPark::of(services, nullptr));
}

void HomeDashboardModel::refresh()
{
    // The figures alone: none of them depends on the park's order.
    const DashboardParkReading& park = m_park.figures();
    HomeRows& rows = HomeRows::of(m_park);
    rows.update(m_park);
    // Kept as a member because brandChartValue() formats its amounts later, outside refresh().
    m_currency = parkCurrency(m_services);
    const WarrantyDashboardSnapshot& snapshot = park.snapshot;
    using S = DashboardSelection;
    const auto count = [](qint64 n) { return QString::number(n); };
    // Each tile pairs its text with the selection it stands for. The first two both carry all(),
    // so they compare equal by selection.
    m_tiles = {
        { QStringLiteral("equipements"), appText("Équipements"), count(rows.activeCount), S::all() },
        { QStringLiteral("valeur-couverte"), appText("Valeur couverte"),
            Formatting::currency(snapshot.coveredValue, m_currency), S::all() },
        { QStringLiteral("sous-7-jours"), appText("Sous 7 jours"), count(snapshot.expiringWithin7Days),
            S::expirationWindow(7) },
        { QStringLiteral("sous-30-jours"), appText("Sous 30 jours"), count(snapshot.expiringWithin30Days),
            S::expirationWindow(30) },
        { QStringLiteral("sous-90-jours"), appText("Sous 90 jours"), count(snapshot.expiringWithin90Days),
            S::expirationWindow(90) },
        { QStringLiteral("a-renouveler"), appText("À renouveler"), count(snapshot.renewalsRequired),
            S::ofStatus(WarrantyStatus::renewalRequired) },
        { QStringLiteral("a-remplacer"), appText("À remplacer"), count(park.replacementsDue),
            S::replacementWindow(12) },
    };
    m_statusCounts = rows.statusCounts;
    m_categoryCounts = rows.categoryCounts;
    m_brandValues = rows.brandValues;
    m_recent = rows.recent;
    // Emitted after the last list is in place, so a listener never reads new tiles beside old
    // rows.
    emit dataChanged();
}

OptionalSelection HomeDashboardModel::selection() const
{
    return DashboardSelections::fromVariant(m_state.dashboardSelection());
}

void HomeDashboardModel::select(const DashboardSelection& selection)
{
    // Sets the selection outright: choosing the current one again keeps it, unlike toggle().
    m_state.setDashboardSelection(DashboardSelections::toVariant(selection));
}

void HomeDashboardModel::toggle(const DashboardSelection& selection)
{
    // The parameter hides the method of the same name, hence this->. Nothing is changed in the
    // model itself; the news comes back through the state's signal.
    m_state.setDashboardSelection(
        DashboardSelections::toVariant(DashboardSelections::toggled(this->selection(), selection)));
}

void HomeDashboardModel::toggleStatusNamed(const QString& name)
{
    // Finds the status by its displayed name, so the name has to be in the current language; one
    // that fits no status changes nothing.
    for (WarrantyStatus s : allCases<WarrantyStatus>())
        if (localizedName(s) == name) {
            toggle(DashboardSelection::ofStatus(s));
            return;
        }
}

QString HomeDashboardModel::statusChartValue() const
{
    QStringList parts;
    for (const StatusCount& row : m_statusCounts)
        parts.append(localizedName(row.status) + QStringLiteral(" : ") + QString::number(row.count));
    return parts.join(QStringLiteral(", "));
}

QString HomeDashboardModel::categoryChartValue() const
{
    // Rows of Cuisine with 3 and Salon with 2 read "Cuisine : 3, Salon : 2"; without rows the text
    // is empty.
    QStringList parts;
    for (const NamedCount& row : m_categoryCounts)
        parts.append(row.name + QStringLiteral(" : ") + QString::number(row.count));
    return parts.join(QStringLiteral(", "));
}

QString HomeDashboardModel::brandChartValue() const
{
    // Follows the order of the rows, with each amount written in the currency of the last refresh.
    QStringList parts;
    for (const NamedAmount& row : m_brandValues)
        parts.append(row.name + QStringLiteral(" : ") + Formatting::currency(row.amount, m_currency));
    return parts.join(QStringLiteral(", "));
}
