/*
 * Holds the input for a new repair case and stores it together with its first history event. The
 * items to choose from are read once, at construction, so later additions to the store do not
 * appear in the list. A chosen item is required: hint explains what is missing, and save refuses
 * to go on without one.
 */
#include "dashboards/RepairCaseEditorModel.h"

#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "store/RepairCaseRepository.h"
#include "text/TrimmedOrNil.h"

using VestaloomSchemaV5::WarrantyItem;

RepairCaseEditorModel::RepairCaseEditorModel(AppServices& services, std::optional<QUuid> itemId, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    if (services.context)
        for (const WarrantyItem* i : services.context->fetch<WarrantyItem>())
            m_items.append({ i->id(), i->title() });
    // An id given by the caller wins and is not looked up in the list; otherwise the first item
    // fetched is preselected, or none when the store is empty.
    if (itemId)
        m_item = itemId;
    else if (!m_items.isEmpty())
        m_item = m_items.first().id;
}

void RepairCaseEditorModel::setItem(const std::optional<QUuid>& id)
{
    // Choosing the same item again emits nothing.
    if (id == m_item)
        return;
    m_item = id;
    emit itemChanged();
}

QString RepairCaseEditorModel::hint() const
{
    if (m_item)
        return {};
    return m_items.isEmpty() ? appText("Ajoutez d’abord un équipement : un dossier se rattache toujours à un appareil.")
                             : appText("Choisissez l’appareil concerné pour pouvoir enregistrer.");
}

bool RepairCaseEditorModel::save()
{
    // This refusal raises no alert; the caller sees only false.
    if (!m_item || !m_services.context)
        return false;
    // Each date reads the clock on its own.
    auto repairCase = std::make_unique<RepairCase>(QUuid::createUuid(), *m_item, m_kind, RepairCaseStatus::reported,
        m_summary.trimmed(), trimmedOrNil(m_providerName), trimmedOrNil(m_referenceNumber), m_services.now(),
        m_services.now(), std::nullopt, std::nullopt, QStringLiteral("EUR"), std::nullopt);
    // The event copies the case's id and starting status, so the history begins with the creation.
    // It must be built before the case is moved into the repository call, which leaves the pointer
    // null.
    auto event = std::make_unique<RepairCaseEvent>(
        QUuid::createUuid(), repairCase->id(), RepairCaseStatus::reported, m_services.now(), std::nullopt);
    try {
        SwiftDataRepairCaseRepository(*m_services.context).insert(std::move(repairCase), std::move(event));
    } catch (const std::exception& error) {
        if (m_services.failedSaves)
            m_services.failedSaves->report(*m_services.context, error, m_alertParent);
        return false;
    }
    return true;
}
