/*
 * Keeps a table's selection as a set of ids and derives from it the available actions, the menu
 * entries and the record the main window browses. Changes run both ways: setSelection pushes a
 * single selected row to the window, and a change made by the window comes back through
 * followBrowsed. The model supplies the displayed rows, which decide the ids that count. Deletion
 * goes from requestDelete, which only emits a signal, to confirmDelete and then deleteSelected.
 */
#include "reference/ReferenceTableFrame.h"

#include "models/MainWindowState.h"
#include "persistence/ModelContext.h"
#include "persistence/PersistenceError.h"
#include "reference/ReferenceTableModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "shell/PromptService.h"

ReferenceTableFrame::ReferenceTableFrame(
    AppServices& services, ReferenceTableSpec spec, MainWindowState* window, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_window(window)
    , m_model(new ReferenceTableModel(services, std::move(spec), this))
{
    // The displayed rows decide which selected ids count.
    connect(m_model, &ReferenceTableModel::rowsReplaced, this, &ReferenceTableFrame::actionsChanged);
    // The window may keep its record (the user went on typing in its page) or change it later
    // (once the input is abandoned): the highlighted row follows the record shown.
    if (m_window)
        connect(m_window, &MainWindowState::browsedChanged, this,
            [this](MainWindowState::Browsed which, const std::optional<QUuid>& id) {
                // The member function is named explicitly because the constructor parameter of the
                // same name has been moved from. The flag ignores the echo of this table's own
                // change, which setSelection handles itself.
                if (which == this->spec().browsed && !m_settingBrowsed)
                    followBrowsed(id);
            });
}

void ReferenceTableFrame::followBrowsed(const std::optional<QUuid>& id)
{
    const QSet<QUuid> shown = id ? QSet<QUuid> { *id } : QSet<QUuid> {};
    // Several selected rows go with no browsed record, so a window that shows none does not
    // contradict them and they stay selected.
    if (m_selection == shown || (!id && m_selection.size() > 1))
        return;
    m_selection = shown;
    emit selectionChanged();
    emit actionsChanged();
}

const ReferenceTableSpec& ReferenceTableFrame::spec() const
{
    return m_model->spec();
}

void ReferenceTableFrame::setSelection(const QSet<QUuid>& ids)
{
    if (ids == m_selection)
        return;
    // Stored before anything else because selectedIds reads it. If A is browsed and B is selected
    // but the window keeps A, followBrowsed puts the selection back to A and sends the signals.
    m_selection = ids;
    const QList<QUuid> selected = selectedIds();
    const std::optional<QUuid> wanted = selected.size() == 1 ? std::optional(selected.first()) : std::nullopt;
    setBrowsed(wanted);
    if (m_window && m_window->browsed(spec().browsed) != wanted) {
        followBrowsed(m_window->browsed(spec().browsed)); // the window kept its record
        return;
    }
    emit selectionChanged();
    emit actionsChanged();
}

QList<QUuid> ReferenceTableFrame::selectedIds() const
{
    QList<QUuid> ids;
    if (m_selection.isEmpty())
        return ids;
    if (m_selection.size() < 64) {
        // A few ids: find their rows instead of walking every displayed row.
        QList<QPair<int, QUuid>> rows;
        // A set has no order, so rows are collected and sorted. With A in row 7, B in row 2 and C
        // not displayed, the result is B, A.
        for (const QUuid& id : m_selection)
            if (const int row = m_model->rowOf(id); row >= 0)
                rows.append({ row, id });
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& r : rows)
            ids.append(r.second);
        return ids;
    }
    // For a large selection, one pass over the displayed rows gives the ids already in order.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_selection.contains(m_model->idAt(row)))
            ids.append(m_model->idAt(row));
    return ids;
}

QList<PersistentModel*> ReferenceTableFrame::selectedRecords() const
{
    QList<PersistentModel*> records;
    // Each id was just found among the displayed rows, so rowOf does not return -1 here and the
    // list holds no null record.
    for (const QUuid& id : selectedIds())
        records.append(m_model->recordAt(m_model->rowOf(id)));
    return records;
}

ReferenceActions ReferenceTableFrame::actions() const
{
    ReferenceActions actions;
    // The method is const but the actions are not, hence the casts. The functions capture this
    // frame and must not outlive it; an unset one means the action is unavailable.
    actions.add = [this] { const_cast<ReferenceTableFrame*>(this)->add(); };
    const qsizetype count = selectedIds().size();
    if (count == 1)
        actions.edit = [this] { const_cast<ReferenceTableFrame*>(this)->edit(); };
    if (count >= 1)
        actions.remove = [this] { const_cast<ReferenceTableFrame*>(this)->requestDelete(); };
    return actions;
}

void ReferenceTableFrame::add()
{
    if (addOverride) {
        addOverride();
        return;
    }
    emit editorRequested({ QUuid::createUuid(), std::nullopt });
}

void ReferenceTableFrame::edit()
{
    const QList<QUuid> ids = selectedIds();
    if (!ids.isEmpty())
        emit editorRequested({ QUuid::createUuid(), ids.first() });
}

void ReferenceTableFrame::editById(const QUuid& id)
{
    // A row that the search hides, or that is gone, opens no editor.
    if (m_model->rowOf(id) >= 0)
        emit editorRequested({ QUuid::createUuid(), id });
}

void ReferenceTableFrame::requestDelete()
{
    emit deleteRequested();
}

QList<QUuid> ReferenceTableFrame::menuTargets(const std::optional<QUuid>& clicked) const
{
    if (!clicked)
        return {};
    // A click inside the selection acts on its displayed rows only, so the result can be shorter
    // than the selection.
    if (m_selection.contains(*clicked))
        return selectedIds();
    return { *clicked };
}

QList<ReferenceMenuEntry> ReferenceTableFrame::menuEntries(const QList<QUuid>& targets)
{
    QList<ReferenceMenuEntry> entries;
    if (targets.isEmpty())
        return entries;
    const QSet<QUuid> set(targets.begin(), targets.end());
    if (targets.size() == 1) {
        const QUuid id = targets.first();
        entries.append({ appText("Modifier"), [this, set, id] {
                            // The id is passed on explicitly because setSelection may end on
                            // another record when the window keeps its own; edit() would then open
                            // that one.
                            setSelection(set);
                            editById(id);
                        } });
    }
    if (ownMenuEntries)
        entries.append(ownMenuEntries(targets));
    entries.append({ appText("Supprimer la fiche…"),
        [this, set] {
            setSelection(set);
            requestDelete();
        },
        true });
    return entries;
}

void ReferenceTableFrame::confirmDelete()
{
    PromptService::Alert alert;
    alert.title = spec().deleteTitle;
    alert.message = spec().deleteMessage;
    alert.buttons = { { appText("Supprimer"), PromptService::Role::destructive,
                          QStringLiteral("vestaloom.reference.delete.confirm") },
        { appText("Annuler"), PromptService::Role::cancel, QString() } };
    alert.identifier = QStringLiteral("vestaloom.reference.delete.dialog");
    // The answer is the button's position in the list above, so "Supprimer" has to stay first.
    if (m_services.prompts->ask(m_dialogParent, alert) == 0)
        deleteSelected();
}

void ReferenceTableFrame::deleteSelected()
{
    ModelContext* context = m_services.context;
    const QList<PersistentModel*> records = selectedRecords();
    if (context && !records.isEmpty()) {
        // Runs while the records are still in the context, since the hook may need to read them to
        // prepare its undo.
        const std::function<void()> undo = beforeDelete ? beforeDelete(records) : std::function<void()>();
        for (PersistentModel* record : records)
            context->remove(record);
        try {
            context->save();
        } catch (const std::exception& error) {
            // The report comes before the undo because it rolls the context back; the hook's own
            // step is reverted on top of that.
            m_services.failedSaves->report(*context, error, m_dialogParent);
            if (undo)
                undo();
        }
    }
    // Emptied before the window is told. setBrowsed mutes followBrowsed, so the two signals below
    // announce the change.
    m_selection.clear();
    setBrowsed(std::nullopt);
    emit selectionChanged();
    emit actionsChanged();
}

void ReferenceTableFrame::setBrowsed(const std::optional<QUuid>& id)
{
    if (!m_window)
        return;
    // The window's signal arrives during the call, as both objects live on one thread, so the flag
    // needs to be set only around it.
    m_settingBrowsed = true;
    m_window->setBrowsed(spec().browsed, id);
    m_settingBrowsed = false;
}
