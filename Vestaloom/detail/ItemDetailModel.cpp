/*
 * Turns one stored item into the texts, rows and section order of its detail page, and carries out
 * two actions of the page: toggling alert leads and exporting the dossier. The item is looked up
 * by id and kept until the store reports its deletion, which is passed on at once. Other store
 * notices gather in m_changePending and m_pendingTitleOnly, which announceChange() empties from
 * the event loop unless takePendingChange() did so earlier. While a WriteScope is alive neither
 * delivers anything; the last one to end schedules the announcement anew.
 */
#include "detail/ItemDetailModel.h"

#include "analytics/WarrantyActionCenter.h"
#include "design/ItemDossierPDF.h"
#include "detail/ContactLinks.h"
#include "files/AtomicFile.h"
#include "format/Formatting.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "models/LiveItemIndex.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "shell/FailedSaveReporter.h"
#include "shell/PromptService.h"
#include "shell/ScreenFactories.h"

#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

using namespace VestaloomSchemaV5;

namespace
{
const QString emDash = QStringLiteral("—");
const QString dot = QStringLiteral(" · ");

QString integerText(qint64 value)
{
    return Formatting::integer(value);
}

// Counts what a reader sees as characters: an "e" followed by a combining accent is one. Each step
// to a next boundary closes one grapheme, so "ab" stops at 1 and 2 and gives 2; an empty text has
// no next boundary and gives 0.
qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

// What titles are ordered by: their code points once composed.
QList<uint> plainCodePoints(const QString& text)
{
    // Composing first makes an "é" stored as one code point and an "é" stored as letter plus
    // accent compare as equal.
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}
} // namespace

ItemDetailModel::ItemDetailModel(AppServices& services, const QUuid& itemId, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_itemId(itemId)
{
    // Without a context there is nothing to listen to, and item() returns null for the same
    // reason.
    if (ModelContext* context = services.context) {
        connect(context, &ModelContext::didSave, this, &ItemDetailModel::onStoreChanged);
        connect(context, &ModelContext::objectsDidChange, this, &ItemDetailModel::onStoreChanged);
    }
}

WarrantyItem* ItemDetailModel::item() const
{
    if (m_removed || !m_services.context)
        return nullptr;
    // Only a hit is kept: while the item is not found, each call looks again. After a deletion the
    // check above answers null without a lookup, so a stale pointer is not handed out.
    if (!m_item)
        m_item = LiveItemIndex::findItem(*m_services.context, m_itemId);
    return m_item;
}

QDateTime ItemDetailModel::now() const
{
    return m_services.now();
}

const Calendar& ItemDetailModel::calendar() const
{
    return m_services.calendar;
}

void ItemDetailModel::onStoreChanged(const ChangeNotice& notice)
{
    if (m_removed)
        return;
    bool touched = false;
    bool titleOnly = true;
    for (const ChangeNotice::Entry& e : notice.entries) {
        if (e.entity == &WarrantyItem::descriptor()) {
            if (e.id != m_itemId)
                continue;
            // Deletion skips the coalescing below: the cached pointer is dropped and m_removed set
            // before the signal, so a slot that calls item() already gets null. A pending
            // announcement then finds m_removed set and stays silent.
            if (e.kind == ChangeNotice::Kind::Deleted) {
                m_removed = true;
                m_item = nullptr;
                emit itemRemoved();
                return;
            }
            touched = true;
            // True only while each entry for this item is an update of the title and nothing else:
            // properties { Title } keeps it, { Title, another } or an insertion clears it for the
            // whole notice.
            titleOnly = titleOnly && e.kind == ChangeNotice::Kind::Updated
                && e.properties == QList<int> { WarrantyItem::Title };
        } else if (e.entity != &SavedItemFilter::descriptor()) {
            // Any record the page shows of the item (warranties, contracts, tags, vendor …).
            touched = true;
            // The entry's id is not compared with anything here, so a record of another item also
            // counts as a change. Saved filters are the one entity left out.
            titleOnly = false;
        }
    }
    if (!touched)
        return;
    // Merges with what is already waiting: a title change followed by a vendor change is announced
    // once, as more than a title. The flag rests at true between batches, so the first notice
    // decides alone.
    m_pendingTitleOnly = m_pendingTitleOnly && titleOnly;
    if (m_changePending)
        return;
    // Coalesced, and never while a control of the page is still in its own handler.
    m_changePending = true;
    QTimer::singleShot(0, this, &ItemDetailModel::announceChange);
}

// Runs from a zero timer, of which several may be queued for one change: the first to get through
// clears m_changePending, and the rest find nothing to do.
void ItemDetailModel::announceChange()
{
    // A write of the page may still be on the stack below a dialog's event loop: the controls
    // that started it must outlive it, so the page hears of the change once the write is over.
    if (m_writing > 0 || !m_changePending)
        return;
    m_changePending = false;
    // m_announcingTitleOnly holds for the duration of the signal alone, so slots must read it
    // while they handle itemChanged(). The exchange puts the pending flag back to true for the
    // next batch before any slot can cause a new change.
    m_announcingTitleOnly = std::exchange(m_pendingTitleOnly, true);
    if (!m_removed)
        emit itemChanged();
    m_announcingTitleOnly = false;
}

// Lets a caller take the waiting change at once instead of through itemChanged(); the timer
// already queued then finds m_changePending false and emits nothing. During a write the answer is
// nothing, but the change stays pending and is announced later.
ItemDetailModel::PendingChange ItemDetailModel::takePendingChange()
{
    if (!m_changePending || m_writing > 0 || m_removed)
        return PendingChange::nothing;
    m_changePending = false;
    return std::exchange(m_pendingTitleOnly, true) ? PendingChange::title : PendingChange::more;
}

ItemDetailModel::WriteScope::WriteScope(ItemDetailModel& model)
    : m_model(model)
{
    // A counter and not a flag, since scopes can nest: an inner one that ends must not release the
    // change while the outer write is still running.
    ++m_model.m_writing;
}

ItemDetailModel::WriteScope::~WriteScope()
{
    // The timer set by onStoreChanged() may have fired during the write and returned without
    // announcing, so a new one is needed here. If the first is still queued, the second to run
    // finds nothing pending.
    if (--m_model.m_writing == 0 && m_model.m_changePending)
        QTimer::singleShot(0, &m_model, &ItemDetailModel::announceChange);
}

// Like the setters after it, stores the value before it signals and stays silent when nothing
// changes. A control that writes the value back from its slot therefore causes no loop.
void ItemDetailModel::setShowingEditor(bool showing)
{
    if (showing == m_showingEditor)
        return;
    m_showingEditor = showing;
    emit showingEditorChanged(showing);
}

void ItemDetailModel::setShowingDocument(bool showing)
{
    if (showing == m_showingDocument)
        return;
    m_showingDocument = showing;
    emit showingDocumentChanged(showing);
}

void ItemDetailModel::setSelectedWarrantyDocument(const std::optional<QUuid>& id)
{
    if (id == m_selectedWarrantyDocument)
        return;
    m_selectedWarrantyDocument = id;
    emit selectedWarrantyDocumentChanged(id);
}

void ItemDetailModel::setSelectedSharedExtension(const std::optional<QUuid>& id)
{
    if (id == m_selectedSharedExtension)
        return;
    m_selectedSharedExtension = id;
    emit selectedSharedExtensionChanged(id);
}

void ItemDetailModel::setExportError(const std::optional<QString>& message)
{
    // The same message twice in a row gives one signal, so the error has to be reset to nullopt
    // before an identical failure can be announced again.
    if (message == m_exportError)
        return;
    m_exportError = message;
    emit exportErrorChanged(message);
}

QList<WarrantyActionSuggestion> ItemDetailModel::suggestions() const
{
    const WarrantyItem* i = item();
    return i ? WarrantyActionCenter::suggestions(*i, now(), m_services.calendar) : QList<WarrantyActionSuggestion>();
}

QList<ItemDetailModel::Section> ItemDetailModel::sections() const
{
    const WarrantyItem* i = item();
    return i ? sections(*i, suggestions()) : QList<Section>();
}

// Works from its two arguments alone, and the order of the appends is the order of the list.
// Header, coverage, information, warranties, notifications and documents are present for each
// item; the others depend on the item having something to show.
QList<ItemDetailModel::Section> ItemDetailModel::sections(
    const WarrantyItem& item, const QList<WarrantyActionSuggestion>& suggestions)
{
    QList<Section> shown { Section::header, Section::coverage };
    if (!suggestions.isEmpty())
        shown.append(Section::actions);
    shown.append(Section::information);
    if (item.manufacturer())
        shown.append(Section::manufacturer);
    if (item.vendorEntity())
        shown.append(Section::vendor);
    if (item.buyer())
        shown.append(Section::buyer);
    shown.append(Section::warranties);
    if (!item.sharedExtensions().isEmpty())
        shown.append(Section::contracts);
    shown.append({ Section::notifications, Section::documents });
    // Notes that are stored but empty count as none.
    if (const auto notes = item.notes(); notes && !notes->isEmpty())
        shown.append(Section::notes);
    return shown;
}

QString ItemDetailModel::headerSubtitle() const
{
    const WarrantyItem* i = item();
    if (!i)
        return {};
    QStringList parts;
    if (const QString brand = i->brandName(); !brand.isEmpty())
        parts.append(brand);
    if (const auto model = i->modelNumber())
        parts.append(*model);
    return parts.join(dot);
}

QList<ItemDetailModel::Row> ItemDetailModel::coverageRows() const
{
    const WarrantyItem* i = item();
    if (!i)
        return {};
    const Calendar& calendar = m_services.calendar;
    // Dates are written in the time zone of the calendar they are computed with; another zone
    // could show a neighbouring day.
    const QTimeZone zone = calendar.timeZone();
    QList<Row> rows {
        { QStringLiteral("purchased"), appText("Acheté le"), Formatting::longDate(i->purchaseDate(), zone) },
        { QStringLiteral("initial"), appText("Garantie initiale"),
            appText("%d mois — jusqu’au %@",
                { integerText(i->warrantyDurationMonths()),
                    Formatting::mediumDate(i->initialExpirationDate(calendar), zone) }) },
        { QStringLiteral("final"), appText("Expiration finale"),
            Formatting::longDate(i->effectiveExpirationDate(calendar), zone) },
        { QStringLiteral("remaining"), appText("Temps restant"), timeRemaining(i->daysRemaining(now(), calendar)) },
        { QStringLiteral("total"), appText("Valeur totale"), Formatting::currency(i->totalCost(), i->currency()) },
    };
    if (const auto replacement = i->expectedReplacementDate(calendar))
        rows.append({ QStringLiteral("replacement"), appText("Remplacement estimé"),
            Formatting::mediumDate(*replacement, zone) });
    return rows;
}

QString ItemDetailModel::timeRemaining(qint64 days)
{
    // Zero still counts as running: 0 gives "0 jours", while -3 gives "Expirée depuis 3 jours",
    // the sign being carried by the wording.
    if (days < 0)
        return appText("Expirée depuis %lld jours", { integerText(-days) });
    return appText("%lld jours", { integerText(days) });
}

std::optional<QUrl> ItemDetailModel::vendorContactURL(const WarrantyItem& item)
{
    const Vendor* vendor = item.vendorEntity();
    if (!vendor)
        return std::nullopt;
    // Mail comes before telephone. An address that is stored but empty does not block the way to
    // the number.
    if (const auto email = vendor->email(); email && !email->isEmpty())
        return mailLink(*email);
    if (const auto phone = vendor->phone(); phone && !phone->isEmpty())
        return phoneLink(*phone);
    return std::nullopt;
}

QString ItemDetailModel::claimShareText() const
{
    const WarrantyItem* i = item();
    if (!i)
        return {};
    const QStringList candidates {
        i->title(), i->brandName(), i->modelNumber().value_or(QString()), i->serialNumber().value_or(QString()),
        appText("Garantie jusqu’au %@",
            { Formatting::longDate(i->effectiveExpirationDate(m_services.calendar), m_services.calendar.timeZone()) })
    };
    QStringList lines;
    // Drops empty fields, so an item without serial number yields one line less rather than a
    // blank one.
    for (const QString& line : candidates) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}

QList<ItemDetailModel::Row> ItemDetailModel::informationRows() const
{
    const WarrantyItem* i = item();
    if (!i)
        return {};
    const QTimeZone zone = m_services.calendar.timeZone();
    const QString vendor = i->vendorName();
    QList<Row> rows {
        { QStringLiteral("serial"), appText("N° de série"), i->serialNumber().value_or(emDash) },
        { QStringLiteral("vendor"), appText("Vendeur"), vendor.isEmpty() ? emDash : vendor },
        { QStringLiteral("category"), appText("Catégorie"), i->categoryName() },
        { QStringLiteral("buyer"), appText("Acheteur"), i->buyer() ? i->buyer()->displayName() : emDash },
    };
    if (const auto repairability = i->repairability())
        rows.append({ QStringLiteral("repairability"), appText("Réparabilité"), localizedName(*repairability) });
    if (const auto replacement = i->replacementValue())
        rows.append({ QStringLiteral("replacementValue"), appText("Valeur de remplacement"),
            Formatting::currency(*replacement, i->currency()) });
    // An active item gets no such row. Otherwise the status stands first, and date and resale
    // price follow only if stored, so an item with a price and no date reads "status · price".
    if (i->lifecycle() != LifecycleStatus::active) {
        QStringList state { localizedName(i->lifecycle()) };
        if (const auto date = i->lifecycleDate())
            state.append(Formatting::mediumDate(*date, zone));
        if (const auto price = i->resalePrice())
            state.append(Formatting::currency(*price, i->currency()));
        rows.append({ QStringLiteral("lifecycle"), appText("État"), state.join(dot) });
    }
    return rows;
}

QList<DeviceWarranty*> ItemDetailModel::sortedWarranties(const WarrantyItem& item)
{
    QList<DeviceWarranty*> warranties = item.warranties();
    // Sorts a copy of the list, soonest end first. The stable sort leaves records with equal end
    // dates in the order the item gives them, so rows do not swap places between two builds of the
    // page.
    std::stable_sort(warranties.begin(), warranties.end(),
        [](const DeviceWarranty* a, const DeviceWarranty* b) { return a->endDate() < b->endDate(); });
    return warranties;
}

QList<SharedWarrantyExtension*> ItemDetailModel::sortedContracts(const WarrantyItem& item)
{
    QList<SharedWarrantyExtension*> contracts = item.sharedExtensions();
    std::stable_sort(contracts.begin(), contracts.end(),
        [](const SharedWarrantyExtension* a, const SharedWarrantyExtension* b) { return a->endDate() < b->endDate(); });
    return contracts;
}

ItemDetailModel::WarrantyTexts ItemDetailModel::warrantyTexts(const DeviceWarranty& warranty) const
{
    const QTimeZone zone = m_services.calendar.timeZone();
    // Compares instants, not days, and strictly: a warranty whose end equals now() is still valid.
    const bool expired = warranty.endDate() < now();
    // Filled by position, so the values must keep the order of the struct's fields. The two
    // nullopt places are contract and bell, set below only when the warranty has a number or a
    // lead.
    WarrantyTexts texts {
        appText("%@ · %@", { localizedName(warranty.kind()), warranty.providerName() }),
        appText("Du %@ au %@",
            { Formatting::mediumDate(warranty.startDate(), zone), Formatting::mediumDate(warranty.endDate(), zone) }),
        std::nullopt,
        expired ? appText("Expirée") : appText("Valide"),
        expired,
        std::nullopt,
    };
    if (const auto number = warranty.contractNumber())
        texts.contract = appText("Contrat : %@", { *number });
    if (const auto lead = warranty.alertLeadDays())
        texts.bell = appText("%lld j", { integerText(*lead) });
    return texts;
}

QString ItemDetailModel::contractSubtitle(const SharedWarrantyExtension& contract) const
{
    return appText("%@ · jusqu’au %@",
        { contract.providerName(), Formatting::mediumDate(contract.endDate(), m_services.calendar.timeZone()) });
}

std::optional<QString> ItemDetailModel::coversAlso(const SharedWarrantyExtension& contract, const QUuid& itemId)
{
    const QList<WarrantyItem*> covered = contract.coveredItems();
    // One covered item means there is no other to name, so the caller gets nullopt instead of a
    // label with an empty list.
    if (covered.size() < 2)
        return std::nullopt;
    // Each title's code points are worked out once, not at every comparison: a contract may cover
    // hundreds of items.
    std::vector<std::pair<QList<uint>, QString>> others;
    others.reserve(size_t(covered.size()));
    for (const WarrantyItem* other : covered) {
        if (other->id() != itemId) {
            QString title = other->title();
            // The key can be computed from the title in the same call: std::move() is only a cast,
            // and the string is moved out inside emplace_back(), after both arguments have been
            // evaluated.
            others.emplace_back(plainCodePoints(title), std::move(title));
        }
    }
    // Orders by code point, not by the rules of a language: "Z" (U+005A) comes before "a"
    // (U+0061), and "É" (U+00C9) after both. Equal titles keep the contract's order.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList titles;
    titles.reserve(qsizetype(others.size()));
    for (auto& [key, title] : others)
        titles.append(std::move(title));
    return appText("Couvre aussi : %@", { titles.join(QStringLiteral(", ")) });
}

QString ItemDetailModel::notificationsExplanation() const
{
    const WarrantyItem* i = item();
    if (!i)
        return {};
    const QString date
        = Formatting::mediumDate(i->effectiveExpirationDate(m_services.calendar), m_services.calendar.timeZone());
    return appText("Un ou plusieurs déclencheurs, appliqués à la date d’expiration finale de cet équipement")
        + QStringLiteral(" (") + date + QStringLiteral("). ")
        + appText("Indépendant des alertes propres à chaque garantie ci-dessus.");
}

QList<ItemDetailModel::Toggle> ItemDetailModel::toggles() const
{
    const WarrantyItem* i = item();
    const QList<qint64> stored = i ? i->alertLeadDays() : QList<qint64>();
    QList<Toggle> toggles;
    // One toggle for each option on offer. A stored lead that is not among the options shows no
    // toggle, yet stays stored, since toggled() changes only the day it is given.
    for (const qint64 days : WarrantyItem::alertLeadDayOptions()) {
        const QString label = WarrantyItem::alertLeadDayLabel(days).value_or(appText("%lld j", { integerText(days) }));
        toggles.append({ days, label, stored.contains(days) });
    }
    return toggles;
}

// Takes the list by value and returns the changed copy: 7 on { 30, 7 } gives { 30 }, and 14 on it
// gives { 30, 7, 14 }. A new day goes to the end, without sorting.
QList<qint64> ItemDetailModel::toggled(QList<qint64> leadDays, qint64 days)
{
    if (const qsizetype at = leadDays.indexOf(days); at >= 0)
        leadDays.removeAt(at);
    else
        leadDays.append(days);
    return leadDays;
}

bool ItemDetailModel::toggleAlertLead(qint64 days, QWidget* dialogParent)
{
    WarrantyItem* i = item();
    if (!i)
        return false;
    // Opened before the first change: the setter and save() can notify the store's listeners, and
    // the report of a failed save may run a dialog's event loop. The page is told once this scope
    // has ended.
    const WriteScope writing(*this);
    i->setAlertLeadDays(toggled(i->alertLeadDays(), days));
    try {
        m_services.context->save();
    } catch (const std::exception& error) {
        m_services.failedSaves->report(*m_services.context, error, dialogParent);
        return false;
    }
    // Not waited for; it outlives the page, as long as the store does.
    AppServices* services = &m_services;
    // Reached only after a successful save. The context is the timer's receiver and the lambda
    // captures the services, not this model, so closing the page does not cancel the rescheduling,
    // while destroying the store does.
    QTimer::singleShot(0, services->context, [services] { services->screens->runRescheduleNotifications(*services); });
    return true;
}

QString ItemDetailModel::documentTitle() const
{
    const WarrantyItem* i = item();
    return i && i->receiptData() ? appText("Facture ou reçu") : appText("Aucune facture jointe");
}

std::optional<QString> ItemDetailModel::recognisedTextCount() const
{
    const WarrantyItem* i = item();
    const auto text = i ? i->receiptOCRText() : std::nullopt;
    // Absent text gives no line at all; text that is present but empty is counted as 0.
    if (!text)
        return std::nullopt;
    return appText("%lld caractères extraits par OCR", { integerText(graphemeCount(*text)) });
}

void ItemDetailModel::exportDossier(QWidget* dialogParent)
{
    const WarrantyItem* i = item();
    if (!i)
        return;
    // Held while the file panel is open: a store change arriving then must not rebuild the page
    // under the button that started the export.
    const WriteScope writing(*this);
    // The PDF is made before the panel opens, so a failure is told before a name is asked for. The
    // item is not used again once the panel has returned, when it may have been deleted.
    const auto data = ItemDossierPDF::data(*i, now());
    if (!data) {
        setExportError(appText("Le dossier PDF n’a pas pu être fabriqué."));
        return;
    }
    PromptService::FilePanel panel;
    panel.title = appText("Partager le dossier");
    panel.nameFilters = { appText("Documents PDF (*.pdf)") };
    panel.suggestedName = ItemDossierPDF::suggestedFilename(*i);
    auto path = m_services.prompts->saveFile(dialogParent, panel);
    // A cancelled panel ends the export without an error message.
    if (!path || path->isEmpty())
        return;
    // PDF is the only type the panel allows: a name typed without it gets the extension.
    if (!path->endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path->append(QLatin1String(".pdf"));
    // Zero means written; another value is the error code that fileWriteErrorText() turns into the
    // message, together with the path after its extension was completed.
    if (const int error = AtomicFile::write(*path, *data); error != 0)
        setExportError(fileWriteErrorText(*path, error));
}
