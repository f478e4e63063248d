/*
 * Shows one item as a toolbar over a scrolling column of sections, with the editor swapped in
 * place of that page and sheets opened for the receipt, a warranty document or a shared contract.
 * Buttons, sheets and the editor's close callback only set page state on the ItemDetailModel; its
 * signals come back to the show… slots, which open or close the matching widget. Store changes
 * arrive through onItemChanged() and rebuild the column or the header alone, or are noted in
 * m_hiddenChange while the editor covers the page and applied when it closes. The page also
 * publishes its share and edit actions to the window, and withdraws them when it is hidden,
 * edited, destroyed or loses its item.
 */
#include "detail/ItemDetailView.h"

#include "design/DSColor.h"
#include "detail/DetailIdentifiers.h"
#include "detail/DetailSections.h"
#include "detail/DetailWidgets.h"
#include "detail/DocumentPreviewView.h"
#include "detail/ItemDetailModel.h"
#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "models/ListActions.h"
#include "models/MainWindowState.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FocusedValues.h"
#include "shell/PromptService.h"
#include "shell/ScreenBackground.h"
#include "shell/ScreenFactories.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

using Section = ItemDetailModel::Section;

namespace
{
// Which page published the record a window holds: pages come and go in any order (a pushed page
// shows before the root hides), and only the publisher withdraws it.
const char* publisherProperty = "vestaloomItemDocumentPublisher";

// The page's buttons, titled while the column is wide enough for every title, else symbols alone
// (their help text still names them): a title cut in the middle reads as nothing.
class ActionBar : public QWidget
{
public:
    ActionBar()
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 6, 16, 6);
        // The stretch goes in before any button, so the buttons gather at the trailing edge.
        row->addStretch();
        // The titles never widen the page: the bar drops them instead (fit()).
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    // Adding to the layout also makes the button a direct child of the bar, which is how
    // titledWidth() and fit() find it.
    void addButton(QToolButton* button) { layout()->addWidget(button); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fit();
    }

    void changeEvent(QEvent* event) override
    {
        // A new font or style can change the width of the titles without any resize, so the fit is
        // decided again here as well.
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
    }

private:
    // The width the buttons take with their titles.
    int titledWidth() const
    {
        // Measures as if every title were shown, whatever the current style; measuring symbols
        // alone would make the titles seem to fit once hidden. With margins of 16 and 16, three
        // titled buttons of 100 and a spacing of 6, the result is 32 + 300 + 12 = 344, so fit()
        // keeps the titles at 344 and drops them at 343.
        const QMargins margins = layout()->contentsMargins();
        int width = margins.left() + margins.right();
        const auto buttons = findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
        for (QToolButton* button : buttons) {
            // sizeHint() depends on the style set at that moment, so the button is switched to its
            // titled style, measured, then put back.
            const Qt::ToolButtonStyle shown = button->toolButtonStyle();
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            width += button->sizeHint().width();
            button->setToolButtonStyle(shown);
        }
        // There is one gap fewer than there are buttons; the max() keeps a bar without buttons
        // from counting a gap of -1.
        return width + layout()->spacing() * std::max(0, int(buttons.size()) - 1);
    }

    void fit()
    {
        const Qt::ToolButtonStyle style
            = width() >= titledWidth() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
        for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            button->setToolButtonStyle(style);
    }
};

// The button is returned without a parent and gets one from ActionBar::addButton(). Its help text
// doubles as the accessible name, so it stays the same whether or not the title is drawn.
QToolButton* toolButton(const QString& title, const QString& symbol, const QString& help, const char* identifier,
    DSColorToken color = &dsInk)
{
    auto* b = new QToolButton;
    b->setText(title);
    DetailWidgets::setSymbolIcon(b, symbol, color);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setObjectName(QString::fromLatin1(identifier));
    b->setAccessibleName(help);
    b->setToolTip(help);
    return b;
}
} // namespace

ItemDetailView::ItemDetailView(AppServices& services, const QUuid& itemId,
    std::function<void(const QUuid&)> requestDeletion, MainWindowState* windowState, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_requestDeletion(std::move(requestDeletion))
    , m_windowState(windowState)
    , m_body(new QStackedLayout(this))
    , m_pageWidget(new QWidget(this))
    , m_scroll(new QScrollArea(m_pageWidget))
    , m_content(new QWidget)
{
    setObjectName(DetailIds::page);
    auto* page = new QVBoxLayout(m_pageWidget);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // The toolbar is built before any model exists, so its handlers must read m_model when clicked
    // and not while they are being connected.
    page->addWidget(makeToolbar());
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A scroll bar that is always there keeps the column's width the same whether or not the
    // sections overflow.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    followScreenBackground(m_scroll->viewport());
    followScreenBackground(m_pageWidget);
    page->addWidget(m_scroll, 1);
    m_content->setAutoFillBackground(false);
    // This layout holds a single widget, the current m_sections, which rebuild() exchanges as a
    // whole.
    auto* holder = new QVBoxLayout(m_content);
    holder->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(m_content);
    m_body->addWidget(m_pageWidget);
    // The model must be in place before rebuild(), which reads the item and its sections from it.
    follow(new ItemDetailModel(services, itemId, this));
    rebuild();
}

// Makes a model the current one and wires its signals; the constructor and setItemId() both go
// through here, so a new model signal the page needs is connected here once.
void ItemDetailView::follow(ItemDetailModel* model)
{
    m_model = model;
    connect(m_model, &ItemDetailModel::itemChanged, this, &ItemDetailView::onItemChanged);
    // The last sections stay on screen but take no input, since rebuild() builds nothing without
    // an item. setItemId() enables the page again.
    connect(m_model, &ItemDetailModel::itemRemoved, this, [this] {
        withdrawActions();
        m_pageWidget->setEnabled(false);
    });
    connect(m_model, &ItemDetailModel::showingEditorChanged, this, &ItemDetailView::showEditor);
    connect(m_model, &ItemDetailModel::showingDocumentChanged, this, &ItemDetailView::showReceipt);
    connect(m_model, &ItemDetailModel::selectedWarrantyDocumentChanged, this, &ItemDetailView::showWarrantyDocument);
    connect(m_model, &ItemDetailModel::selectedSharedExtensionChanged, this, &ItemDetailView::showContract);
}

QUuid ItemDetailView::itemId() const
{
    return m_model->itemId();
}

void ItemDetailView::setItemId(const QUuid& itemId)
{
    if (itemId == m_model->itemId())
        return;
    // The shown item's model goes with its page state. It stays until the next turn of the event
    // loop, after the old sections that call it, as a page put aside would.
    ItemDetailModel* previous = m_model;
    // Cut off first: closing the sheets below resets the old model's state, and its signals would
    // otherwise call the show… slots in the middle of the switch. For the same reason the editor
    // is closed by hand and not through the model.
    previous->disconnect(this);
    for (QDialog* sheet : { m_receiptSheet.data(), m_warrantySheet.data(), m_contractSheet.data() }) {
        if (sheet)
            sheet->close();
    }
    closeEditor();
    // A change noted under the editor concerned the previous item and must not decide how this one
    // is refreshed.
    m_hiddenChange = HiddenChange::nothing;
    follow(new ItemDetailModel(m_services, itemId, this));
    // The page may have been disabled when the previous item was removed.
    m_pageWidget->setEnabled(true);
    // The menu's record needs the item alone, not its sections: the menu follows before they are built.
    if (isVisible())
        publishActions();
    m_scroll->verticalScrollBar()->setValue(0);
    // Sections of the previous item never outlive its model, even when no new ones are built.
    putSectionsAside();
    rebuild();
    previous->deleteLater();
}

ItemDetailView::~ItemDetailView()
{
    // The window's publisher mark is this page's bare address, so it must not outlast the page.
    withdrawActions();
}

QWidget* ItemDetailView::makeToolbar()
{
    auto* bar = new ActionBar;
    auto* share = toolButton(appText("Partager le dossier"), QStringLiteral("square.and.arrow.up"),
        appText("Partager le dossier"), DetailIds::dossier);
    connect(share, &QToolButton::clicked, this, &ItemDetailView::exportDossier);
    bar->addButton(share);
    auto* edit
        = toolButton(appText("Modifier"), QStringLiteral("pencil"), appText("Modifier l’équipement"), DetailIds::edit);
    connect(edit, &QToolButton::clicked, this, [this] { m_model->setShowingEditor(true); });
    bar->addButton(edit);
    // Without a deletion callback there is no delete button at all, so the handler never calls an
    // empty function.
    if (m_requestDeletion) {
        auto* remove = toolButton(appText("Supprimer l’appareil"), QStringLiteral("trash"),
            appText("Supprimer l’appareil"), DetailIds::remove, &dsStatusExpired);
        // The id is read at the click, so after setItemId() the button asks for the item now
        // shown.
        connect(remove, &QToolButton::clicked, this, [this] { m_requestDeletion(m_model->itemId()); });
        bar->addButton(remove);
    }
    return bar;
}

void ItemDetailView::rebuild()
{
    const WarrantyItem* item = m_model->item();
    // Nothing is built under the editor; showEditor(false) brings the page up to date when it
    // closes.
    if (!item || m_model->showingEditor())
        return;
    setWindowTitle(item->title());
    auto* sections = new QWidget;
    sections->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(sections);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(28);
    // The model decides which sections appear and in what order. Each Section value has its case
    // below; a new one needs a case too, or shown stays null.
    for (const Section section : m_model->sections()) {
        QWidget* shown = nullptr;
        switch (section) {
        case Section::header:
            shown = DetailSections::header(*m_model);
            break;
        case Section::coverage:
            shown = DetailSections::coverage(*m_model);
            break;
        case Section::actions:
            shown = DetailSections::actions(*m_model);
            break;
        case Section::information:
            shown = DetailSections::information(*m_model);
            break;
        case Section::manufacturer:
            shown = DetailSections::manufacturer(*m_model);
            break;
        case Section::vendor:
            shown = DetailSections::vendor(*m_model);
            break;
        case Section::buyer:
            shown = DetailSections::buyer(*m_model);
            break;
        case Section::warranties:
            shown = DetailSections::warranties(*m_model);
            break;
        case Section::contracts:
            shown = DetailSections::contracts(*m_model);
            break;
        case Section::notifications:
            shown = DetailSections::notifications(*m_model, this);
            break;
        case Section::documents:
            shown = DetailSections::documents(*m_model, this);
            break;
        case Section::notes:
            shown = DetailSections::notes(*m_model);
            break;
        }
        column->addWidget(shown);
    }
    // Keeps the sections packed at the top when they are shorter than the viewport.
    column->addStretch(1);
    // Must come before the assignment below: it discards whatever m_sections points to and nulls
    // it, so afterwards it would throw away the new sections.
    putSectionsAside();
    m_sections = sections;
    m_content->layout()->addWidget(sections);
    // On screen, shown at once: laid out later, inside the scroll area, its boxes would keep their
    // hidden size. A page not shown yet shows and lays them out once, with itself.
    if (m_content->isVisible())
        sections->show();
}

void ItemDetailView::onItemChanged()
{
    // onlyRetitled() holds only while the signal is being sent, so it is read here and kept as a
    // HiddenChange when the page is covered.
    const bool retitled = m_model->onlyRetitled();
    if (m_model->showingEditor()) {
        // Once noted, more is never lowered: a rename followed by another kind of change gives
        // more, and a later rename leaves it there.
        if (m_hiddenChange != HiddenChange::more)
            m_hiddenChange = retitled ? HiddenChange::title : HiddenChange::more;
        return;
    }
    if (retitled)
        refreshHeader();
    else
        rebuild();
}

void ItemDetailView::refreshHeader()
{
    const WarrantyItem* item = m_model->item();
    if (!item || m_model->showingEditor())
        return;
    QWidget* old = m_sections
        ? m_sections->findChild<QWidget*>(QLatin1String(DetailIds::header), Qt::FindDirectChildrenOnly)
        : nullptr;
    // With no sections yet, or none holding a header, there is nothing to replace and the whole
    // column is built.
    if (!old) {
        rebuild();
        return;
    }
    setWindowTitle(item->title());
    QWidget* fresh = DetailSections::header(*m_model);
    // replaceWidget() hands back the old layout item, which the caller owns; deleting it leaves
    // the old header widget itself alive.
    delete m_sections->layout()->replaceWidget(old, fresh);
    // A control of the old header may still be in its own handler.
    old->hide();
    old->deleteLater();
    if (m_sections->isVisible())
        fresh->show();
}

void ItemDetailView::putSectionsAside()
{
    if (!m_sections)
        return;
    // A control of the old sections may still be in its own handler.
    m_content->layout()->removeWidget(m_sections);
    // Deletion waits for the event loop, so the sections are hidden now or they would stay painted
    // over the new ones.
    m_sections->hide();
    m_sections->deleteLater();
    m_sections = nullptr;
}

void ItemDetailView::exportDossier()
{
    m_model->exportDossier(this);
    if (const auto error = m_model->exportError()) {
        m_services.prompts->inform(this, appText("Partager le dossier"), *error, PromptService::Style::warning);
        // The error is consumed once told; left in place, a later export cancelled in its panel
        // would report it again.
        m_model->setExportError(std::nullopt);
    }
}

void ItemDetailView::showEditor(bool showing)
{
    if (showing) {
        // While the editor is open the window offers neither share nor edit for this page; they
        // are published again when it closes.
        withdrawActions();
        ScreenFactories::ItemEditorRequest request;
        request.itemId = m_model->itemId();
        request.inPlace = true;
        // The editor is deleted late and its model can go first when the page changes item, hence
        // the guarded pointer. The callback only changes the state; the signal then calls this
        // method with false.
        QPointer<ItemDetailModel> model = m_model;
        request.onClose = [model] {
            if (model)
                model->setShowingEditor(false);
        };
        m_editor = m_services.screens->makeItemEditor(m_services, this, m_windowState, request);
        m_body->addWidget(m_editor);
        m_body->setCurrentWidget(m_editor);
        return;
    }
    closeEditor();
    // A new title alone, the only change the store made meanwhile (the editor's save is not
    // announced yet when it closes), builds the header again and keeps the other sections as they
    // stand; anything else builds every section.
    HiddenChange hidden = std::exchange(m_hiddenChange, HiddenChange::nothing);
    // Taking the pending change also stops it from being announced later, which would build the
    // page a second time. The two notes merge to the larger: title with more gives more, nothing
    // with title gives title. With nothing on both sides, hidden stays nothing and every section
    // is built.
    switch (m_model->takePendingChange()) {
    case ItemDetailModel::PendingChange::nothing:
        break;
    case ItemDetailModel::PendingChange::title:
        if (hidden == HiddenChange::nothing)
            hidden = HiddenChange::title;
        break;
    case ItemDetailModel::PendingChange::more:
        hidden = HiddenChange::more;
        break;
    }
    if (hidden == HiddenChange::title)
        refreshHeader();
    else
        rebuild();
    if (isVisible())
        publishActions();
}

void ItemDetailView::closeEditor()
{
    // The page becomes current before the editor leaves the stack. Without an editor this changes
    // nothing else.
    m_body->setCurrentWidget(m_pageWidget);
    if (m_editor) {
        // The editor may be closing from one of its own handlers.
        m_body->removeWidget(m_editor);
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
}

void ItemDetailView::showReceipt(bool showing)
{
    // Reached when the state is reset in code and also after the user closes the sheet, since
    // finished() resets the state. The setter signals only on a real change, which ends the round
    // trip.
    if (!showing) {
        if (m_receiptSheet)
            m_receiptSheet->close();
        return;
    }
    const WarrantyItem* item = m_model->item();
    if (!item) {
        // The state goes back to false so that the next request is a real change and signals
        // again.
        m_model->setShowingDocument(false);
        return;
    }
    auto* sheet
        = new DocumentPreviewView(item->receiptData(), item->receiptFileExtension(), item->receiptOCRText(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet keeps the model it was opened for, not m_model, which may be another by the time
    // it closes. That model is also the connection's context, so the handler goes with it.
    connect(sheet, &QDialog::finished, m_model, [model = m_model] { model->setShowingDocument(false); });
    m_receiptSheet = sheet;
    sheet->open();
}

void ItemDetailView::showWarrantyDocument(const std::optional<QUuid>& id)
{
    if (!id) {
        if (m_warrantySheet)
            m_warrantySheet->close();
        return;
    }
    const WarrantyItem* item = m_model->item();
    DeviceWarranty* warranty = nullptr;
    // Looked up by id at each request; without an item the list is empty and the selection is
    // cleared below.
    for (DeviceWarranty* w : item ? item->warranties() : QList<DeviceWarranty*>()) {
        if (w->id() == *id)
            warranty = w;
    }
    if (!warranty) {
        // Were the id kept, selecting the same document again would be no change and would send no
        // signal.
        m_model->setSelectedWarrantyDocument(std::nullopt);
        return;
    }
    auto* sheet
        = new DocumentPreviewView(warranty->documentData(), warranty->documentFileExtension(), std::nullopt, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(
        sheet, &QDialog::finished, m_model, [model = m_model] { model->setSelectedWarrantyDocument(std::nullopt); });
    m_warrantySheet = sheet;
    sheet->open();
}

void ItemDetailView::showContract(const std::optional<QUuid>& id)
{
    if (!id) {
        if (m_contractSheet)
            m_contractSheet->close();
        return;
    }
    auto* sheet = new QDialog(this);
    sheet->setObjectName(DetailIds::contractSheet);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setMinimumSize(480, 480);
    sheet->resize(560, 640);
    // The contract's card reads its record from a window state of its own, and clears it when
    // the contract is deleted from the card.
    auto* state = new MainWindowState(sheet);
    // Set before the content column is built on this state, so the card finds its contract from
    // the start.
    state->setBrowsed(MainWindowState::Browsed::sharedExtension, *id);
    connect(state, &MainWindowState::browsedChanged, sheet, [sheet](MainWindowState::Browsed which, const auto& now) {
        // Rejecting emits finished(), which clears the model's selection just as the Close button
        // does.
        if (which == MainWindowState::Browsed::sharedExtension && !now)
            sheet->reject();
    });
    auto* layout = new QVBoxLayout(sheet);
    auto* bar = new QHBoxLayout;
    auto* close = new QPushButton(appText("Fermer"), sheet);
    close->setObjectName(DetailIds::contractSheetClose);
    // Otherwise Return pressed in a field of the card could trigger Close.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, sheet, &QDialog::reject);
    bar->addWidget(close);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(m_services.screens->makeContentColumn(
                          QStringLiteral("contract-detail"), appText("Contrat de garantie"), m_services, sheet, state),
        1);
    connect(sheet, &QDialog::finished, m_model, [model = m_model] { model->setSelectedSharedExtension(std::nullopt); });
    m_contractSheet = sheet;
    sheet->open();
}

void ItemDetailView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page shown again with its editor still open must not bring the actions back.
    if (!m_model->showingEditor())
        publishActions();
}

void ItemDetailView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    withdrawActions();
}

void ItemDetailView::publishActions()
{
    if (!m_model->item())
        return;
    FocusedValues* values = FocusedValues::forWindow(this);
    // The window's values can outlive the page, so the actions hold it through a guarded pointer.
    // They go through the page to its current model and so follow setItemId().
    QPointer<ItemDetailView> self = this;
    ItemDocumentActions actions;
    actions.shareDossier = [self] {
        if (self)
            self->exportDossier();
    };
    actions.edit = [self] {
        if (self)
            self->m_model->setShowingEditor(true);
    };
    // The address serves as an identity only, compared in withdrawActions() and never
    // dereferenced. Writing it takes over from whichever page published before.
    values->setProperty(publisherProperty, QVariant::fromValue(static_cast<void*>(this)));
    values->set(FocusedKeys::itemDocumentActions, actions);
    m_published = true;
}

void ItemDetailView::withdrawActions()
{
    if (!m_published)
        return;
    // Cleared even when another page has taken over, since this page then has nothing left to
    // withdraw.
    m_published = false;
    FocusedValues* values = FocusedValues::forWindow(this);
    // If page B is shown and publishes before page A hides, the mark already names B; A returns
    // here and B's actions stay.
    if (values->property(publisherProperty).value<void*>() != static_cast<void*>(this))
        return;
    values->setProperty(publisherProperty, QVariant());
    values->clear(FocusedKeys::itemDocumentActions);
}
