/*
 * Lays out one reference table over a frame and its model, and keeps the widgets in step with
 * both. Typing and header clicks go straight to the model, while buttons, menu entries and editor
 * requests pass through the frame, which holds the selection as record ids. Selection travels both
 * ways between table and frame, and m_syncing stops the echo. When the frame's actions change, the
 * buttons are enabled anew and the actions are published again to the window.
 */
#include "reference/ReferenceTableView.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSText.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceTableFrame.h"
#include "reference/ReferenceTableModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FocusedValues.h"
#include "shell/ScreenBackground.h"
#include "shell/ScreenFactories.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QToolButton* toolbarButton(const QString& title, const QString& symbol, const QString& identifier, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(identifier);
    button->setText(title);
    button->setAccessibleName(title);
    button->setToolTip(title);
    DSSymbol::setButtonSymbol(button, symbol);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}
} // namespace

ReferenceTableView::ReferenceTableView(ReferenceTableFrame* frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(frame)
    , m_search(new QLineEdit(this))
    , m_toolbar(new QHBoxLayout())
    , m_add(toolbarButton(appText("Ajouter"), QStringLiteral("plus"), ReferenceIds::add, this))
    , m_edit(toolbarButton(appText("Modifier"), QStringLiteral("pencil"), ReferenceIds::edit, this))
    , m_remove(toolbarButton(appText("Supprimer"), QStringLiteral("trash"), ReferenceIds::remove, this))
    , m_table(new QTableView(this))
{
    // Makes the frame a child of the view, so Qt deletes it with the view but after the destructor
    // body has run.
    m_frame->setParent(this);
    m_frame->setDialogParent(this);
    followScreenBackground(this);
    const ReferenceTableSpec& spec = m_frame->spec();
    ReferenceTableModel& model = m_frame->model();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(6);
    auto* title = new DSText(spec.title, &DSFont::screenTitle, &dsInk, this);
    title->setObjectName(ReferenceIds::title);
    title->setContentsMargins(14, 0, 14, 0);
    auto* subtitle = new DSText(spec.subtitle, &DSFont::rowSubtitle, &dsInkSecondary, this);
    subtitle->setContentsMargins(14, 0, 14, 0);
    layout->addWidget(title);
    layout->addWidget(subtitle);

    m_search->setObjectName(ReferenceIds::search);
    m_search->setPlaceholderText(appText("Rechercher"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setClearButtonEnabled(true);
    m_toolbar->setContentsMargins(12, 0, 12, 0);
    m_toolbar->setSpacing(2);
    m_toolbar->addWidget(m_search, 1);
    m_toolbar->addWidget(m_add);
    m_toolbar->addWidget(m_edit);
    m_toolbar->addWidget(m_remove);
    layout->addLayout(m_toolbar);
    dsDestructiveRole(m_remove);

    m_table->setObjectName(ReferenceIds::table);
    // Has to come before the column loop and the selection connection: header sections exist only
    // once the model supplies columns, and setModel installs a new selection model, which would
    // leave an earlier connection on the old one.
    m_table->setModel(&model);
    // viewSelectionChanged depends on this: selectedRows() returns only rows whose every column is
    // selected, so picking single cells would yield no ids.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setIconSize(QSize(16, 16));
    m_table->verticalHeader()->hide();
    // The hidden vertical header still rules the row height, here a constant 28 pixels.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    QHeaderView* header = m_table->horizontalHeader();
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // The last column fills the width left over, overriding the resize mode the loop may give it.
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(60);
    for (int c = 0; c < spec.columns.size(); ++c) {
        const ReferenceColumn& column = spec.columns.at(c);
        // A fixed width wins and locks the column; otherwise the ideal width, then the minimum
        // raised to at least 200, then plain 200. With no ideal width, a minimum of 120 gives
        // max(120, 200) = 200 and a minimum of 260 gives 260. Columns without a fixed width can
        // still be dragged by the user.
        if (column.fixedWidth > 0) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, column.fixedWidth);
        } else if (column.idealWidth > 0 || column.minimumWidth > 0) {
            header->resizeSection(c, column.idealWidth > 0 ? column.idealWidth : std::max(column.minimumWidth, 200));
        } else {
            header->resizeSection(c, 200);
        }
    }
    dsSelectionTint(m_table);
    layout->addWidget(m_table, 1);

    connect(m_search, &QLineEdit::textChanged, &model, &ReferenceTableModel::setSearch);
    // Connected before showIndicator on the same signal. Slots run in connection order, so the
    // model has taken the click by the time the arrow is read back from it.
    connect(header, &QHeaderView::sectionClicked, &model, &ReferenceTableModel::clickColumn);
    // Shows only the leading entry of the model's order, as a header has one arrow. Section -1
    // takes the arrow away when the order is empty.
    const auto showIndicator = [this, header] {
        const auto& order = m_frame->model().order();
        if (order.isEmpty())
            header->setSortIndicator(-1, Qt::AscendingOrder);
        else
            header->setSortIndicator(
                order.first().column, order.first().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    };
    connect(&model, &ReferenceTableModel::orderChanged, this, showIndicator);
    // The header moves its arrow to any clicked section before telling anyone: a column that does
    // not sort leaves the order, so the arrow goes back to the column that does.
    connect(header, &QHeaderView::sectionClicked, this, showIndicator);
    // Shows the order the model starts with; the connections above react only to later changes.
    showIndicator();
    // Row numbers may not survive a replacement of the rows, so the table's selection is rebuilt
    // from the frame's ids.
    connect(&model, &ReferenceTableModel::rowsReplaced, this, &ReferenceTableView::syncViewSelection);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &ReferenceTableView::viewSelectionChanged);
    connect(m_frame, &ReferenceTableFrame::selectionChanged, this, &ReferenceTableView::syncViewSelection);
    connect(m_frame, &ReferenceTableFrame::actionsChanged, this, [this] {
        updateButtons();
        publishActions();
    });
    connect(m_frame, &ReferenceTableFrame::editorRequested, this, &ReferenceTableView::openEditor);
    // Deletion takes two steps here: the button calls requestDelete, and confirmDelete runs once
    // the frame answers with deleteRequested.
    connect(m_frame, &ReferenceTableFrame::deleteRequested, this, [this] { m_frame->confirmDelete(); });
    connect(m_add, &QToolButton::clicked, m_frame, &ReferenceTableFrame::add);
    connect(m_edit, &QToolButton::clicked, m_frame, &ReferenceTableFrame::edit);
    connect(m_remove, &QToolButton::clicked, m_frame, &ReferenceTableFrame::requestDelete);
    // A table reports this position in viewport coordinates, so it is the viewport that maps it to
    // the screen; mapping from the table would be off by the header's height. Over an empty area
    // indexAt gives an invalid index, whose row is -1.
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        openContextMenu(m_table->indexAt(at).row(), m_table->viewport()->mapToGlobal(at));
    });
    updateButtons();
    publishActions();
}

// The published actions come from the frame, which dies with the view. Clearing the key keeps the
// menu bar from calling into a deleted frame.
ReferenceTableView::~ReferenceTableView()
{
    if (FocusedValues* values = FocusedValues::forWindow(this))
        values->clear(FocusedKeys::referenceActions);
}

void ReferenceTableView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window may have changed since the last publication (the view is made before it is placed).
    publishActions();
}

// A negative row becomes an absent id, and menuTargets then decides which records the menu is
// about. When no entry applies, no menu opens.
void ReferenceTableView::openContextMenu(int row, const QPoint& globalPosition)
{
    const auto clicked = row >= 0 ? std::optional(m_frame->model().idAt(row)) : std::nullopt;
    const QList<ReferenceMenuEntry> entries = m_frame->menuEntries(m_frame->menuTargets(clicked));
    if (entries.isEmpty())
        return;
    QMenu menu(this);
    for (const ReferenceMenuEntry& entry : entries) {
        QAction* action = menu.addAction(entry.text);
        action->setCheckable(entry.checkable);
        action->setChecked(entry.checked);
        // The callback is copied into the connection. It takes no argument, so the new checked
        // state that triggered carries is dropped and an entry has to know for itself which way to
        // switch.
        connect(action, &QAction::triggered, this, [run = entry.run] { run(); });
    }
    menu.exec(globalPosition);
}

// The factory may return no dialog, in which case nothing opens. onEditorSave is read when a save
// happens, not when the sheet opens, so a handler assigned in between is still called.
void ReferenceTableView::openEditor(const EditorRequest& request)
{
    AppServices& services = m_frame->services();
    QDialog* sheet
        = services.screens->makeReferenceEditor(services, this, m_frame->spec().kind, request.value, [this](QUuid id) {
              if (onEditorSave)
                  onEditorSave(id);
          });
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setProperty("editorRequest", request.id);
    // open() returns at once, leaving the sheet window-modal; WA_DeleteOnClose is what frees it
    // later.
    sheet->open();
}

// Turns the frame's ids into whole-row ranges and replaces the table's selection in one call. The
// flag has to be up during that call: otherwise viewSelectionChanged would write the table's rows
// straight back to the frame, dropping any selected id that has no row at the moment.
void ReferenceTableView::syncViewSelection()
{
    m_syncing = true;
    QItemSelection selection;
    const ReferenceTableModel& model = m_frame->model();
    for (const QUuid& id : m_frame->selectedIds()) {
        const int row = model.rowOf(id);
        selection.select(model.index(row, 0), model.index(row, model.columnCount() - 1));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

// Carries a selection made in the table to the frame as ids, which stay valid when rows move. If
// the frame answers with selectionChanged, syncViewSelection runs under its flag and the round
// trip ends there.
void ReferenceTableView::viewSelectionChanged()
{
    if (m_syncing)
        return;
    QSet<QUuid> ids;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        ids.insert(m_frame->model().idAt(index.row()));
    m_frame->setSelection(ids);
}

// There may be no FocusedValues to publish to while the view has not been placed in a window;
// showEvent repeats the call for that case.
void ReferenceTableView::publishActions()
{
    if (FocusedValues* values = FocusedValues::forWindow(this))
        values->set(FocusedKeys::referenceActions, m_frame->actions());
}

// An empty action means the command does not apply just now. The add button is left alone, so it
// does not depend on the selection.
void ReferenceTableView::updateButtons()
{
    const ReferenceActions actions = m_frame->actions();
    m_edit->setEnabled(bool(actions.edit));
    m_remove->setEnabled(bool(actions.remove));
}
