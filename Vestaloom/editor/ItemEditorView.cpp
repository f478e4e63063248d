#include "editor/ItemEditorView.h"

#include "defaults/UserDefaults.h"
#include "editor/ItemEditorIdentifiers.h"
#include "editor/ItemEditorTexts.h"
#include "editor/WarrantyItemRepository.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "plans/ReviewPrompt.h"
#include "shell/AmountField.h"
#include "shell/AppServices.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FormHelpers.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"
#include "shell/UnsavedInputRegistry.h"
#include "store/WarrantyCatalogRepository.h"
#include "text/TextKit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>

namespace
{
template <class T> QList<T*> sorted(ModelContext& context, QString (T::*key)() const)
{
    FetchDescriptor<T> descriptor;
    descriptor.sortBy.push_back(
        [key](const T& a, const T& b) { return TextKit::localizedStandardCompare((a.*key)(), (b.*key)()); });
    return context.fetch(descriptor);
}

template <class T>
void fillPicker(
    QComboBox* box, const QString& none, const QList<T*>& records, const std::function<QString(T*)>& text, T* selected)
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(none);
    for (T* record : records)
        box->addItem(text(record));
    box->setCurrentIndex(selected ? int(records.indexOf(selected)) + 1 : 0);
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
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
    std::optional<qint64> legal;
    if (services.defaults)
        if (const auto months = effectiveLegalWarrantyMonths(*services.defaults))
            legal = *months;
    m_form = std::make_unique<ItemFormViewModel>(legal);
    ModelContext& context = *services.context;
    auto catalog = std::make_shared<SwiftDataWarrantyCatalogRepository>(context);
    m_form->setRepository(std::make_shared<SwiftDataWarrantyItemRepository>(
        context, *catalog, [this, catalog](ModelContext& c, const std::exception& error) {
            if (m_services.failedSaves)
                m_services.failedSaves->report(c, error, this);
            else
                c.rollback();
        }));
    m_form->setFollowUp([&services](const QList<WarrantyItem*>&) {
        if (services.screens)
            services.screens->runRescheduleNotifications(services);
    });

    refreshLists();
    const QString defaultBuyer = services.defaults
        ? services.defaults->stringValue(QStringLiteral("defaultBuyerID")).value_or(QString())
        : QString();
    m_form->load(item(), m_categories, m_brands, m_vendors, m_buyers, defaultBuyer);
    build();
    refreshFields();

    // Connected after loading, so the initial values are not edits.
    connect(m_form.get(), &ItemFormViewModel::purchaseDateChanged, this,
        [this](const QDateTime& previous) { m_form->syncDraftDates(previous, m_form->duration()); });
    connect(m_form.get(), &ItemFormViewModel::durationChanged, this,
        [this](qint64 previous) { m_form->syncDraftDates(m_form->purchaseDate(), previous); });
    connect(m_form.get(), &ItemFormViewModel::changed, this, [this](ItemFormViewModel::Field field) {
        using F = ItemFormViewModel::Field;
        if (field == F::Manufacturer || field == F::Vendor)
            m_form->refreshDraftProviders();
        if (field == F::WarrantyDrafts)
            refreshWarranties();
        else if (field == F::IsScanning || field == F::AvancementOCR || field == F::ReceiptData || field == F::OcrText)
            refreshReceipt();
        else
            refreshFields();
        if (field == F::ErrorMessage && m_form->errorMessage()) {
            const QString message = *m_form->errorMessage();
            m_services.prompts->inform(this, QStringLiteral("Erreur"), message, PromptService::Style::warning);
            m_form->setErrorMessage(std::nullopt);
        }
        updateDirty();
    });
    connect(&context, &ModelContext::didSave, this, [this] { refreshLists(); });
    connect(&context, &ModelContext::objectsDidChange, this, [this] { refreshLists(); });
    updateDirty();
    if (!m_itemId)
        m_title->setFocus();
}

ItemEditorView::~ItemEditorView()
{
    m_form->cancelRecognition();
}

WarrantyItem* ItemEditorView::item() const
{
    if (!m_itemId)
        return nullptr;
    const QUuid id = *m_itemId;
    const auto found
        = m_services.context->fetch<WarrantyItem>({ [id](const WarrantyItem& i) { return i.id() == id; }, {}, {} });
    return found.isEmpty() ? nullptr : found.first();
}

void ItemEditorView::refreshLists()
{
    ModelContext& context = *m_services.context;
    m_categories = sorted(context, &EquipmentCategory::name);
    m_brands = sorted(context, &Brand::name);
    m_vendors = sorted(context, &Vendor::companyName);
    m_buyers = sorted(context, &Buyer::lastName);
    m_manufacturers = sorted(context, &Manufacturer::name);
    m_tags = sorted(context, &ItemTag::name);
    if (m_title)
        refreshFields();
}

void ItemEditorView::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* cancelButton = new QPushButton(QStringLiteral("Annuler"), this);
    cancelButton->setObjectName(QLatin1String(ItemEditorIdentifiers::cancel));
    auto* heading = plainLabel(ItemEditorTexts::navigationTitle(m_itemId.has_value()), this);
    heading->setObjectName(QLatin1String(ItemEditorIdentifiers::navigationTitle));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    m_save = new QPushButton(QStringLiteral("Enregistrer"), this);
    m_save->setObjectName(QLatin1String(ItemEditorIdentifiers::save));
    m_save->setAccessibleName(QStringLiteral("Enregistrer"));
    m_save->setDefault(true);
    header->addWidget(cancelButton);
    header->addStretch();
    header->addWidget(heading);
    header->addStretch();
    header->addWidget(m_save);
    outer->addLayout(header);
    connect(cancelButton, &QPushButton::clicked, this, &ItemEditorView::cancel);
    connect(m_save, &QPushButton::clicked, this, &ItemEditorView::save);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &ItemEditorView::cancel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* sections = new QVBoxLayout(content);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Achat
    auto* purchase = new QGroupBox(QStringLiteral("Achat"), content);
    auto* purchaseForm = new QFormLayout(purchase);
    m_purchaseDate = new QDateEdit(purchase);
    m_purchaseDate->setObjectName(QLatin1String(ItemEditorIdentifiers::purchaseDate));
    m_purchaseDate->setCalendarPopup(true);
    purchaseForm->addRow(QString::fromUtf8("Date d’achat"), m_purchaseDate);
    m_duration = new QSpinBox(purchase);
    m_duration->setObjectName(QLatin1String(ItemEditorIdentifiers::duration));
    m_duration->setRange(1, 1200);
    m_duration->setSuffix(QStringLiteral(" mois"));
    m_duration->setPrefix(QStringLiteral("Durée de garantie : "));
    purchaseForm->addRow(QString(), m_duration);
    m_price = new DSAmountField(QString(), std::nullopt, purchase);
    m_price->setFixedWidth(96);
    purchaseForm->addRow(QStringLiteral("Prix"), m_price);
    m_currency = new QComboBox(purchase);
    purchaseForm->addRow(QStringLiteral("Devise"), m_currency);
    m_vendor = new QComboBox(purchase);
    purchaseForm->addRow(QStringLiteral("Vendeur"), m_vendor);
    m_buyer = new QComboBox(purchase);
    purchaseForm->addRow(QStringLiteral("Acheteur"), m_buyer);
    sections->addWidget(purchase);

    // Équipement
    auto* equipment = new QGroupBox(QString::fromUtf8("Équipement"), content);
    auto* equipmentForm = new QFormLayout(equipment);
    m_title = new QLineEdit(equipment);
    m_title->setObjectName(QLatin1String(ItemEditorIdentifiers::title));
    m_title->setPlaceholderText(QStringLiteral("Requis"));
    equipmentForm->addRow(QStringLiteral("Nom du matériel"), m_title);
    m_category = new QComboBox(equipment);
    equipmentForm->addRow(QString::fromUtf8("Catégorie"), m_category);
    m_brand = new QComboBox(equipment);
    equipmentForm->addRow(QStringLiteral("Marque"), m_brand);
    m_modelNumber = new QLineEdit(equipment);
    m_modelNumber->setPlaceholderText(QStringLiteral("Facultatif"));
    equipmentForm->addRow(QString::fromUtf8("N° de modèle"), m_modelNumber);
    m_serialNumber = new QLineEdit(equipment);
    m_serialNumber->setObjectName(QLatin1String(ItemEditorIdentifiers::serialNumber));
    m_serialNumber->setPlaceholderText(QStringLiteral("Facultatif"));
    equipmentForm->addRow(QString::fromUtf8("N° de série"), m_serialNumber);
    sections->addWidget(equipment);

    // Fabricant & SAV
    auto* maker = new QGroupBox(QStringLiteral("Fabricant && SAV"), content);
    auto* makerForm = new QFormLayout(maker);
    m_manufacturer = new QComboBox(maker);
    makerForm->addRow(QStringLiteral("Fabricant"), m_manufacturer);
    sections->addWidget(maker);

    // Garanties
    auto* warranties = new QGroupBox(QStringLiteral("Garanties"), content);
    auto* warrantyLayout = new QVBoxLayout(warranties);
    m_warrantyTabs = new QTabBar(warranties);
    warrantyLayout->addWidget(m_warrantyTabs);
    m_warrantyRows = new QVBoxLayout;
    warrantyLayout->addLayout(m_warrantyRows);
    m_warrantySummary = plainLabel(QString(), warranties);
    m_warrantySummary->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantySummary));
    m_warrantySummary->setWordWrap(true);
    warrantyLayout->addWidget(m_warrantySummary);
    sections->addWidget(warranties);
    connect(m_warrantyTabs, &QTabBar::currentChanged, this, [this](int index) {
        const QList<WarrantyKind> kinds = ItemEditorTexts::visibleKinds(m_form->warrantyDrafts());
        if (index >= 0 && index < kinds.size() && kinds[index] != m_warrantyTab) {
            m_warrantyTab = kinds[index];
            refreshWarranties();
        }
    });

    // Facture / reçu
    auto* receipt = new QGroupBox(QString::fromUtf8("Facture / reçu"), content);
    auto* receiptLayout = new QVBoxLayout(receipt);
    auto* receiptRow = new QHBoxLayout;
    auto* choose = new QPushButton(QString::fromUtf8("Choisir un PDF ou une image…"), receipt);
    choose->setObjectName(QLatin1String(ItemEditorIdentifiers::chooseReceipt));
    m_receiptBar = new QProgressBar(receipt);
    m_receiptBar->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptProgressBar));
    m_receiptBar->setFixedWidth(160);
    m_receiptBar->setTextVisible(false);
    m_receiptProgress = plainLabel(QString(), receipt);
    m_receiptProgress->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptProgress));
    m_receiptAttached = plainLabel(QStringLiteral("Document joint"), receipt);
    m_receiptAttached->setObjectName(QLatin1String(ItemEditorIdentifiers::receiptAttached));
    receiptRow->addWidget(choose);
    receiptRow->addWidget(m_receiptBar);
    receiptRow->addWidget(m_receiptProgress);
    receiptRow->addWidget(m_receiptAttached);
    receiptRow->addStretch();
    receiptLayout->addLayout(receiptRow);
    m_ocrText = new QPlainTextEdit(receipt);
    m_ocrText->setObjectName(QLatin1String(ItemEditorIdentifiers::ocrText));
    m_ocrText->setMinimumHeight(100);
    receiptLayout->addWidget(m_ocrText);
    sections->addWidget(receipt);
    connect(choose, &QPushButton::clicked, this, [this] {
        PromptService::FilePanel panel;
        panel.nameFilters = { QStringLiteral("Documents (*.pdf *.png *.jpg *.jpeg)") };
        if (const auto path = m_services.prompts->openFile(this, panel))
            importReceipt(*path);
    });

    // Notes
    auto* notes = new QGroupBox(QStringLiteral("Notes"), content);
    auto* notesLayout = new QVBoxLayout(notes);
    m_notes = new QPlainTextEdit(notes);
    m_notes->setMinimumHeight(80);
    notesLayout->addWidget(m_notes);
    sections->addWidget(notes);
    sections->addStretch();

    connect(m_title, &QLineEdit::textEdited, m_form.get(), &ItemFormViewModel::setTitle);
    connect(m_modelNumber, &QLineEdit::textEdited, m_form.get(), &ItemFormViewModel::setModelNumber);
    connect(m_serialNumber, &QLineEdit::textEdited, m_form.get(), &ItemFormViewModel::setSerialNumber);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_form->setNotes(m_notes->toPlainText()); });
    connect(m_ocrText, &QPlainTextEdit::textChanged, this, [this] { m_form->setOcrText(m_ocrText->toPlainText()); });
    connect(m_price, &DSAmountField::valueChanged, m_form.get(), &ItemFormViewModel::setPrice);
    connect(m_duration, &QSpinBox::valueChanged, this, [this](int months) { m_form->setDuration(months); });
    connect(m_purchaseDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        // The date picker edits the day; the time of day stays the form's.
        const QDateTime current = m_form->purchaseDate();
        m_form->setPurchaseDate(QDateTime(date, current.time(), current.timeZone()));
    });
    connect(m_currency, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (!code.isEmpty())
            m_form->setCurrency(code);
    });
    const auto pick = [this](QComboBox* box, auto records, auto setter) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, records, setter](int index) {
            const auto& list = this->*records;
            (m_form.get()->*setter)(index > 0 && index <= list.size() ? list[index - 1] : nullptr);
        });
    };
    pick(m_vendor, &ItemEditorView::m_vendors, &ItemFormViewModel::setVendor);
    pick(m_buyer, &ItemEditorView::m_buyers, &ItemFormViewModel::setBuyer);
    pick(m_category, &ItemEditorView::m_categories, &ItemFormViewModel::setCategory);
    pick(m_brand, &ItemEditorView::m_brands, &ItemFormViewModel::setBrand);
    pick(m_manufacturer, &ItemEditorView::m_manufacturers, &ItemFormViewModel::setManufacturer);
    refreshWarranties();
    refreshReceipt();
}

void ItemEditorView::refreshFields()
{
    if (!m_title)
        return;
    const auto keep = [](QWidget* w) { return QSignalBlocker(w); };
    {
        auto b = keep(m_title);
        if (m_title->text() != m_form->title())
            m_title->setText(m_form->title());
    }
    {
        auto b = keep(m_purchaseDate);
        m_purchaseDate->setDate(m_services.calendar.date(m_form->purchaseDate()));
    }
    {
        auto b = keep(m_duration);
        m_duration->setValue(int(m_form->duration()));
    }
    if (m_price->value() != m_form->price()) {
        auto b = keep(m_price);
        m_price->setValue(m_form->price());
    }
    {
        auto b = keep(m_currency);
        m_currency->clear();
        m_currency->addItems(ItemEditorTexts::currencyChoices(m_form->currency()));
        m_currency->setCurrentText(m_form->currency());
    }
    {
        auto b = keep(m_modelNumber);
        if (m_modelNumber->text() != m_form->modelNumber())
            m_modelNumber->setText(m_form->modelNumber());
    }
    {
        auto b = keep(m_serialNumber);
        if (m_serialNumber->text() != m_form->serialNumber())
            m_serialNumber->setText(m_form->serialNumber());
    }
    {
        auto b = keep(m_notes);
        if (m_notes->toPlainText() != m_form->notes())
            m_notes->setPlainText(m_form->notes());
    }
    fillPicker<Vendor>(
        m_vendor, QStringLiteral("Aucun"), m_vendors, [](Vendor* v) { return v->companyName(); }, m_form->vendor());
    fillPicker<Buyer>(
        m_buyer, QStringLiteral("Aucun"), m_buyers, [](Buyer* b) { return b->displayName(); }, m_form->buyer());
    fillPicker<EquipmentCategory>(
        m_category, QString::fromUtf8("Non classé"), m_categories, [](EquipmentCategory* c) { return c->name(); },
        m_form->category());
    fillPicker<Brand>(
        m_brand, QStringLiteral("Aucune"), m_brands, [](Brand* b) { return b->name(); }, m_form->brand());
    fillPicker<Manufacturer>(
        m_manufacturer, QStringLiteral("Aucun"), m_manufacturers, [](Manufacturer* m) { return m->name(); },
        m_form->manufacturer());
    m_save->setEnabled(m_form->canSave());
    m_save->setToolTip(editorSaveHelpText(!m_form->canSave()));
}

void ItemEditorView::refreshWarranties()
{
    const QList<WarrantyKind> kinds = ItemEditorTexts::visibleKinds(m_form->warrantyDrafts());
    if (!kinds.contains(m_warrantyTab))
        m_warrantyTab = WarrantyKind::manufacturer;
    {
        const QSignalBlocker block(m_warrantyTabs);
        while (m_warrantyTabs->count() > 0)
            m_warrantyTabs->removeTab(0);
        for (WarrantyKind kind : kinds) {
            const int index = m_warrantyTabs->addTab(localizedName(kind));
            m_warrantyTabs->setTabData(
                index, QString::fromLatin1(ItemEditorIdentifiers::warrantyTabPrefix) + rawValue(kind));
        }
        m_warrantyTabs->setCurrentIndex(int(kinds.indexOf(m_warrantyTab)));
    }
    while (QLayoutItem* child = m_warrantyRows->takeAt(0)) {
        delete child->widget();
        delete child;
    }
    const QList<WarrantyDraft> drafts = m_form->warrantyDrafts();
    int shown = 0;
    for (const WarrantyDraft& draft : drafts) {
        if (draft.kind != m_warrantyTab)
            continue;
        ++shown;
        auto* row = new QWidget;
        auto* form = new QFormLayout(row);
        const QUuid id = draft.id;
        const auto edit = [this, id](const std::function<void(WarrantyDraft&)>& change) {
            QList<WarrantyDraft> list = m_form->warrantyDrafts();
            for (WarrantyDraft& d : list)
                if (d.id == id)
                    change(d);
            m_form->setWarrantyDrafts(list);
        };
        if (draft.kind == WarrantyKind::legal) {
            form->addRow(QStringLiteral("Organisme responsable"),
                plainLabel(draft.providerName.isEmpty() ? QStringLiteral("Vendeur") : draft.providerName, row));
        } else {
            auto* provider = new QLineEdit(draft.providerName, row);
            provider->setPlaceholderText(QStringLiteral("Facultatif"));
            connect(provider, &QLineEdit::editingFinished, this,
                [edit, provider] { edit([&](WarrantyDraft& d) { d.providerName = provider->text(); }); });
            form->addRow(QStringLiteral("Organisme responsable"), provider);
        }
        auto* end = new QDateEdit(m_services.calendar.date(draft.endDate), row);
        end->setCalendarPopup(true);
        end->setMinimumDate(m_services.calendar.date(draft.startDate));
        connect(end, &QDateEdit::editingFinished, this, [this, edit, end] {
            edit([&](WarrantyDraft& d) {
                d.endDate = m_services.calendar
                                .makeDate(end->date().year(), end->date().month(), end->date().day(),
                                    d.endDate.time().hour(), d.endDate.time().minute(), d.endDate.time().second())
                                .value_or(d.endDate);
            });
        });
        form->addRow(QStringLiteral("Fin"), end);
        auto* remove = new QPushButton(QStringLiteral("Supprimer cette garantie"), row);
        connect(remove, &QPushButton::clicked, this, [this, id] {
            if (m_services.prompts->confirm(
                    this, QStringLiteral("Supprimer cette garantie ?"), QString(), QStringLiteral("Supprimer")))
                m_form->removeWarrantyDraft(id);
        });
        form->addRow(QString(), remove);
        m_warrantyRows->addWidget(row);
    }
    if (shown == 0 || m_warrantyTab == WarrantyKind::supplemental) {
        auto* add
            = new QPushButton(shown == 0 ? QStringLiteral("Ajouter") : QStringLiteral("Ajouter une autre extension"));
        add->setObjectName(QLatin1String(ItemEditorIdentifiers::warrantyAdd));
        const WarrantyKind kind = m_warrantyTab;
        connect(add, &QPushButton::clicked, this, [this, kind] { m_form->addWarrantyDraft(kind); });
        if (shown == 0)
            m_warrantyRows->addWidget(plainLabel(QString::fromUtf8("Aucune garantie de ce type."), nullptr));
        if (kind != WarrantyKind::legal)
            m_warrantyRows->addWidget(add);
        else
            delete add;
    }
    m_warrantySummary->setText(ItemEditorTexts::coverageSummary(drafts));
}

void ItemEditorView::refreshReceipt()
{
    const bool scanning = m_form->isScanning();
    const bool bar = scanning && ItemEditorTexts::showsProgressBar(m_form->avancementOCR());
    m_receiptProgress->setVisible(scanning);
    m_receiptProgress->setText(ItemEditorTexts::recognitionProgress(m_form->avancementOCR()));
    m_receiptBar->setVisible(scanning);
    if (bar) {
        m_receiptBar->setRange(0, m_form->avancementOCR()->total);
        m_receiptBar->setValue(m_form->avancementOCR()->fait);
    } else {
        m_receiptBar->setRange(0, 0); // indeterminate
    }
    m_receiptAttached->setVisible(m_form->receiptData().has_value());
    m_ocrText->setVisible(!m_form->ocrText().isEmpty());
    if (m_ocrText->toPlainText() != m_form->ocrText()) {
        const QSignalBlocker block(m_ocrText);
        m_ocrText->setPlainText(m_form->ocrText());
    }
}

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

void ItemEditorView::importReceipt(const QString& filePath)
{
    m_form->importReceipt(filePath, m_vendors, m_categories, m_manufacturers);
}

void ItemEditorView::save()
{
    if (!m_form->canSave())
        return;
    if (!m_form->save(item(), m_tags))
        return;
    if (!m_itemId && m_services.reviewPrompt)
        m_services.reviewPrompt->itemAdded();
    updateDirty();
    close();
}

void ItemEditorView::cancel()
{
    close();
}

void ItemEditorView::close()
{
    m_form->cancelRecognition();
    if (m_services.unsavedInput)
        m_services.unsavedInput->setUnsaved(this, false);
    if (m_onClose)
        m_onClose();
}

void ItemEditorView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty())
        event->acceptProposedAction();
}

void ItemEditorView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    importReceipt(urls.first().toLocalFile());
}
