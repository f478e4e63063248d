#include "dashboards/RepairsDashboardModel.h"

#include "dashboards/StoreWatch.h"
#include "model/RepairCase.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"

#include <QHash>
#include <QSet>

using VestaloomSchemaV5::WarrantyItem;

RepairsDashboardModel::RepairsDashboardModel(AppServices& services, MainWindowState& state, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
{
    connect(&state, &MainWindowState::browsedChanged, this, [this](MainWindowState::Browsed which) {
        if (which == MainWindowState::Browsed::repairCase)
            emit chosenChanged();
    });
    StoreWatch::onChange(services.context, StoreWatch::Scope::repairs, this, [this] { refresh(); });
    refresh();
}

qint64 RepairsDashboardModel::daysOpen(const QDateTime& openedAt, const QDateTime& now, const Calendar& calendar)
{
    return calendar.daysBetween(openedAt, now);
}

void RepairsDashboardModel::refresh()
{
    m_counts = QList<qint64>(allCases<RepairCaseStatus>().size(), 0);
    m_open.clear();
    ModelContext* context = m_services.context;
    if (context) {
        // Newest opening first; equal openings by identifier, so the order never flickers.
        const QList<RepairCase*> cases = context->fetch<RepairCase>(
            { {}, { [](const RepairCase& a, const RepairCase& b) {
                 const qint64 x = a.openedAt().toMSecsSinceEpoch(), y = b.openedAt().toMSecsSinceEpoch();
                 return x != y ? (x > y ? -1 : 1) : QString::compare(a.id().toString(), b.id().toString());
             } },
                {} });
        // Only the titles of the open cases' items are kept, not one per item of the park.
        QSet<QUuid> wanted;
        for (const RepairCase* c : cases)
            if (!isClosed(c->status()))
                wanted.insert(c->itemID());
        QHash<QUuid, QString> titles;
        for (const WarrantyItem* item : context->fetch<WarrantyItem>()) {
            if (titles.size() == wanted.size())
                break;
            if (wanted.contains(item->id()))
                titles.insert(item->id(), item->title());
        }
        const QDateTime now = m_services.now();
        for (const RepairCase* c : cases) {
            const RepairCaseStatus status = c->status();
            ++m_counts[int(status)];
            if (isClosed(status))
                continue;
            const auto title = titles.constFind(c->itemID());
            m_open.append({ c->id(),
                c->kind() == RepairCaseKind::repair ? QStringLiteral("wrench.and.screwdriver")
                                                    : QStringLiteral("shield.lefthalf.filled"),
                title != titles.constEnd() ? *title : appText("Appareil inconnu"),
                appText("%@ · %@", { localizedName(c->kind()), localizedName(status) }),
                appText("%lld jour(s)", { QString::number(daysOpen(c->openedAt(), now, m_services.calendar)) }) });
        }
    }
    emit changed();
}

QString RepairsDashboardModel::subtitle() const
{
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

void RepairsDashboardModel::startNewCase()
{
    m_state.setFlag(MainWindowState::Flag::showingRepairEditor, true);
}
