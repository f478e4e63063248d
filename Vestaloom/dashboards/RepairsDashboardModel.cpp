/*
 * Turns the stored repair cases into figures ready to show: a count for each status and a list of
 * rows for the cases not closed. A store change or a direct call runs refresh(), which rebuilds
 * both from nothing and then emits changed. The selection is not kept here: choose() writes it to
 * the window state, whose signal comes back as chosenChanged.
 */
#include "dashboards/RepairsDashboardModel.h"

#include "dashboards/DashboardPark.h"
#include "dashboards/StoreWatch.h"
#include "model/RepairCase.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"

RepairsDashboardModel::RepairsDashboardModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_park(DashboardPark::of(services, this))
{
    // The window state reports several kinds of browsed object through one signal; the others are
    // dropped here.
    connect(&state, &MainWindowState::browsedChanged, this, [this](MainWindowState::Browsed which) {
        if (which == MainWindowState::Browsed::repairCase)
            emit chosenChanged();
    });
    StoreWatch::onChange(services.context, StoreWatch::Scope::repairs, this, [this] { refresh(); });
    // Emits changed before anyone can be connected, so a view has to read the first figures
    // itself.
    refresh();
}

// The current time is an argument, so the result does not depend on when the call is made.
qint64 RepairsDashboardModel::daysOpen(const QDateTime& openedAt, const QDateTime& now, const Calendar& calendar)
{
    return calendar.daysBetween(openedAt, now);
}

void RepairsDashboardModel::refresh()
{
    // One zero for each status, so a status without cases still has a count. The status value is
    // the index below and must stay under this size.
    m_counts = QList<qint64>(allCases<RepairCaseStatus>().size(), 0);
    m_open.clear();
    ModelContext* context = m_services.context;
    // Without a context the counts stay at zero and the list stays empty, but changed is still
    // emitted.
    if (context) {
        // Newest opening first; equal openings by identifier, so the order never flickers.
        const QList<RepairCase*> cases = context->fetch<RepairCase>(
            { {}, { [](const RepairCase& a, const RepairCase& b) {
                 const qint64 x = a.openedAt().toMSecsSinceEpoch(), y = b.openedAt().toMSecsSinceEpoch();
                 // A negative result puts a first: with x = 2000 and y = 1000, a is the later
                 // opening and comes before b.
                 return x != y ? (x > y ? -1 : 1) : QString::compare(a.id().toString(), b.id().toString());
             } },
                {} });
        // Read once, so all the rows count their days to the same instant.
        const QDateTime now = m_services.now();
        for (const RepairCase* c : cases) {
            const RepairCaseStatus status = c->status();
            // Counted before the closed cases are skipped: they appear in the counts but not in
            // the list.
            ++m_counts[int(status)];
            if (isClosed(status))
                continue;
            // Null when the item is not among the known facts; the case is then listed under a
            // substitute title.
            const ItemFacts* item = m_park.facts().find(c->itemID());
            m_open.append({ c->id(),
                c->kind() == RepairCaseKind::repair ? QStringLiteral("wrench.and.screwdriver")
                                                    : QStringLiteral("shield.lefthalf.filled"),
                item ? item->title : appText("Appareil inconnu"),
                appText("%@ · %@", { localizedName(c->kind()), localizedName(status) }),
                appText("%lld jour(s)", { QString::number(daysOpen(c->openedAt(), now, m_services.calendar)) }) });
        }
    }
    emit changed();
}

QString RepairsDashboardModel::subtitle() const
{
    // Counts the open cases as of the last refresh(), so closed ones are left out.
    return appText("%lld dossier(s) en cours", { QString::number(m_open.size()) });
}

std::optional<QUuid> RepairsDashboardModel::chosen() const
{
    return m_state.browsed(MainWindowState::Browsed::repairCase);
}

void RepairsDashboardModel::choose(const std::optional<QUuid>& id)
{
    m_state.setBrowsed(MainWindowState::Browsed::repairCase, id);
}

// Only raises the flag; no editor is created here.
void RepairsDashboardModel::startNewCase()
{
    m_state.setFlag(MainWindowState::Flag::showingRepairEditor, true);
}
