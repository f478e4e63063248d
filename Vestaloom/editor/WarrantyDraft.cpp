/*
 * Loads a stored warranty into a draft and computes the hash that stands for its document.
 */
#include "editor/WarrantyDraft.h"

#include "model/DeviceWarranty.h"

#include <QHashFunctions>

// Setting the lowest bit turns a hash of 0 into 1 and 6 into 7.
size_t attachmentIdentity(const std::optional<QByteArray>& data)
{
    if (!data)
        return 0;
    // Never 0, so an empty attachment still differs from none.
    return qHash(*data, QHashSeed::globalSeed()) | 1u;
}

void WarrantyDraft::setDocument(const std::optional<QByteArray>& data, const std::optional<QString>& fileExtension)
{
    documentData = data;
    documentFileExtension = fileExtension;
    m_documentIdentity = attachmentIdentity(data);
}

WarrantyDraft WarrantyDraft::from(const VestaloomSchemaV5::DeviceWarranty& warranty)
{
    WarrantyDraft draft;
    draft.id = warranty.id();
    draft.kind = warranty.kind();
    draft.providerName = warranty.providerName();
    draft.startDate = warranty.startDate();
    draft.endDate = warranty.endDate();
    // A null becomes empty text for editing; the repository turns it back into null on saving.
    draft.contractNumber = warranty.contractNumber().value_or(QString());
    draft.alertLeadDays = warranty.alertLeadDays();
    draft.notes = warranty.notes().value_or(QString());
    // Assigning the two document fields directly would leave the identity at 0.
    draft.setDocument(warranty.documentData(), warranty.documentFileExtension());
    return draft;
}
