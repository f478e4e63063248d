/*
 * Builds one main window's page, a toolbar over sidebar, content and detail columns, around a
 * MainWindowModel that it owns. Signals of the model and its state drive it: they swap the content
 * page, set the column widths, republish the menu bar's actions and raise dialogs or sheets.
 * Questions run one at a time under m_asking; one that finds another open gives way, and
 * askPending() schedules it again once that one closes. Construction order matters: navigation is
 * restored before the signals are connected, so the first page, widths and publication are made by
 * direct calls.
 */
#include "mainwindow/ContentView.h"

#include "mainwindow/DataTransferActions.h"
#include "mainwindow/DetailColumn.h"
#include "mainwindow/GlobalSearchView.h"
#include "mainwindow/ItemListColumn.h"
#include "mainwindow/LaunchTasks.h"
#include "mainwindow/MainToolbar.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/SidebarView.h"
#include "model/SavedItemFilter.h"
#include "model/WarrantyItem.h"
#include "models/ItemListModel.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "models/MenuCommandModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/CommandBus.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
using F = MainWindowState::Flag;
using K = SidebarDestination::Kind;

// Given to the alert as its identifier and looked up as an object name by replaceAlertText(), so
// both must use the same string.
const QString messageAlertIdentifier = QStringLiteral("vestaloom.window.alert");

// Starting widths of the outer columns; with the middle one at 430 they add up to 1210 pixels.
constexpr int sidebarIdeal = 230;
constexpr int detailIdeal = 550;

// Bounds and starting width of the content column, in pixels. The ideal must lie between the other
// two, as it does in each row returned below.
struct Widths {
    int minimum;
    int ideal;
    int maximum;
};

// An empty destination fails both tests and gets the last, general widths, so the optional is not
// read without a value.
Widths contentWidths(const std::optional<SidebarDestination>& d)
{
    if (d && d->kind() == K::livret)
        return { 420, 720, 900 };
    if (d && d->isDashboard())
        return { 560, 640, 760 };
    return { 340, 430, 560 };
}
} // namespace

ContentView::ContentView(AppServices& services, const QString& sceneKey, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_model(std::make_unique<MainWindowModel>(services.context, services.calendar, services.defaults, sceneKey))
{
    setObjectName(QStringLiteral("vestaloom.content-view"));
    MainWindowModel& model = *m_model;
    // The facts were taken at the clock's instant; on another day (a pinned test clock) only the
    // statuses change: the kept facts follow the records through the change notices.
    if (services.now) {
        // Dates are compared in the calendar's own zone, because one instant can fall on two of
        // them: 23:30 UTC is already 00:30 of the next day at UTC+1.
        const QDateTime now = services.now();
        const QTimeZone zone = services.calendar.timeZone();
        if (now.toTimeZone(zone).date() != model.live().index().now().toTimeZone(zone).date())
            model.live().setNow(now);
    }
    // Restored before this window has connected anything, so the change reaches none of the
    // handlers below; the direct calls to showContent(), applyWidths() and publishFocusedValues()
    // pick up its result.
    model.restoreNavigationState();
    // The list's first order is made on the pool while the toolbar and the sidebar are built.
    model.itemList().prepareOrder();
    model.setFailureReporter(
        [this](const QString& description) { m_services.failedSaves->report(*m_services.context, description, this); });

    // Republish for the menu bar whenever what the records hold may have changed. Connected before
    // the columns are built, so the menu is current before a column builds its page.
    MainWindowState& s = model.state();
    // Takes no arguments, so one lambda fits signals of different signatures: Qt drops the
    // arguments a slot does not accept.
    const auto publish = [this] { publishFocusedValues(); };
    // Qt calls direct connections in the order they were made: on a change of destination this
    // publication comes before the detail column's refresh, and that refresh before the content
    // page is swapped.
    connect(&s, &MainWindowState::destinationChanged, this, publish);
    connect(&s, &MainWindowState::sortChanged, this, publish);
    connect(&s, &MainWindowState::selectedItemChanged, this, publish);
    connect(&s, &MainWindowState::flagChanged, this, publish);
    connect(&s, &MainWindowState::savedFilterStateChanged, this, publish);
    connect(&s, &MainWindowState::sidebarVisibleChanged, this, publish);
    connect(&model, &MainWindowModel::savedFiltersChanged, this, publish);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new MainToolbar(model, this);
    layout->addWidget(m_toolbar);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(MainWindowIds::splitView);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_sidebar = new SidebarView(model, m_splitter);
    m_sidebar->setMinimumWidth(210);
    m_sidebar->setMaximumWidth(260);
    m_content = new QStackedWidget(m_splitter);
    m_content->setObjectName(MainWindowIds::contentColumn);
    m_itemList = new ItemListColumn(model, m_content);
    m_content->addWidget(m_itemList);
    m_detail = new DetailColumn(services, model, m_splitter);
    m_detail->setMinimumWidth(360);
    m_splitter->addWidget(m_sidebar);
    m_splitter->addWidget(m_content);
    m_splitter->addWidget(m_detail);
    // Width gained when the window grows goes to the detail column; the other two have a factor of
    // 0 and keep theirs.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 1);
    // Provisional sizes: applyWidths() below replaces them with those of the restored destination.
    m_splitter->setSizes({ sidebarIdeal, 430, detailIdeal });

    m_transfers = new DataTransferActions(services, model, this);
    m_sidebar->setVisible(s.sidebarVisible());
    connect(&s, &MainWindowState::sidebarVisibleChanged, m_sidebar, &QWidget::setVisible);
    connect(&s, &MainWindowState::destinationChanged, this, [this] {
        showContent();
        applyWidths();
    });
    showContent();
    applyWidths();

    // The toolbar's and the menu's shared operations.
    connect(m_toolbar, &MainToolbar::exportJSONRequested, m_transfers, &DataTransferActions::exportJSON);
    connect(m_toolbar, &MainToolbar::exportCSVRequested, m_transfers, &DataTransferActions::exportCSV);
    // Sends the named command instead of acting here, so the toolbar goes through the same handler
    // of the model as a command posted on the bus.
    connect(m_toolbar, &MainToolbar::refreshNotificationsRequested, this,
        [this] { m_model->handleMenuCommand(MenuCommandNames::refreshNotifications); });
    connect(&model, &MainWindowModel::exportJSONRequested, m_transfers, &DataTransferActions::exportJSON);
    connect(&model, &MainWindowModel::exportCSVRequested, m_transfers, &DataTransferActions::exportCSV);
    connect(&model, &MainWindowModel::printRequested, this,
        [this] { m_services.screens->runPrintDeviceList(m_services, this); });
    // The confirmation is set as the state's alert message, so it takes the path of the other
    // alerts and waits its turn if a question is open.
    connect(&model, &MainWindowModel::refreshNotificationsRequested, this, [this] {
        m_services.screens->runRescheduleNotifications(m_services);
        m_model->state().setAlertMessage(appText("Les notifications ont été actualisées."));
    });
    if (services.commands)
        connect(services.commands, &CommandBus::posted, this,
            [this](const QString& name) { m_model->handleMenuCommand(name); });

    // Dialogs and sheets are connected before LaunchTasks is made, so that a message or flag set
    // from there on finds its listener.
    wireDialogs();
    wireSheets();
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, &ContentView::focusSearchField);

    publishFocusedValues();

    m_tasks = new LaunchTasks(services, model, this);
}

// The model is a member and is destroyed before ~QWidget deletes the child widgets. The columns
// therefore outlive it for a moment, and their destructors must not count on it.
ContentView::~ContentView()
{
    // The published actions capture this window: take them back before it goes.
    if (FocusedValues* values = FocusedValues::forWindow(this)) {
        values->clear(FocusedKeys::itemListActions);
        values->clear(FocusedKeys::sidebarVisibility);
    }
}

// Whichever page the stack shows: the item list, the global search or the view made for another
// destination.
QWidget* ContentView::contentColumn() const
{
    return m_content->currentWidget();
}

void ContentView::publishFocusedValues()
{
    FocusedValues* values = FocusedValues::forWindow(this);
    if (!values)
        return;
    // Clearing matters as much as setting: otherwise the menu bar would keep the actions of an
    // earlier state when the present one publishes none.
    if (auto actions = m_model->publishedItemListActions())
        values->set(FocusedKeys::itemListActions, *actions);
    else
        values->clear(FocusedKeys::itemListActions);
    values->set(FocusedKeys::sidebarVisibility, m_model->sidebarVisibilityAction());
}

bool ContentView::focusSearchField()
{
    // The list hands out its field directly. Other pages are searched, first for the global
    // search's object name, then for a visible line edit whose placeholder is the translated
    // "Rechercher".
    QLineEdit* field = nullptr;
    if (contentColumn() == m_itemList) {
        field = m_itemList->searchField();
    } else if (QWidget* column = contentColumn()) {
        field = column->findChild<QLineEdit*>(MainWindowIds::globalSearchField);
        for (QLineEdit* edit : column->findChildren<QLineEdit*>()) {
            // Tested first in each round, so a field already found, by name or by placeholder, is
            // kept.
            if (field)
                break;
            if (edit->isVisible() && edit->placeholderText() == appText("Rechercher"))
                field = edit;
        }
    }
    // A disabled field counts as none, and the focus stays where it was.
    if (!field || !field->isEnabled())
        return false;
    field->setFocus(Qt::ShortcutFocusReason);
    // The old text is selected so that typing replaces it.
    field->selectAll();
    return true;
}

void ContentView::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier is passed on, as is Escape when no editor is visible. Returning here
    // leaves the event accepted, which stops it from travelling on to the parent widget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_detail->cancelShownEditor())
        return;
    QWidget::keyPressEvent(event);
}

void ContentView::showContent()
{
    // Pages have three lifetimes: the item list stays as long as the window, the search page is
    // made on first use and then kept, and other pages are rebuilt. Going from brands to the list
    // leaves the brands page hidden in the stack; it is deleted when the next such page is made,
    // even if that is brands again.
    const SidebarDestination d = orAll(m_model->state().destination());
    if (d.isItemList()) {
        m_content->setCurrentWidget(m_itemList);
        return;
    }
    if (d.kind() == K::search) {
        if (!m_search) {
            m_search = new GlobalSearchView(*m_model, m_content);
            m_content->addWidget(m_search);
        }
        m_content->setCurrentWidget(m_search);
        return;
    }
    // Each other destination's view is made afresh, keeping no state across a change.
    if (m_otherContent) {
        // Taken out of the stack at once but deleted from the event loop, so that a handler of the
        // old page that is still running can return first.
        m_content->removeWidget(m_otherContent);
        m_otherContent->deleteLater();
    }
    m_otherKey = d.storageKey();
    m_otherContent
        = m_services.screens->makeContentColumn(m_otherKey, d.title(), m_services, m_content, &m_model->state());
    m_content->addWidget(m_otherContent);
    m_content->setCurrentWidget(m_otherContent);
}

void ContentView::applyWidths()
{
    // Called once by the constructor and then at each change of destination. The bounds go on the
    // column itself, so the splitter respects them when the user drags a handle too.
    const Widths w = contentWidths(m_model->state().destination());
    m_content->setMinimumWidth(w.minimum);
    m_content->setMaximumWidth(w.maximum);
    // Both members start at 0, so the first call always counts as new bounds.
    const bool newBounds = w.minimum != m_boundsMinimum || w.maximum != m_boundsMaximum;
    m_boundsMinimum = w.minimum;
    m_boundsMaximum = w.maximum;
    QList<int> sizes = m_splitter->sizes();
    // With unchanged bounds a width the user dragged, say 500 within the list's 340 to 560, is
    // left alone. A width outside the bounds is set again from the ideal.
    if (sizes.size() != 3 || (!newBounds && sizes[1] >= w.minimum && sizes[1] <= w.maximum))
        return;
    // A destination with other bounds starts at its ideal width, taken from the detail column,
    // which keeps its own minimum; the user's width stays between destinations of the same kind.
    const int shared = sizes[1] + sizes[2];
    if (!m_splitter->isVisible()) {
        // Not laid out yet: the columns start at their ideal widths.
        m_splitter->setSizes({ sidebarIdeal, w.ideal, detailIdeal });
        return;
    }
    // With sizes 230, 430 and 550 the shared width is 980. For the livret the upper limit is
    // min(900, 980 - 360) = 620, so the ideal of 720 becomes 620 and the detail column gets 360.
    // The outer max keeps the limit from falling under the minimum in a narrow window, where
    // std::clamp would be undefined.
    sizes[1] = std::clamp(w.ideal, w.minimum, std::max(w.minimum, std::min(w.maximum, shared - 360)));
    sizes[2] = shared - sizes[1];
    m_splitter->setSizes(sizes);
}

// --- Dialogs ---------------------------------------------------------------------------------------

void ContentView::wireDialogs()
{
    MainWindowState& s = m_model->state();
    // Each dialog is asked from the event loop, never from inside the change that calls for it.
    const auto later = [this](void (ContentView::*ask)()) { QTimer::singleShot(0, this, ask); };
    connect(&s, &MainWindowState::alertMessageChanged, this, [this, later](const auto& m) {
        if (!m)
            return;
        // An open message box takes the new text in place. If another question is open instead,
        // showAlert() returns without showing anything and askPending() brings the message back
        // later.
        if (m_alertOpen)
            replaceAlertText(*m);
        else
            later(&ContentView::showAlert);
    });
    connect(m_model.get(), &MainWindowModel::navigationHeld, this, [later] { later(&ContentView::askAbandon); });
    connect(&s, &MainWindowState::pendingItemDeletionChanged, this, [later](const auto& id) {
        if (id)
            later(&ContentView::askItemDeletion);
    });
    connect(&s, &MainWindowState::savedFilterPendingDeletionChanged, this, [later](const auto& id) {
        if (id)
            later(&ContentView::askSavedSearchDeletion);
    });
    // The flag is also reported when it goes down, as askSavedSearchName() makes it do, so the
    // change to off must not ask again.
    connect(&s, &MainWindowState::flagChanged, this, [later](F flag, bool on) {
        if (flag == F::showingSaveSearchPrompt && on)
            later(&ContentView::askSavedSearchName);
    });
}

void ContentView::showAlert()
{
    MainWindowState& s = m_model->state();
    if (!s.alertMessage() || m_asking)
        return;
    // ask() returns with the answer, and the state can change while the box is open. m_asking
    // turns other questions away meanwhile; m_alertOpen tells wireDialogs() that a new message can
    // go into this very box.
    m_asking = true;
    m_alertOpen = true;
    // Suppose "A" is shown and "B" is set meanwhile. If the box took "B", this member is "B" too,
    // and the state's message is cleared after closing. If it did not, "A" differs from "B", the
    // message stays and askPending() shows it.
    m_alertShown = *s.alertMessage();
    PromptService::Alert alert;
    alert.title = appText("Vestaloom");
    alert.message = m_alertShown;
    alert.style = PromptService::Style::information;
    alert.identifier = messageAlertIdentifier;
    m_services.prompts->ask(this, alert);
    m_alertOpen = false;
    m_asking = false;
    // A message set while the box was open replaced its text; one that could not reach the box
    // is shown next, never dropped.
    if (s.alertMessage() == m_alertShown)
        s.setAlertMessage(std::nullopt);
    askPending();
}

void ContentView::replaceAlertText(const QString& message)
{
    // The box is found by name because ask() hands out no pointer to it. When none is found
    // m_alertShown keeps its old value, which is how showAlert() knows that the new message was
    // not displayed.
    for (QMessageBox* box : window()->findChildren<QMessageBox*>(messageAlertIdentifier)) {
        box->setInformativeText(message);
        m_alertShown = message;
    }
}

// A question asked while another was open waited; once that one closes, the next is asked.
void ContentView::askPending()
{
    const MainWindowState& s = m_model->state();
    // Several questions may be scheduled together. One that runs while another is open returns at
    // its m_asking test and is scheduled again when that one closes. A question whose answer left
    // its condition standing would come straight back, so both answers have to end it.
    const auto later = [this](void (ContentView::*ask)()) { QTimer::singleShot(0, this, ask); };
    if (s.alertMessage())
        later(&ContentView::showAlert);
    if (m_model->navigationEnAttente())
        later(&ContentView::askAbandon);
    if (s.pendingItemDeletion())
        later(&ContentView::askItemDeletion);
    if (s.savedFilterPendingDeletion())
        later(&ContentView::askSavedSearchDeletion);
    if (s.flag(F::showingSaveSearchPrompt))
        later(&ContentView::askSavedSearchName);
}

void ContentView::askAbandon()
{
    // The held navigation may have been settled between the signal and this call, in which case
    // nothing is asked.
    if (!m_model->navigationEnAttente() || m_asking)
        return;
    m_asking = true;
    PromptService::Alert alert;
    alert.title = appText("Abandonner la saisie en cours ?");
    alert.message = appText("Les informations saisies ne seront pas enregistrées.");
    alert.buttons = { { appText("Abandonner"), PromptService::Role::destructive, MainWindowIds::abandonConfirm },
        { appText("Continuer la saisie"), PromptService::Role::cancel, MainWindowIds::abandonCancel } };
    const int answer = m_services.prompts->ask(this, alert);
    m_asking = false;
    // 0 stands for the first button listed, here the destructive one; any other answer keeps the
    // input. m_asking is already down, so a question raised by the model's reaction can be asked.
    // The two deletion questions below follow the same pattern.
    if (answer == 0)
        m_model->abandonEditing();
    else
        m_model->continueEditing();
    askPending();
}

void ContentView::askItemDeletion()
{
    MainWindowState& s = m_model->state();
    if (!s.pendingItemDeletion() || m_asking)
        return;
    // Looked up for its title before the box opens and not used afterwards, as the record may
    // change while the user decides. A record no longer found gives an empty title; the question
    // is still asked.
    const WarrantyItem* item = m_model->item(s.pendingItemDeletion());
    m_asking = true;
    PromptService::Alert alert;
    alert.title = appText("Supprimer « %@ » ?", { item ? item->title() : QString() });
    alert.message = appText("La fiche, ses documents et ses extensions seront supprimés.");
    alert.buttons
        = { { appText("Supprimer l’appareil"), PromptService::Role::destructive, MainWindowIds::deleteConfirm },
              { appText("Annuler"), PromptService::Role::cancel, QString() } };
    const int answer = m_services.prompts->ask(this, alert);
    m_asking = false;
    if (answer == 0)
        m_model->confirmItemDeletion();
    else
        m_model->cancelItemDeletion();
    askPending();
}

void ContentView::askSavedSearchName()
{
    MainWindowState& s = m_model->state();
    if (!s.flag(F::showingSaveSearchPrompt) || m_asking)
        return;
    m_asking = true;
    PromptService::TextPrompt prompt;
    prompt.title = appText("Enregistrer la recherche");
    prompt.placeholder = appText("Nom");
    prompt.acceptText = appText("Enregistrer");
    prompt.identifier = MainWindowIds::savedFiltersName;
    // Starts from the name held in the state, so a name put there beforehand is offered for
    // editing.
    prompt.initialText = s.savedSearchName();
    const auto name = m_services.prompts->askText(this, prompt);
    m_asking = false;
    // Lowered whatever the answer and before the save, so that askPending() at the end does not
    // ask for the name again.
    s.setFlag(F::showingSaveSearchPrompt, false);
    // "Enregistrer" is disabled for a blank name: such an answer counts as "Annuler".
    if (!name || name->trimmed().isEmpty())
        s.setSavedSearchName(QString());
    else {
        // Trimming serves the blank test alone: the name goes to the state as typed, outer spaces
        // included. It must be there before saveCurrentSearch(), which receives no name as an
        // argument.
        s.setSavedSearchName(*name);
        m_model->saveCurrentSearch();
    }
    askPending();
}

void ContentView::askSavedSearchDeletion()
{
    MainWindowState& s = m_model->state();
    if (!s.savedFilterPendingDeletion() || m_asking)
        return;
    // Stays empty if no saved filter has the pending id; the title then shows empty quotation
    // marks.
    QString name;
    for (const SavedItemFilter* f : m_model->savedFilters())
        if (f->id() == *s.savedFilterPendingDeletion())
            name = f->name();
    m_asking = true;
    PromptService::Alert alert;
    alert.title = appText("Supprimer la recherche « %@ » ?", { name });
    alert.message = appText("Les appareils ne sont pas touchés : seul ce raccourci de recherche disparaît.");
    alert.buttons
        = { { appText("Supprimer"), PromptService::Role::destructive, MainWindowIds::savedFiltersDeleteConfirm },
              { appText("Annuler"), PromptService::Role::cancel, QString() } };
    const int answer = m_services.prompts->ask(this, alert);
    m_asking = false;
    // Cancelling has to clear the pending id, since askPending() below would otherwise ask the
    // same question again.
    if (answer == 0)
        m_model->confirmSavedFilterDeletion();
    else
        s.setSavedFilterPendingDeletion(std::nullopt);
    askPending();
}

// --- Sheets ----------------------------------------------------------------------------------------

void ContentView::openSheet(QDialog* sheet, int flag)
{
    MainWindowState& s = m_model->state();
    // A factory may return no dialog. The flag is then lowered at once, so the state does not go
    // on claiming that a sheet is shown.
    if (!sheet) {
        s.setFlag(F(flag), false);
        return;
    }
    // The sheet deletes itself when closed, so no pointer to it is kept.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for acceptance and rejection alike, so the flag goes down however the sheet
    // ends.
    connect(sheet, &QDialog::finished, this, [this, flag] { m_model->state().setFlag(F(flag), false); });
    // open() returns at once, unlike exec(), so the handler of the flag change is not held up
    // while the sheet is shown.
    sheet->open();
}

void ContentView::wireSheets()
{
    using R = ScreenFactories::ReferenceKind;
    // Raising a flag is the request to open its sheet; lowering it does not close one.
    connect(&m_model->state(), &MainWindowState::flagChanged, this, [this](F flag, bool on) {
        if (!on)
            return;
        ScreenFactories& screens = *m_services.screens;
        switch (flag) {
        case F::showingManufacturerEditor:
            openSheet(screens.makeReferenceEditor(m_services, this, R::manufacturer, std::nullopt, {}), int(flag));
            break;
        case F::showingVendorEditor:
            openSheet(screens.makeReferenceEditor(m_services, this, R::vendor, std::nullopt,
                          [this](QUuid id) {
                              // The record is chosen before the destination changes, so the detail
                              // column finds the new vendor's id when it refreshes for the vendors
                              // table and need not show the placeholder first.
                              m_model->state().setBrowsed(MainWindowState::Browsed::vendor, id);
                              m_model->state().setDestination(K::vendors);
                          }),
                int(flag));
            break;
        case F::showingSharedExtensionEditor:
            openSheet(screens.makeReferenceEditor(m_services, this, R::sharedContract, std::nullopt, {}), int(flag));
            break;
        case F::showingRepairEditor:
            openSheet(screens.makeRepairCaseEditor(m_services, this, std::nullopt, std::nullopt), int(flag));
            break;
        case F::showingCSVImport:
            openSheet(screens.makeCsvImportSheet(m_services, this), int(flag));
            break;
        case F::showingImporter:
            // This flag opens a file panel, not a sheet, so openSheet() is not there to lower it.
            // It goes down before the panel opens, and the wait for the event loop lets the flag's
            // own change finish first.
            QTimer::singleShot(0, this, [this] {
                m_model->state().setFlag(F::showingImporter, false);
                m_transfers->chooseAndImportJSON();
            });
            break;
        // Flags with another handler pass through here, such as the save-search prompt, which
        // wireDialogs() handles, and the item editor, which the detail column shows.
        default:
            break;
        }
    });
}
