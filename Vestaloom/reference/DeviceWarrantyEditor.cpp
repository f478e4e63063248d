/*
 * Loads one warranty into a form and writes the form back on save. Kind, provider and contract
 * number are read from their widgets, but the two instants and the alert lead are kept in members,
 * since a date picker drops the time of day and the alert list may lack the stored number of days.
 * The pickers' handlers update the instants through pickedInstant(), and the document row holds
 * the file until write() collects it. Without a stored record the form still opens with fallback
 * values, but write() then throws.
 */
#include "reference/DeviceWarrantyEditor.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyItem.h"
#include "reference/DocumentAttachmentRow.h"
#include "reference/ReferenceEditorIds.h"
#include "reference/ReferenceRecords.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "text/TrimmedOrNil.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QDateEdit* makeDatePicker(const QString& identifier, const QDateTime& instant, const QTimeZone& zone, QWidget* parent)
{
    // The day depends on the zone: 23:30 UTC on 1 March is already 2 March at UTC+1.
    auto* picker = new QDateEdit(instant.toTimeZone(zone).date(), parent);
    picker->setObjectName(identifier);
    picker->setCalendarPopup(true);
    // A locale whose short format lacks a four-digit year gets a fixed format that has one, so the
    // century stays visible.
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy"))
            ? QLocale().dateFormat(QLocale::ShortFormat)
            : QStringLiteral("dd/MM/yyyy"));
    return picker;
}

QDateTime pickedInstant(const QDateTime& instant, QDate day, const QTimeZone& zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    if (local.date() == day)
        return instant;
    // An instant at 14:30 on 1 March with 3 March picked becomes 14:30 on 3 March: the local time
    // is kept, even when the two days differ in UTC offset.
    return QDateTime(day, local.time(), zone);
}

QList<std::pair<QString, std::optional<qint64>>> DeviceWarrantyEditor::alertChoices()
{
    return { { appText("Aucune"), std::nullopt }, { appText("1 jour"), 1 }, { appText("2 jours"), 2 },
        { appText("1 semaine"), 7 }, { appText("1 mois"), 30 } };
}

DeviceWarrantyEditor::DeviceWarrantyEditor(AppServices& services, const QUuid& warranty, QWidget* parent)
    : ReferenceEditorSheet(services, appText("Modifier la garantie"), parent)
    , m_warranty(warranty)
{
    const DeviceWarranty* stored = recordById<DeviceWarranty>(services.context, warranty);
    const QTimeZone zone = services.calendar.timeZone();
    const WarrantyItem* item = stored ? stored->item() : nullptr;
    auto* device = new QLabel(item ? item->title() : QStringLiteral("—"), this);
    device->setTextFormat(Qt::PlainText);

    m_kind = new QComboBox(this);
    m_kind->setObjectName(EditorFieldIds::kind);
    for (WarrantyKind kind : allCases<WarrantyKind>())
        m_kind->addItem(localizedName(kind), rawValue(kind));
    // Entries are added in allCases order, so the index stands for the kind both here and in
    // write().
    m_kind->setCurrentIndex(stored ? int(allCases<WarrantyKind>().indexOf(stored->kind())) : 0);
    m_provider = textField(EditorFieldIds::provider, stored ? stored->providerName() : QString(), appText("Requis"));
    m_startValue = stored ? stored->startDate() : services.now();
    m_endValue = stored ? stored->endDate() : services.now();
    m_start = makeDatePicker(EditorFieldIds::start, m_startValue, zone, this);
    m_end = makeDatePicker(EditorFieldIds::end, m_endValue, zone, this);
    m_end->setMinimumDate(m_start->date());
    connect(m_start, &QDateEdit::dateChanged, this, [this, zone](QDate day) {
        m_startValue = pickedInstant(m_startValue, day, zone);
        // A start moved past the end pushes the end picker forward, and that picker's own handler
        // then updates m_endValue: an end of 1 June becomes 20 June when the start moves to 20
        // June.
        m_end->setMinimumDate(day);
    });
    connect(m_end, &QDateEdit::dateChanged, this,
        [this, zone](QDate day) { m_endValue = pickedInstant(m_endValue, day, zone); });
    m_contract = textField(EditorFieldIds::contract, stored ? stored->contractNumber().value_or(QString()) : QString());
    m_alert = new QComboBox(this);
    m_alert->setObjectName(EditorFieldIds::alert);
    m_alertValue = stored ? stored->alertLeadDays() : std::nullopt;
    // A stored lead of 14 matches no entry, so the box opens with no selection while m_alertValue
    // stays 14 and is written back. A missing lead equals the empty optional of "Aucune" and
    // selects it.
    int current = -1;
    for (const auto& [text, days] : alertChoices()) {
        if (days == m_alertValue)
            current = m_alert->count();
        m_alert->addItem(text, days ? QVariant(*days) : QVariant());
    }
    // A stored lead that is none of the choices stays until another is picked.
    m_alert->setCurrentIndex(current);
    connect(m_alert, &QComboBox::activated, this, [this](int index) {
        const QVariant days = m_alert->itemData(index);
        // An invalid variant stands for no lead; toLongLong() alone would turn it into 0 days.
        m_alertValue = days.isValid() ? std::optional<qint64>(days.toLongLong()) : std::nullopt;
    });
    m_document = new DocumentAttachmentRow(services, stored ? stored->documentData() : std::nullopt,
        stored ? stored->documentFileExtension() : std::nullopt, this);

    QFormLayout* form = addSection();
    form->addRow(appText("Appareil"), device);
    form->addRow(appText("Type"), m_kind);
    form->addRow(appText("Organisme responsable"), m_provider);
    form->addRow(appText("Début"), m_start);
    form->addRow(appText("Fin"), m_end);
    form->addRow(appText("N° de contrat"), m_contract);
    form->addRow(appText("Alerte"), m_alert);
    form->addRow(appText("Document"), m_document);
    body()->addStretch();
    const auto check = [this] { setMissingRequired(trimmedBlanks(m_provider->text()).isEmpty()); };
    connect(m_provider, &QLineEdit::textChanged, this, check);
    check();
    setSheetSize({ 460, 400 }, { 520, 460 });
}

QUuid DeviceWarrantyEditor::write(ModelContext& context)
{
    DeviceWarranty* warranty = recordById<DeviceWarranty>(&context, m_warranty);
    // The check comes before the first setter, so a missing record throws with nothing changed.
    if (!warranty)
        throw std::runtime_error(appText("Cette garantie n’existe plus.").toStdString());
    // An index of -1, when nothing is selected, falls back to manufacturer.
    warranty->setKind(allCases<WarrantyKind>().value(m_kind->currentIndex(), WarrantyKind::manufacturer));
    warranty->setProviderName(m_provider->text());
    warranty->setStartDate(m_startValue);
    warranty->setEndDate(m_endValue);
    warranty->setContractNumber(trimmedOrNil(m_contract->text()));
    warranty->setAlertLeadDays(m_alertValue);
    warranty->setDocumentData(m_document->data());
    warranty->setDocumentFileExtension(m_document->extension());
    return warranty->id();
}
