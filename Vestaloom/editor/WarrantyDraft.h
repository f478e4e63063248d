// WarrantyDraft: one warranty of the item being edited, as a plain value until the form is saved.
#pragma once

#include "model/WarrantyKind.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace VestaloomSchemaV5
{
class DeviceWarranty;
}

// Identified by `id` (a stored warranty's own id when loaded from one); no equality of its own.
// The document is set through setDocument() so that its identity is computed once, when the
// bytes arrive, and the form's fingerprint can count it without hashing the bytes again.
struct WarrantyDraft {
    QUuid id;
    WarrantyKind kind = WarrantyKind::manufacturer;
    QString providerName;
    QDateTime startDate;
    QDateTime endDate;
    QString contractNumber;
    std::optional<qint64> alertLeadDays;
    QString notes;
    std::optional<QByteArray> documentData;
    std::optional<QString> documentFileExtension;

    void setDocument(const std::optional<QByteArray>& data, const std::optional<QString>& fileExtension);
    // A hash of the document's bytes; 0 without a document.
    size_t documentIdentity() const { return m_documentIdentity; }

    static WarrantyDraft from(const VestaloomSchemaV5::DeviceWarranty& warranty);

private:
    size_t m_documentIdentity = 0;
};

// The identity of attached bytes: equal bytes give equal values within one process; 0 for none.
size_t attachmentIdentity(const std::optional<QByteArray>& data);
