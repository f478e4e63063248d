/*
 * Runs the item editor: it loads a stored or new item into an ItemFormViewModel, builds the
 * sections around it, and saves or closes. Section input goes to the form, whose changes arrive in
 * onFormChanged, which refreshes the sections and the unsaved-input state. Store notices arrive in
 * onStoreChanged, which renews m_records before the sections that read it by reference. In the
 * constructor the form gets its repository first, then the loaded values, then the sections, and
 * the view's change handlers come last. Files reach the form through panels or drops.
 */
#include "editor/ItemEditorView.h"

#include "defaults/UserDefaults.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSFormSection.h"
#include "design/DSText.h"
#include "editor/ItemDetailsSections.h"
#include "editor/ItemEditorTexts.h"
#include "editor/ItemEditorWidgets.h"
#include "editor/ItemFormLog.h"
#include "editor/ItemSaveFollowUp.h"
#include "editor/PurchaseSections.h"
#include "editor/ReceiptSection.h"
#include "editor/SharedContractsSection.h"
#include "editor/WarrantyItemRepository.h"
#include "editor/WarrantySection.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/ListActions.h"
#include "models/LiveItemIndex.h"
#include "persistence/ChangeNotice.h"
#include "persistence/ModelContext.h"
#include "plans/ReviewPrompt.h"
#include "records/SerialNumberScanning.h"
#include "reference/SharedContractEditor.h"
#include "shell/AmountField.h"
#include "shell/AppServices.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/FormHelpers.h"
#include "shell/ItemEditorIdentifiers.h"
#include "shell/PromptService.h"
#include "shell/UnsavedInputRegistry.h"
#include "store/AttachmentLimits.h"
#include "store/WarrantyCatalogRepository.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using Field = ItemFormViewModel::Field;
using Kind = ScreenFactories::ReferenceKind;

namespace
{
QFont navigationFont()
{
    return DSFont::style(DSTextStyle::headline);
}

const PromptService::FilePanel documentPanel()
{
    PromptService::FilePanel panel;
    panel.nameFilters = { QStringLiteral("PDF, PNG ou JPEG (*.pdf *.png *.jpg *.jpeg)") };
    return panel;
}
} // namespace

ItemEditorView::ItemEditorView(
    AppServices& services, std::optional<QUuid> itemId, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_itemId(itemId)
    , m_onClose(std::move(onClose))
{
    setObjectName(QLatin1String(ItemEditorIdentifiers::editor));
    setAcceptDrops(true);
    // Drops reach the field under the pointer first; the application's filter sees them before it.
    qApp->installEventFilter(this);
    // Stays empty when there are no defaults or they yield no number of months, and the form is
    // then told of no legal duration.
    std::optional<qint64> legal;
    if (services.defaults)
        if (const auto months = effectiveLegalWarrantyMonths(*services.defaults))
            legal = *months;
    m_form = std::make_unique<ItemFormViewModel>(services.now, legal);
    ModelContext& context = *services.context;
    auto catalog = std::make_shared<SwiftDataWarrantyCatalogRepository>(context);
    // The handler's body does not use catalog. Capturing it shares its ownership, so the object
    // passed as *catalog lives at least as long as the handler.
    auto repository = std::make_shared<SwiftDataWarrantyItemRepository>(
        context, *catalog, [this, catalog](ModelContext& c, const std::exception& error) {
            // Without a reporter the failed changes are rolled back, so they do not stay pending
            // in the context.
            if (m_services.failedSaves)
                m_services.failedSaves->report(c, error, this);
            else
                c.rollback();
        });
    repository->takeInOtherWriters();
    m_form->setRepository(repository);
    // The callback holds its own clock and calendar and a guarded pointer, so it needs nothing
    // from this view and does nothing once the follow-up object is gone.
    m_form->setFollowUp([followUp = QPointer<ItemSaveFollowUp>(ItemSaveFollowUp::of(services)), now = services.now,
                            calendar = services.calendar] {
        if (followUp)
            followUp->run(now(), calendar);
    });

    if (m_itemId)
        m_item = LiveItemIndex::findItem(context, *m_itemId);
    // The kept lists spare a new editor the sorting. Later readings in this view use fetch, which
    // does not depend on whether the holder has already heard of the change.
    m_records = ItemEditorRecords::kept(context);
    const QString defaultBuyer = services.defaults
        ? services.defaults->stringValue(QStringLiteral("defaultBuyerID")).value_or(QString())
        : QString();
    m_form->load(item(), m_records.categories, m_records.brands, m_records.vendors, m_records.buyers, defaultBuyer);
    build();

    // Connected after loading, so the loaded values are not edits.
    connect(m_form.get(), &ItemFormViewModel::purchaseDateChanged, this,
        [this](const QDateTime& previous) { m_form->syncDraftDates(previous, m_form->duration()); });
    // Both handlers pass the date and duration that held before the change. If the duration goes
    // from 24 to 36, the drafts are synchronised against the unchanged purchase date and 24.
    connect(m_form.get(), &ItemFormViewModel::durationChanged, this,
        [this](qint64 previous) { m_form->syncDraftDates(m_form->purchaseDate(), previous); });
    connect(m_form.get(), &ItemFormViewModel::changed, this, &ItemEditorView::onFormChanged);
    connect(&context, &ModelContext::didSave, this, &ItemEditorView::onStoreChanged);
    connect(&context, &ModelContext::objectsDidChange, this, &ItemEditorView::onStoreChanged);
    updateDirty();
}

// Withdraws what other objects hold about this view. The registry knows the view by its address,
// so the entry has to go before the object does.
ItemEditorView::~ItemEditorView()
{
    m_form->cancelRecognition();
    if (m_publishedTo)
        m_publishedTo->clear(FocusedKeys::itemDocumentActions);
    if (m_services.unsavedInput)
        m_services.unsavedInput->setUnsaved(this, false);
}

// Gives null both for a new item and for a stored one deleted in the meantime. Only m_itemId tells
// the two apart, so use this method rather than m_item when the record itself is needed.
WarrantyItem* ItemEditorView::item() const
{
    return m_item && !m_item->isDeleted() ? m_item : nullptr;
}

QSize ItemEditorView::sizeHint() const
{
    // Without a host the editor is its own window, of this size; a host's column sets it otherwise.
    return m_onClose ? QWidget::sizeHint() : QSize(640, 760);
}

// Creates the toolbar and the scrolled sections, then connects their requests to the view's
// methods. Needs a loaded form and m_records, because the sections fill themselves on
// construction.
void ItemEditorView::build()
{
    if (!m_onClose)
        setMinimumSize(560, 560);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* header = new QHBoxLayout(toolbar);
    header->setContentsMargins(12, 8, 12, 8);
    auto* cancelButton = new QPushButton(QStringLiteral("Annuler"), toolbar);
    cancelButton->setObjectName(QLatin1String(ItemEditorIdentifiers::cancel));
    auto* heading
        = new DSText(ItemEditorTexts::navigationTitle(m_itemId.has_value()), &navigationFont, &dsInk, toolbar);
    heading->setObjectName(QLatin1String(ItemEditorIdentifiers::navigationTitle));
    m_save = new QPushButton(QStringLiteral("Enregistrer"), toolbar);
    m_save->setObjectName(QLatin1String(ItemEditorIdentifiers::save));
    m_save->setAccessibleName(QStringLiteral("Enregistrer"));
    header->addWidget(cancelButton);
    header->addStretch();
    header->addWidget(heading);
    header->addStretch();
    header->addWidget(m_save);
    outer->addWidget(toolbar);
    connect(cancelButton, &QPushButton::clicked, this, &ItemEditorView::cancel);
    connect(m_save, &QPushButton::clicked, this, &ItemEditorView::save);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(16, 8, 16, 16);
    sections->setSpacing(18);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // Creation buttons need both the screen factories and a reference editor among them, as
    // quickCreate opens its sheet through these.
    const bool canCreate = m_services.screens && m_services.screens->referenceEditor;
    m_purchase = new PurchaseSection(*m_form, m_records, m_services.calendar, canCreate, content);
    m_equipment = new EquipmentSection(*m_form, m_records, content);
    m_lifecycle = new LifecycleSection(*m_form, m_services.calendar, m_services.now, content);
    m_maker = new MakerSection(*m_form, m_records, canCreate, content);
    m_warranties = new WarrantySection(*m_form, m_services.calendar, content);
    m_contracts = new SharedContractsSection(
        *m_form, m_records, [this] { return item(); }, content);
    m_receipt = new ReceiptSection(*m_form, content);
    m_tags = new TagsSection(*m_form, m_records, canCreate, content);
    m_notes = new NotesSection(*m_form, content);
    // The order of this list is the order on screen. The element type is spelled out because the
    // pointers have different types.
    for (QWidget* section : std::initializer_list<QWidget*> {
             m_purchase, m_equipment, m_lifecycle, m_maker, m_warranties, m_contracts, m_receipt, m_tags, m_notes })
        sections->addWidget(section);
    sections->addStretch();
    // Every section holds one band of labelled rows.
    const auto rowsOf = [](QWidget* section) { return section->findChild<QFormLayout*>(); };
    dsAlignFormLabels({ rowsOf(m_purchase), rowsOf(m_equipment), rowsOf(m_lifecycle), rowsOf(m_maker) });

    connect(m_purchase, &PurchaseSection::createRequested, this, &ItemEditorView::quickCreate);
    connect(m_maker, &MakerSection::createRequested, this, &ItemEditorView::quickCreate);
    connect(m_tags, &TagsSection::createRequested, this, &ItemEditorView::quickCreate);
    connect(m_equipment, &EquipmentSection::scanSerialRequested, this, &ItemEditorView::scanSerial);
    connect(m_warranties, &WarrantySection::documentRequested, this, &ItemEditorView::chooseWarrantyDocument);
    connect(m_warranties, &WarrantySection::deletionRequested, this, &ItemEditorView::confirmDeletion);
    connect(m_contracts, &SharedContractsSection::editRequested, this, [this](const QUuid& id) { openContract(id); });
    connect(m_contracts, &SharedContractsSection::newContractRequested, this, [this] { openContract(std::nullopt); });
    connect(m_contracts, &SharedContractsSection::detachRequested, this, &ItemEditorView::confirmDetach);
    connect(m_receipt, &ReceiptSection::chooseRequested, this, &ItemEditorView::chooseReceipt);
    // Set here as well as in onFormChanged, since that handler is not connected yet while the view
    // is being built.
    m_save->setEnabled(m_form->canSave());
    m_save->setToolTip(editorSaveHelpText(!m_form->canSave()));
    ItemEditorWidgets::guardWheel(content);
}

// The switch handles what belongs to one field. Afterwards four sections receive each change and
// pick out their own fields. The tags section is absent because it listens to the form directly.
void ItemEditorView::onFormChanged(Field field)
{
    switch (field) {
    case Field::Manufacturer:
    case Field::Vendor:
        m_form->refreshDraftProviders();
        break;
    case Field::WarrantyDrafts:
        m_warranties->refresh();
        break;
    case Field::IsScanning:
    case Field::AvancementOCR:
    case Field::ReceiptData:
    case Field::OcrText:
        m_receipt->refresh();
        break;
    case Field::ContratsEnAttente:
        m_contracts->refresh();
        break;
    case Field::Notes:
        m_notes->refresh();
        break;
    case Field::ErrorMessage:
        // Deferred to the event loop, so that the message box does not open in the middle of the
        // form method that reported the error.
        if (m_form->errorMessage())
            QTimer::singleShot(0, this, &ItemEditorView::showError);
        break;
    // The save button and the published action are updated for this field only. If canSave() comes
    // to depend on another field, that field needs the same three calls.
    case Field::Title:
        m_save->setEnabled(m_form->canSave());
        m_save->setToolTip(editorSaveHelpText(!m_form->canSave()));
        publishActions();
        break;
    default:
        break;
    }
    m_purchase->refresh(field);
    m_equipment->refresh(field);
    m_lifecycle->refresh(field);
    m_maker->refresh(field);
    updateDirty();
}

void ItemEditorView::onStoreChanged(const ChangeNotice& notice)
{
    if (ItemEditorRecords::touches(notice)) {
        // Assigned in place: the sections hold a reference to m_records, so the new lists must be
        // there before their refreshRecords runs.
        m_records = ItemEditorRecords::fetch(*m_services.context);
        m_purchase->refreshRecords();
        m_equipment->refreshRecords();
        m_maker->refreshRecords();
        m_tags->refreshRecords();
    }
    // The contracts also depend on the item itself, so a notice about items refreshes them too,
    // but only when a stored item was loaded.
    if (ItemEditorRecords::touches(notice) || (m_item && notice.touches(WarrantyItem::descriptor())))
        m_contracts->refresh();
}

void ItemEditorView::showError()
{
    // The message can be gone by the time the timer fires, for example when two errors were queued
    // and the first call already cleared it.
    if (!m_form->errorMessage())
        return;
    // Copied, because the form may change while the message box is open.
    const QString message = *m_form->errorMessage();
    m_services.prompts->inform(this, QStringLiteral("Erreur"), message, PromptService::Style::warning);
    m_form->setErrorMessage(std::nullopt);
}

// The registry is told on each call, while the signal goes out only when the state flips.
void ItemEditorView::updateDirty()
{
    const bool dirty = m_form->hasUnsavedChanges();
    if (m_services.unsavedInput)
        m_services.unsavedInput->setUnsaved(this, dirty);
    if (dirty != m_lastDirty) {
        m_lastDirty = dirty;
        emit unsavedInputChanged(dirty);
    }
}

void ItemEditorView::publishActions()
{
    // A hidden editor publishes nothing, so it does not replace the actions of the one on screen.
    // showEvent publishes once the view appears.
    if (!isVisible())
        return;
    FocusedValues* values = FocusedValues::forWindow(this);
    if (!values)
        return;
    ItemDocumentActions actions;
    // The action stays unset while the form cannot be saved. It holds a guarded pointer because
    // the published value can outlive the view.
    if (m_form->canSave())
        actions.save = [self = QPointer<ItemEditorView>(this)] {
            if (self)
                self->save();
        };
    values->set(FocusedKeys::itemDocumentActions, actions);
    // Remembered so that hiding or destruction clears the same object, even if the view has moved
    // to another window since.
    m_publishedTo = values;
}

void ItemEditorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    publishActions();
    // Only a new item starts in its title field, and only on the first showing, so coming back to
    // the editor does not move the focus.
    if (!m_itemId && !m_focusedOnce) {
        m_focusedOnce = true;
        m_equipment->titleField()->setFocus();
    }
}

void ItemEditorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_publishedTo)
        m_publishedTo->clear(FocusedKeys::itemDocumentActions);
    m_publishedTo = nullptr;
}

void ItemEditorView::save()
{
    // Return and the published action also lead here, so the disabled button alone does not keep
    // an incomplete form out.
    if (!m_form->canSave())
        return;
    if (!m_form->save(item(), m_records.tags))
        return; // the repository reported it; everything entered stays
    // Counts new items only: m_itemId is empty for them and stays so after the save.
    if (!m_itemId && m_services.reviewPrompt)
        m_services.reviewPrompt->itemAdded();
    // Runs before closing, so listeners learn the state after the save before the host's callback
    // runs.
    updateDirty();
    close();
}

// Asks nothing itself. A host that wants to confirm the loss of edits has to do so before calling
// it.
void ItemEditorView::cancel()
{
    close();
}

void ItemEditorView::close()
{
    m_form->cancelRecognition();
    if (m_services.unsavedInput)
        m_services.unsavedInput->setUnsaved(this, false);
    // Comes last because the host's callback may dispose of the view. QWidget::close is named in
    // full, since close() alone would call this method again.
    if (m_onClose)
        m_onClose();
    else if (isWindow())
        QWidget::close();
}

void ItemEditorView::chooseReceipt()
{
    PromptService::FilePanel panel = documentPanel();
    if (const auto path = m_services.prompts->openFile(this, panel))
        importReceipt(*path);
}

void ItemEditorView::chooseWarrantyDocument(const QUuid& draftId)
{
    // attachDocument takes only a path, so the draft it is meant for must be set before the panel
    // opens.
    m_form->setWarrantyDocumentTargetID(draftId);
    PromptService::FilePanel panel = documentPanel();
    if (const auto path = m_services.prompts->openFile(this, panel))
        m_form->attachDocument(*path);
}

// The file panel and drops both end here, so they treat a receipt alike and pass the view's
// current lists.
void ItemEditorView::importReceipt(const QString& filePath)
{
    m_form->importReceipt(filePath, m_records.vendors, m_records.categories, m_records.manufacturers);
}

void ItemEditorView::scanSerial()
{
    PromptService::FilePanel panel;
    panel.nameFilters = { QStringLiteral("Images (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.bmp *.gif *.webp)") };
    const auto path = m_services.prompts->openFile(this, panel);
    if (!path)
        return;
    QByteArray data;
    try {
        // A file that cannot be read within the size limit throws, and the user sees the reason
        // instead of a scan result.
        data = AttachmentLimits::read(*path, AttachmentLimits::maximumBytes);
    } catch (const std::exception& error) {
        m_services.prompts->inform(
            this, QString::fromUtf8("Numéro de série"), errorDescription(error), PromptService::Style::warning);
        return;
    }
    readSerialNumber(data);
}

QFuture<void> ItemEditorView::readSerialNumber(const QByteArray& imageData)
{
    // With the view as context, the continuation runs in the view's thread and is dropped if the
    // view is destroyed first, so using this is allowed. The returned future lets a caller wait
    // for the end.
    return SerialNumberScanning::readAsync(imageData).then(this, [this](const QStringList& candidates) {
        QString message;
        if (candidates.isEmpty()) {
            message = QStringLiteral("Aucun numéro lisible sur cette image.");
        } else {
            // The first candidate replaces whatever the field held; the others are not offered.
            // With no candidate the field keeps its value.
            m_form->setSerialNumber(candidates.first());
            message = QString::fromUtf8("Numéro trouvé") + QStringLiteral(" : ") + candidates.first();
        }
        m_services.prompts->inform(this, QString::fromUtf8("Numéro de série"), message);
    });
}

void ItemEditorView::confirmDeletion(const QUuid& draftId)
{
    PromptService::Alert alert;
    alert.title = QStringLiteral("Supprimer cette garantie ?");
    alert.identifier = QLatin1String(ItemEditorIdentifiers::deleteWarrantyConfirm);
    alert.buttons = { { QStringLiteral("Supprimer"), PromptService::Role::destructive, QString() },
        { QStringLiteral("Annuler"), PromptService::Role::cancel, QString() } };
    // The answer is the index of the pressed button, so 0 means "Supprimer". Changing the order of
    // the buttons above changes what this test accepts.
    if (m_services.prompts->ask(this, alert) == 0)
        m_form->removeWarrantyDraft(draftId);
}

void ItemEditorView::confirmDetach(const QUuid& contractId)
{
    // Found only for its name in the question; an unknown id leaves the name empty.
    SharedWarrantyExtension* contract = nullptr;
    for (SharedWarrantyExtension* c : m_records.sharedContracts)
        if (c->id() == contractId)
            contract = c;
    PromptService::Alert alert;
    alert.title
        = QString::fromUtf8("Détacher « %1 » de cet appareil ?").arg(contract ? contract->contractName() : QString());
    alert.message = QStringLiteral("Le contrat est conservé et couvre toujours ses autres appareils.");
    alert.identifier = QLatin1String(ItemEditorIdentifiers::detachContractConfirm);
    alert.buttons = { { QString::fromUtf8("Détacher"), PromptService::Role::destructive, QString() },
        { QStringLiteral("Annuler"), PromptService::Role::cancel, QString() } };
    if (m_services.prompts->ask(this, alert) != 0)
        return;
    // Looked up again: the question ran an event loop.
    for (SharedWarrantyExtension* c : m_records.sharedContracts)
        if (c->id() == contractId && item() && m_form->repository())
            m_form->repository()->detach(c, item());
    // Refreshes even when the contract or the item has gone during the question, so the list shows
    // the present state.
    m_contracts->refresh();
}

void ItemEditorView::openContract(std::optional<QUuid> contractId)
{
    if (!m_services.screens)
        return;
    QDialog* sheet = nullptr;
    // An existing contract needs no callback, as there is nothing to select afterwards; its
    // changes come back through onStoreChanged.
    if (contractId)
        sheet = m_services.screens->makeReferenceEditor(m_services, this, Kind::sharedContract, contractId, {});
    else
        // A stored item starts out covered by the new contract; a new item does not exist yet.
        sheet = new SharedContractEditor(m_services, std::nullopt, item() ? m_itemId : std::nullopt, this);
    if (sheet)
        sheet->open();
}

void ItemEditorView::quickCreate(Kind kind)
{
    if (!m_services.screens)
        return;
    // The sheet opens without waiting for its result, so the new record's id arrives later through
    // the callback. The guarded pointer covers an editor closed by then.
    QDialog* sheet = m_services.screens->makeReferenceEditor(
        m_services, this, kind, std::nullopt, [self = QPointer<ItemEditorView>(this), kind](const QUuid& id) {
            if (self)
                self->select(kind, id);
        });
    if (sheet)
        sheet->open();
}

void ItemEditorView::select(Kind kind, const QUuid& id)
{
    // Read here rather than left to the store notice, so the new record is in the lists before it
    // is looked up. The pickers are refilled before the form selects it, since they match records
    // by position.
    m_records = ItemEditorRecords::fetch(*m_services.context);
    m_purchase->refreshRecords();
    m_maker->refreshRecords();
    m_tags->refreshRecords();
    const auto find = [&id](const auto& list) {
        for (auto* record : list)
            if (record->id() == id)
                return record;
        // The cast gives null the type of the list's elements, because both returns of the lambda
        // must have the same type.
        return static_cast<std::remove_reference_t<decltype(list.first())>>(nullptr);
    };
    switch (kind) {
    case Kind::manufacturer:
        if (auto* m = find(m_records.manufacturers))
            m_form->setManufacturer(m);
        break;
    case Kind::vendor:
        if (auto* v = find(m_records.vendors))
            m_form->setVendor(v);
        break;
    case Kind::buyer:
        if (auto* b = find(m_records.buyers))
            m_form->setBuyer(b);
        break;
    // A new tag joins those already chosen, while the other kinds replace the form's single value.
    // An id that is not found changes nothing.
    case Kind::tag:
        if (find(m_records.tags)) {
            QSet<QUuid> tags = m_form->selectedTagIDs();
            tags.insert(id);
            m_form->setSelectedTagIDs(tags);
        }
        break;
    default:
        break;
    }
}

namespace
{
// Files to take as the receipt: a drag of URLs whose first is a local file.
bool carriesFiles(const QMimeData* data)
{
    // Only the first URL counts: a local file followed by a web link qualifies, the reverse does
    // not. The emptiness test must come before first().
    return data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile();
}
} // namespace

void ItemEditorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty())
        event->acceptProposedAction();
}

void ItemEditorView::dropEvent(QDropEvent* event)
{
    // Only the first file, always as the receipt, whatever the panel last chose for.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    importReceipt(urls.first().toLocalFile());
}

// The editor's text fields would write a dropped file's address into their text: files dropped
// anywhere on the editor become the receipt, as on the editor itself.
// Return and Escape are default keys, not shortcuts: they reach the editor only when the control
// that has the focus does not use them (an open list picks its entry, the notes take a new line).
void ItemEditorView::keyPressEvent(QKeyEvent* event)
{
    // The Enter key of the number pad carries the keypad modifier, which is masked out so that it
    // counts as plain. Return with Shift or Control goes on to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        save();
        return;
    }
    // A host (the detail column) cancels it from Escape anywhere in its window, asking first.
    if (plain && event->key() == Qt::Key_Escape && !m_onClose) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ItemEditorView::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, this filter sees the events of all its objects, so the cheap
    // type test comes first.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The view itself is left out because its own drag handlers serve it. isAncestorOf stops at
    // window borders, so a sheet opened over the editor keeps its own drops.
    if (!widget || widget == this || !isAncestorOf(widget))
        return QWidget::eventFilter(watched, event);
    // One cast serves all three types: Qt derives the drag-move event from QDropEvent and the
    // drag-enter event from the drag-move one.
    auto* drag = static_cast<QDropEvent*>(event);
    if (!carriesFiles(drag->mimeData()))
        return QWidget::eventFilter(watched, event);
    // Entering and moving only accept the drag, which keeps the drop possible; the import happens
    // once, at the drop.
    if (type == QEvent::Drop)
        dropEvent(drag);
    else
        drag->acceptProposedAction();
    // Stops the event here, so the field under the pointer does not handle it as well.
    return true;
}
