/*
 * Gives the detail page its texts and figures for one repair case and carries out its changes.
 * Only the case's id is held: the readers look the case up again, and through it the item, so they
 * return empty or fallback values once it is gone. The history is the exception, a cached list of
 * event pointers that loadHistory refills. Writers change the fetched object, save through the
 * context or the repository, hand exceptions to report and, except for a deletion, end by emitting
 * changed so that the page reads everything again.
 */
#include "dashboards/RepairCaseDetailModel.h"

#include "analytics/LifecycleAdvice.h"
#include "dashboards/ParkCurrency.h"
#include "dashboards/StoreWatch.h"
#include "format/Formatting.h"
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "store/RepairCaseRepository.h"

using VestaloomSchemaV5::WarrantyItem;

RepairCaseDetailModel::RepairCaseDetailModel(
    AppServices& services, MainWindowState* state, const QUuid& caseId, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(state)
    , m_caseId(caseId)
{
    StoreWatch::onChange(services.context, StoreWatch::Scope::repairs, this, [this] { emit changed(); });
    // The changed signal sent from here reaches nobody, since no one can be connected during
    // construction; the owner has to do its first read itself.
    loadHistory();
}

RepairCase* RepairCaseDetailModel::repairCase() const
{
    if (!m_services.context)
        return nullptr;
    // The fetch stops at one match, as the id names a single case. Null means no context or no
    // such case, so callers test the result each time.
    const auto found
        = m_services.context->fetch<RepairCase>({ [this](const RepairCase& c) { return c.id() == m_caseId; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}

WarrantyItem* RepairCaseDetailModel::item() const
{
    const RepairCase* c = repairCase();
    if (!c)
        return nullptr;
    const QUuid itemId = c->itemID();
    // The context is used without another test because a case was found, which repairCase() can do
    // only with a context.
    const auto found
        = m_services.context->fetch<WarrantyItem>({ [&](const WarrantyItem& i) { return i.id() == itemId; }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}

QString RepairCaseDetailModel::navigationTitle() const
{
    const WarrantyItem* i = item();
    return i ? i->title() : appText("Réparations");
}

QString RepairCaseDetailModel::headerTitle() const
{
    const WarrantyItem* i = item();
    return i ? i->title() : appText("Appareil inconnu");
}

QString RepairCaseDetailModel::headerSubtitle() const
{
    const RepairCase* c = repairCase();
    return c ? appText("%@ · %@", { localizedName(c->kind()), localizedName(c->status()) }) : QString();
}

QList<RepairCaseDetailModel::Detail> RepairCaseDetailModel::details() const
{
    const RepairCase* c = repairCase();
    if (!c)
        return {};
    const QTimeZone zone = m_services.calendar.timeZone();
    QList<Detail> rows { { appText("Ouvert le"), Formatting::mediumDate(c->openedAt(), zone) } };
    // A missing name and an empty one are treated alike: neither gets a row.
    if (c->providerName() && !c->providerName()->isEmpty())
        rows.append({ appText("Organisme"), *c->providerName() });
    if (c->referenceNumber() && !c->referenceNumber()->isEmpty())
        rows.append({ appText("N° de contrat"), *c->referenceNumber() });
    if (c->closedAt())
        rows.append({ appText("Fin"), Formatting::mediumDate(*c->closedAt(), zone) });
    return rows;
}

QString RepairCaseDetailModel::summary() const
{
    const RepairCase* c = repairCase();
    return c ? c->summary() : QString();
}

std::optional<double> RepairCaseDetailModel::cost() const
{
    const RepairCase* c = repairCase();
    return c ? c->cost() : std::nullopt;
}

void RepairCaseDetailModel::setCost(const std::optional<double>& cost)
{
    RepairCase* c = repairCase();
    // Equal values stop here, two empty ones included, so a field that repeats the stored quote
    // causes no save and no further changed signal. An empty quote and a quote of 0 do differ.
    if (!c || c->cost() == cost)
        return;
    c->setCost(cost);
    try {
        m_services.context->save();
    } catch (const std::exception& error) {
        report(error);
    }
    // Sent after a failed save too, so the page shows what the context then holds instead of the
    // rejected input.
    emit changed();
}

std::optional<RepairVerdict> RepairCaseDetailModel::verdict() const
{
    const auto quote = cost();
    const WarrantyItem* i = item();
    // A verdict compares the quote with the item, so both must be there.
    if (!quote || !i)
        return std::nullopt;
    return LifecycleAdvice::verdict(*quote, *i, m_services.now(), m_services.calendar);
}

QString RepairCaseDetailModel::currency() const
{
    return parkCurrency(m_services);
}

QList<RepairCaseStatus> RepairCaseDetailModel::moves() const
{
    const RepairCase* c = repairCase();
    // A closed case offers no moves, which is also what hides the page's panel for them.
    if (!c || isClosed(c->status()))
        return {};
    QList<RepairCaseStatus> others;
    for (RepairCaseStatus s : allCases<RepairCaseStatus>())
        if (s != c->status())
            others.append(s);
    return others;
}

void RepairCaseDetailModel::move(RepairCaseStatus status)
{
    RepairCase* c = repairCase();
    if (!c)
        return;
    // Each step reads the clock on its own.
    c->setStatus(status);
    c->setUpdatedAt(m_services.now());
    // Moving to a closed status stamps the closing date; moving to an open one erases any earlier
    // date, so the date and the status agree.
    c->setClosedAt(isClosed(status) ? std::optional(m_services.now()) : std::nullopt);
    try {
        SwiftDataRepairCaseRepository(*m_services.context)
            .insert(std::make_unique<RepairCaseEvent>(
                QUuid::createUuid(), m_caseId, status, m_services.now(), std::nullopt));
    } catch (const std::exception& error) {
        // The rollback undoes the move with its event.
        report(error);
    }
    // Reloaded after success and failure alike, which also emits the changed signal for the new
    // status.
    loadHistory();
}

void RepairCaseDetailModel::loadHistory()
{
    // Emptied first, so a failed fetch leaves an empty history and not the previous list.
    m_history.clear();
    if (m_services.context) {
        try {
            m_history = SwiftDataRepairCaseRepository(*m_services.context).fetchTimeline(m_caseId);
        } catch (const std::exception& error) {
            report(error);
        }
    }
    emit changed();
}

void RepairCaseDetailModel::remove()
{
    RepairCase* c = repairCase();
    if (!c)
        return;
    try {
        SwiftDataRepairCaseRepository(*m_services.context).remove(c);
    } catch (const std::exception& error) {
        report(error);
        // After a failure the case still exists, so the history and the window's selection are
        // left as they were.
        return;
    }
    // The events are deleted with their case, so the cached pointers must be dropped before anyone
    // reads them.
    m_history.clear();
    if (m_state)
        m_state->setBrowsed(MainWindowState::Browsed::repairCase, std::nullopt);
}

void RepairCaseDetailModel::report(const std::exception& error)
{
    // The reporter works on the context, so both must be present for a failure to be reported.
    if (m_services.failedSaves && m_services.context)
        m_services.failedSaves->report(*m_services.context, error, m_alertParent);
}
