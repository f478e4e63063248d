// The shared behaviour of the reference tables: selection by id, actions, context menu, deletion.
#pragma once

#include "models/ListActions.h"
#include "reference/ReferenceTableSpec.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class ReferenceTableModel;
class QWidget;

// Opens one editor sheet; every request carries a fresh id, so the same record asked twice
// opens two fresh sheets.
struct EditorRequest {
    QUuid id;
    std::optional<QUuid> value; // none: a new record
};

Q_DECLARE_METATYPE(EditorRequest)

// An entry of the table's context menu.
struct ReferenceMenuEntry {
    QString text;
    std::function<void()> run;
    bool destructive = false;
    bool checkable = false;
    bool checked = false;
};

// Holds `selection` (ids, possibly of rows the search hides or that no longer exist; those are
// ignored by every operation), the delete confirmation and the editor requests. The selected
// rows are the displayed rows whose id is selected, in displayed order. The browsed record of
// the main window follows each change of the selection: the one selected row, else none.
class ReferenceTableFrame : public QObject
{
    Q_OBJECT
public:
    ReferenceTableFrame(
        AppServices& services, ReferenceTableSpec spec, MainWindowState* window, QObject* parent = nullptr);

    ReferenceTableModel& model() const { return *m_model; }
    const ReferenceTableSpec& spec() const;
    AppServices& services() const { return m_services; }
    MainWindowState* window() const { return m_window; }

    const QSet<QUuid>& selection() const { return m_selection; }
    void setSelection(const QSet<QUuid>& ids);
    QList<QUuid> selectedIds() const;
    QList<PersistentModel*> selectedRecords() const;

    // add always; edit while exactly one displayed row is selected; remove while at least one.
    ReferenceActions actions() const;
    void add();
    void edit();
    void editById(const QUuid& id);
    void requestDelete();

    // The ids a context menu opened on `clicked` acts on: the whole selection when it holds the
    // clicked row, else that row alone; nothing on an empty area.
    QList<QUuid> menuTargets(const std::optional<QUuid>& clicked) const;
    QList<ReferenceMenuEntry> menuEntries(const QList<QUuid>& targets);

    // Asks the table's confirmation ("Supprimer" / "Annuler") and deletes on "Supprimer".
    void confirmDelete();
    // Deletes the selected rows, saves once, reports a failure (which rolls back), and in every
    // case empties the selection and the browsed record.
    void deleteSelected();

    void setDialogParent(QWidget* parent) { m_dialogParent = parent; }
    QWidget* dialogParent() const { return m_dialogParent; }
    void setBrowsed(const std::optional<QUuid>& id);

    // Hooks of the tables that differ: what "add" does; entries between "Modifier" and
    // "Supprimer la fiche…"; a step before a delete that returns how to undo it when the save fails.
    std::function<void()> addOverride;
    std::function<QList<ReferenceMenuEntry>(const QList<QUuid>&)> ownMenuEntries;
    std::function<std::function<void()>(const QList<PersistentModel*>&)> beforeDelete;

signals:
    void selectionChanged();
    void actionsChanged();
    void editorRequested(const EditorRequest& request);
    void deleteRequested();

private:
    void followBrowsed(const std::optional<QUuid>& id);

    AppServices& m_services;
    MainWindowState* m_window;
    ReferenceTableModel* m_model;
    QSet<QUuid> m_selection;
    QWidget* m_dialogParent = nullptr;
    bool m_settingBrowsed = false; // the window's change is this table's own
};
