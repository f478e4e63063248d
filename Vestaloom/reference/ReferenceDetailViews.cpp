/*
 * Builds the detail pages of five kinds of record on top of ReferenceDetailPage and registers a
 * factory for each. A factory reads the browsed id from the window state when the page is asked
 * for, and the page keeps that id, not the record: every build looks the record up again and
 * returns false once it is gone. Edits open in a sheet and come back through the context's
 * signals, which rebuild the page. Deletes ask first, then remove and save, and at last clear the
 * browsed id so the page can be left.
 */
#include "reference/ReferenceDetailViews.h"

#include "analytics/WarrantyItemOrdering.h"
#include "design/DSColor.h"
#include "design/DSContainers.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "detail/ContactLinks.h"
#include "detail/DocumentPreviewView.h"
#include "format/Formatting.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "models/MainWindowState.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceRecords.h"
#include "reference/ReferenceScreens.h"
#include "reference/RelatedItemsList.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FormHelpers.h"
#include "shell/PromptService.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
using Browsed = MainWindowState::Browsed;

// The inset column of a page: leading-aligned, `spacing` between parts, `margin` on every edge.
QVBoxLayout* insetColumn(QVBoxLayout* column, int margin, int spacing)
{
    // A nested layout, not a widget: column owns it, and what is later added to column itself is
    // not held in by these margins.
    auto* inset = new QVBoxLayout();
    inset->setContentsMargins(margin, margin, margin, margin);
    inset->setSpacing(spacing);
    column->addLayout(inset);
    return inset;
}

QString parkCurrency(const AppServices& services)
{
    return services.defaults ? VestaloomDisplayFormatting::rememberedParkCurrency(*services.defaults, QLocale())
                             : Formatting::localeCurrencyCode();
}

// Deletes one record, saves, reports a failure; the caller then leaves the page in every case.
void deleteRecord(AppServices& services, PersistentModel* record, QWidget* parent)
{
    // A record that is already gone is a quiet no-op with no save, and the callers still leave the
    // page afterwards.
    ModelContext* context = services.context;
    if (!context || !record)
        return;
    context->remove(record);
    // Saving can rebuild the calling page through didSave before control returns here. A
    // std::exception goes to the reporter and not to the caller, which therefore carries on the
    // same way after a failure.
    try {
        context->save();
    } catch (const std::exception& error) {
        services.failedSaves->report(*context, error, parent);
    }
}

void openSheet(QDialog* sheet)
{
    if (!sheet)
        return;
    // open returns at once and leaves the sheet window-modal, so no caller is left waiting to
    // delete it; the attribute frees it on close. A pointer kept by a caller must not be used
    // after that.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}
} // namespace

// --- Vendor ----------------------------------------------------------------------------------

VendorDetailView::VendorDetailView(AppServices& services, const QUuid& vendor, QWidget* parent)
    : ReferenceDetailPage(services, vendor, parent)
{
    // Called here and not in the base constructor, where build would still be pure virtual.
    rebuild();
}

// Drops a row when its text is absent or empty and keeps the fixed order of the rest. With an
// address of "", no contact, and a phone and an e-mail given, the result is the phone row followed
// by the e-mail row.
QList<std::pair<QString, QString>> VendorDetailView::contactRows(const std::optional<QString>& address,
    const std::optional<QString>& contact, const std::optional<QString>& phone, const std::optional<QString>& email)
{
    QList<std::pair<QString, QString>> rows;
    // Pointers to the parameters avoid copying four optionals; they are read only within this
    // call. The labels stay raw keys until appText turns a kept one into the shown text.
    const std::pair<const char*, const std::optional<QString>*> candidates[]
        = { { "Adresse", &address }, { "Contact", &contact }, { "Téléphone", &phone }, { "E-mail", &email } };
    for (const auto& [label, value] : candidates)
        if (*value && !(*value)->isEmpty())
            rows.append({ appText(label), **value });
    return rows;
}

bool VendorDetailView::build(QVBoxLayout* column)
{
    // Looked up by id on every build, because a pointer kept from an earlier one could refer to a
    // deleted record.
    const Vendor* vendor = recordById<Vendor>(services().context, record());
    if (!vendor)
        return false;
    setWindowTitle(vendor->companyName());
    const QList<WarrantyItem*> items = vendor->items();
    QVBoxLayout* parts = insetColumn(column, 24, 20);
    parts->addLayout(header(QStringLiteral("storefront"), QColor(), vendor->companyName(),
        appText("%lld appareil(s)", { QString::number(items.size()) })));
    const auto rows = contactRows(vendor->address(), vendor->contactName(), vendor->phone(), vendor->email());
    if (!rows.isEmpty()) {
        DSPanelGroupBox* box = panel(appText("Coordonnées"));
        QGridLayout* layout = grid(28);
        for (const auto& [label, value] : rows)
            addGridRow(layout, label, value, true);
        box->contentLayout()->addLayout(layout);
        parts->addWidget(box);
    }
    if (const auto notes = vendor->notes(); notes && !notes->isEmpty()) {
        DSPanelGroupBox* box = panel(appText("Commentaires"));
        QWidget* text = selectableText(*notes);
        text->setContentsMargins(8, 8, 8, 8);
        box->contentLayout()->addWidget(text);
        parts->addWidget(box);
    }
    // Added to column and not to parts, so the list is not held in by the inset of 24.
    column->addWidget(new RelatedItemsList(services(), items, appText("Aucun appareil associé.")));
    return true;
}

// --- Manufacturer ----------------------------------------------------------------------------

ManufacturerDetailView::ManufacturerDetailView(
    AppServices& services, const QUuid& manufacturer, MainWindowState* window, QWidget* parent)
    : ReferenceDetailPage(services, manufacturer, parent)
    , m_window(window)
{
    connect(addToolButton(appText("Modifier"), QStringLiteral("pencil"), appText("Modifier le fabricant"),
                ReferenceIds::detailEdit),
        &QToolButton::clicked, this, &ManufacturerDetailView::edit);
    QToolButton* remove = addToolButton(
        appText("Supprimer"), QStringLiteral("trash"), appText("Supprimer le fabricant"), ReferenceIds::detailDelete);
    dsDestructiveRole(remove);
    connect(remove, &QToolButton::clicked, this, &ManufacturerDetailView::confirmDelete);
    rebuild();
}

void ManufacturerDetailView::edit()
{
    // The callback is left empty because the page needs no word from the sheet: a saved edit
    // reaches it through the context's signals.
    openSheet(makeReferenceEditorSheet(
        services(), this, ScreenFactories::ReferenceKind::manufacturer, record(), std::function<void(QUuid)>()));
}

void ManufacturerDetailView::confirmDelete()
{
    PromptService::Alert alert;
    alert.title = appText("Supprimer ce fabricant ?");
    alert.message = appText("Les équipements associés sont conservés, mais leur fabricant devient vide.");
    alert.buttons = { { appText("Supprimer le fabricant"), PromptService::Role::destructive, QString() },
        { appText("Annuler"), PromptService::Role::cancel, QString() } };
    // Answer 0 stands for the first button of the list, the destructive one; every other answer
    // leaves the record alone. The order of alert.buttons is therefore part of the logic.
    if (services().prompts->ask(this, alert) != 0)
        return;
    // Both are read before the deletion. Its save can rebuild this page, and clearing the browsed
    // id can lead to the page being replaced, so the last step relies on a local copy instead of a
    // member.
    const QUuid id = record();
    MainWindowState* window = m_window;
    deleteRecord(services(), recordById<Manufacturer>(services().context, id), this);
    // Also reached when the record was already gone, so the window does not stay on an id that
    // finds nothing.
    if (window)
        window->setBrowsed(Browsed::manufacturer, std::nullopt);
}

bool ManufacturerDetailView::build(QVBoxLayout* column)
{
    const Manufacturer* maker = recordById<Manufacturer>(services().context, record());
    if (!maker)
        return false;
    const QList<WarrantyItem*> items = maker->items();
    QVBoxLayout* inset = insetColumn(column, 24, 20);
    const QString summary = appText("%lld équipement(s) · %@ couvert(s)",
        { QString::number(items.size()), Formatting::currency(maker->coveredValue(), parkCurrency(services())) });
    inset->addLayout(header(QStringLiteral("building.2"), QColor(), maker->name(), summary, 8));
    // The links are titled with the stored texts, never with the addresses.
    const QString webText = maker->websiteURL().value_or(QString());
    const QString phoneText = maker->supportPhone().value_or(QString());
    // An empty text gives no link, and the link functions may give none for a text either, so a
    // stored text can go without a row. The panel needs at least one link.
    const auto web = webText.isEmpty() ? std::nullopt : webSiteLink(webText);
    const auto phone = phoneText.isEmpty() ? std::nullopt : phoneLink(phoneText);
    if (web || phone) {
        DSPanelGroupBox* box = panel(appText("Support & SAV"));
        QGridLayout* layout = grid(24);
        // Captures by reference because it runs only inside this block, while the inner slot
        // copies the address it needs on a later click.
        const auto addLink = [&](const QString& label, const QString& title, const QUrl& address) {
            auto* value = new QLabel();
            value->setTextFormat(Qt::RichText);
            // The three values go into one arg call, which replaces the markers in a single pass:
            // a "%20" in the encoded address or a "%3" in the title stays as it is, where chained
            // calls could take it for a marker. Escaping keeps a quote from closing href and a "<"
            // from starting a tag, so a title "A<B" shows as typed.
            value->setText(QStringLiteral("<a style=\"color:%3\" href=\"%1\">%2</a>")
                               .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped(),
                                   dsAccent().name()));
            // The link can be clicked or reached by keyboard, but the label does not open it
            // itself; with openExternalLinks left off, QLabel emits linkActivated instead.
            value->setTextInteractionFlags(Qt::TextBrowserInteraction);
            value->setProperty("linkAddress", address);
            // The label is the context object, so the connection ends with it when a rebuild
            // deletes the content.
            connect(value, &QLabel::linkActivated, value, [address] { openContactLink(address); });
            const int row = layout->rowCount();
            layout->addWidget(new DSText(label, &DSFont::body, &dsInkSecondary), row, 0, Qt::AlignLeft);
            layout->addWidget(value, row, 1, Qt::AlignLeft);
        };
        if (web)
            addLink(appText("Site web"), webText, *web);
        if (phone)
            addLink(appText("Téléphone"), phoneText, *phone);
        box->contentLayout()->addLayout(layout);
        inset->addWidget(box);
    }
    if (const auto notes = maker->notes(); notes && !notes->isEmpty()) {
        DSPanelGroupBox* box = panel(appText("Procédures et notes SAV"));
        QWidget* text = selectableText(*notes);
        text->setContentsMargins(8, 8, 8, 8);
        box->contentLayout()->addWidget(text);
        inset->addWidget(box);
    }
    column->addWidget(new RelatedItemsList(services(), items, appText("Aucun équipement associé.")));
    return true;
}

// --- Category --------------------------------------------------------------------------------

CategoryDetailView::CategoryDetailView(AppServices& services, const QUuid& category, QWidget* parent)
    : ReferenceDetailPage(services, category, parent)
{
    rebuild();
}

bool CategoryDetailView::build(QVBoxLayout* column)
{
    const EquipmentCategory* category = recordById<EquipmentCategory>(services().context, record());
    if (!category)
        return false;
    setWindowTitle(category->name());
    // Inactive items are left out of both the header's count and the list: 5 items of which 2 are
    // inactive read as 3.
    QList<WarrantyItem*> active;
    for (WarrantyItem* item : category->items())
        if (item->isActive())
            active.append(item);
    QVBoxLayout* inset = insetColumn(column, 20, 20);
    inset->addLayout(header(category->symbol(), colorFromHex(category->colorHex()), category->name(),
        appText("%lld appareil(s)", { QString::number(active.size()) })));

    DSPanelGroupBox* lifetime = panel(appText("Durée de vie attendue"));
    lifetime->contentLayout()->setSpacing(10);
    // Months become whole years by integer division: 60 months give 5, and 30 give 2. A category
    // without a value gets the explanation below instead of a row.
    if (const auto months = category->expectedLifespanMonths()) {
        QGridLayout* layout = grid(12);
        layout->setContentsMargins(6, 6, 6, 6);
        addGridRow(layout, appText("Durée de vie attendue"), appText("%d ans", { QString::number(*months / 12) }));
        lifetime->contentLayout()->addLayout(layout);
    } else {
        lifetime->contentLayout()->addWidget(
            new DSText(appText("Sans valeur, aucune estimation n’est faite."), &DSFont::body, &dsInkSecondary));
    }
    inset->addWidget(lifetime);

    DSPanelGroupBox* devices = panel(appText("Appareils de cette catégorie"));
    devices->contentLayout()->setSpacing(8);
    if (active.isEmpty())
        devices->contentLayout()->addWidget(
            new DSText(appText("Aucun appareil associé."), &DSFont::body, &dsInkSecondary));
    // active is local to this build, so sorting leaves the category's own order alone. The sort is
    // stable: items that compare equal keep the order in which the category lists them.
    std::stable_sort(active.begin(), active.end(), WarrantyItemOrdering::byExpiration(services().calendar));
    for (const WarrantyItem* item : active) {
        auto* row = new QHBoxLayout();
        row->addWidget(new DSSymbolView(item->categorySymbol(), 16, &dsInkSecondary));
        auto* title = new DSText(item->title(), &DSFont::body, &dsInk);
        row->addWidget(title, 1);
        // The date shown comes from the same calendar as the sort, and its time zone decides which
        // day an instant falls on.
        row->addWidget(new DSText(
            Formatting::mediumDate(item->effectiveExpirationDate(services().calendar), services().calendar.timeZone()),
            &DSFont::numericCaption, &dsInkSecondary));
        devices->contentLayout()->addLayout(row);
    }
    inset->addWidget(devices);
    return true;
}

// --- Device warranty -------------------------------------------------------------------------

DeviceWarrantyDetailView::DeviceWarrantyDetailView(AppServices& services, const QUuid& warranty, QWidget* parent)
    : ReferenceDetailPage(services, warranty, parent)
{
    rebuild();
}

bool DeviceWarrantyDetailView::build(QVBoxLayout* column)
{
    const DeviceWarranty* warranty = recordById<DeviceWarranty>(services().context, record());
    if (!warranty)
        return false;
    // The warranty may have no device; the window title and the header then fall back to different
    // texts.
    const WarrantyItem* item = warranty->item();
    setWindowTitle(item ? item->title() : appText("Garantie"));
    // The comparison is strict: a warranty ending exactly now still reads "Valide", and one ending
    // a second ago "Expirée". The result is taken once so that the colour and the word match; it
    // changes at the next rebuild, not by itself as time passes.
    const bool expired = warranty->endDate() < services().now();
    QVBoxLayout* inset = insetColumn(column, 20, 20);
    inset->addLayout(header(symbol(warranty->kind()), expired ? dsInkTertiary() : dsInkSecondary(),
        item ? item->title() : appText("Appareil inconnu"), expired ? appText("Expirée") : appText("Valide")));
    DSPanelGroupBox* box = panel(appText("Garantie"));
    QGridLayout* layout = grid(12);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setVerticalSpacing(10);
    const QTimeZone zone = services().calendar.timeZone();
    addGridRow(layout, appText("Type"), localizedName(warranty->kind()));
    addGridRow(layout, appText("Organisme"), warranty->providerName());
    addGridRow(layout, appText("Début"), Formatting::longDate(warranty->startDate(), zone));
    addGridRow(layout, appText("Fin"), Formatting::longDate(warranty->endDate(), zone));
    box->contentLayout()->addLayout(layout);
    inset->addWidget(box);
    if (const auto notes = warranty->notes(); notes && !notes->isEmpty()) {
        DSPanelGroupBox* comments = panel(appText("Commentaires"));
        QWidget* text = selectableText(*notes);
        text->setContentsMargins(6, 6, 6, 6);
        comments->contentLayout()->addWidget(text);
        inset->addWidget(comments);
    }
    return true;
}

// --- Shared contract -------------------------------------------------------------------------

SharedContractDetailView::SharedContractDetailView(AppServices& services, const QUuid& contract, QWidget* parent)
    : ReferenceDetailPage(services, contract, parent)
{
    connect(addToolButton(appText("Modifier"), QStringLiteral("pencil"), appText("Modifier le contrat"),
                ReferenceIds::detailEdit),
        &QToolButton::clicked, this, &SharedContractDetailView::edit);
    QToolButton* remove = addToolButton(
        appText("Supprimer"), QStringLiteral("trash"), appText("Supprimer le contrat"), ReferenceIds::detailDelete);
    dsDestructiveRole(remove);
    connect(remove, &QToolButton::clicked, this, &SharedContractDetailView::confirmDelete);
    rebuild();
}

void SharedContractDetailView::edit()
{
    openSheet(makeReferenceEditorSheet(
        services(), this, ScreenFactories::ReferenceKind::sharedContract, record(), std::function<void(QUuid)>()));
}

void SharedContractDetailView::confirmDelete()
{
    PromptService::Alert alert;
    alert.title = appText("Supprimer ce contrat de garantie ?");
    alert.message = appText("Les appareils couverts sont conservés ; ils perdent simplement le lien vers ce contrat.");
    alert.buttons = { { appText("Supprimer"), PromptService::Role::destructive, QString() },
        { appText("Annuler"), PromptService::Role::cancel, QString() } };
    if (services().prompts->ask(this, alert) != 0)
        return;
    // Copied because the callback can lead to this page being destroyed, and with it the member
    // that holds the function while it is still running.
    const std::function<void()> cleared = onCleared;
    deleteRecord(services(), recordById<SharedWarrantyExtension>(services().context, record()), this);
    if (cleared)
        cleared();
}

// Returns null when the contract is gone or has no document; otherwise the open sheet, which
// deletes itself on close, so the pointer holds only until then.
QDialog* SharedContractDetailView::showDocument()
{
    const SharedWarrantyExtension* contract = recordById<SharedWarrantyExtension>(services().context, record());
    // hasValue answers before documentData is fetched. The contract is looked up anew because the
    // button may be clicked long after the build.
    if (!contract || !contract->hasValue(SharedWarrantyExtension::DocumentData))
        return nullptr;
    auto* preview
        = new DocumentPreviewView(contract->documentData(), contract->documentFileExtension(), std::nullopt, this);
    openSheet(preview);
    return preview;
}

bool SharedContractDetailView::build(QVBoxLayout* column)
{
    const SharedWarrantyExtension* contract = recordById<SharedWarrantyExtension>(services().context, record());
    if (!contract)
        return false;
    const QString name = contract->contractName();
    setWindowTitle(name.isEmpty() ? appText("Contrat de garantie") : name);
    const QString provider = contract->providerName();
    QVBoxLayout* inset = insetColumn(column, 24, 20);
    inset->addLayout(header(
        QStringLiteral("doc.text"), QColor(), name, provider.isEmpty() ? appText("Organisme à préciser") : provider));
    DSPanelGroupBox* details = panel(appText("Détails"));
    QGridLayout* layout = grid(28);
    const QTimeZone zone = services().calendar.timeZone();
    addGridRow(layout, appText("Début"), Formatting::longDate(contract->startDate(), zone));
    addGridRow(layout, appText("Fin"), Formatting::longDate(contract->endDate(), zone));
    // Only an absent cost drops the row; a stored cost of 0 is still shown.
    if (const auto cost = contract->cost())
        addGridRow(layout, appText("Coût"), Formatting::currency(*cost, parkCurrency(services())));
    details->contentLayout()->addLayout(layout);
    inset->addWidget(details);
    if (contract->hasValue(SharedWarrantyExtension::DocumentData)) {
        auto* row = new QHBoxLayout();
        row->addWidget(new DSSymbolView(QStringLiteral("doc"), 16, &dsInkSecondary));
        row->addWidget(new DSText(appText("Document joint"), &DSFont::body, &dsInkSecondary));
        row->addStretch();
        auto* show = new QPushButton(appText("Voir le document"));
        show->setObjectName(ReferenceIds::sharedExtensionDocument);
        DSSymbol::setButtonSymbol(show, QStringLiteral("doc.text.magnifyingglass"));
        connect(show, &QPushButton::clicked, this, &SharedContractDetailView::showDocument);
        row->addWidget(show);
        inset->addLayout(row);
    }
    if (const auto notes = contract->notes(); notes && !notes->isEmpty()) {
        DSPanelGroupBox* box = panel(appText("Notes"));
        QWidget* text = selectableText(*notes);
        text->setContentsMargins(8, 8, 8, 8);
        box->contentLayout()->addWidget(text);
        inset->addWidget(box);
    }
    column->addWidget(new RelatedItemsList(services(), contract->coveredItems(), appText("Aucun appareil couvert.")));
    return true;
}

// --- Registration ----------------------------------------------------------------------------

void registerReferenceDetailViews(ScreenFactories& factories)
{
    // The stored function outlives this call, so it copies which and make; factories is captured
    // by reference because add itself is used only here.
    const auto add = [&factories](const char* key, Browsed which, auto make) {
        factories.contentColumns.insert(QString::fromLatin1(key),
            [which, make](AppServices& services, QWidget* parent, MainWindowState* state) -> QWidget* {
                // Read when the page is asked for, not at registration, so it is the selection of
                // that moment. Without a state, or with nothing browsed, the result is a blank
                // widget and never null.
                const auto id = state ? state->browsed(which) : std::nullopt;
                return id ? make(services, *id, state, parent) : new QWidget(parent);
            });
    };
    add("vendor-detail", Browsed::vendor, [](AppServices& s, QUuid id, MainWindowState*, QWidget* parent) -> QWidget* {
        return new VendorDetailView(s, id, parent);
    });
    add("manufacturer-detail", Browsed::manufacturer,
        [](AppServices& s, QUuid id, MainWindowState* state, QWidget* parent) -> QWidget* {
            return new ManufacturerDetailView(s, id, state, parent);
        });
    add("category-detail", Browsed::category,
        [](AppServices& s, QUuid id, MainWindowState*, QWidget* parent) -> QWidget* {
            return new CategoryDetailView(s, id, parent);
        });
    add("warranty-detail", Browsed::warranty,
        [](AppServices& s, QUuid id, MainWindowState*, QWidget* parent) -> QWidget* {
            return new DeviceWarrantyDetailView(s, id, parent);
        });
    add("contract-detail", Browsed::sharedExtension,
        [](AppServices& s, QUuid id, MainWindowState* state, QWidget* parent) -> QWidget* {
            auto* view = new SharedContractDetailView(s, id, parent);
            // Set after construction, which is early enough: onCleared is read only in
            // confirmDelete. It holds the bare state pointer, so the window state has to outlive
            // the page.
            view->onCleared = [state] {
                if (state)
                    state->setBrowsed(Browsed::sharedExtension, std::nullopt);
            };
            return view;
        });
}
