// An editable working copy of one device warranty, filled for a new warranty or from an existing one.
#include "analytics/DeviceWarrantyProposal.h"

#include "model/DeviceWarranty.h"
#include "model/Manufacturer.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"

#include <algorithm>

namespace
{
constexpr qint64 kDefaultAlertLeadDays = 30;
}

DeviceWarrantyProposal DeviceWarrantyProposal::newFor(const WarrantyItem& item, const Calendar& calendar)
{
    DeviceWarrantyProposal proposal;
    proposal.kind = WarrantyKind::manufacturer;
    const Manufacturer* maker = item.manufacturer();
    proposal.providerName = maker ? maker->name() : item.brandName();
    const QDateTime purchase = item.purchaseDate();
    proposal.startDate = purchase;
    // A zero or negative duration ends on the purchase date.
    proposal.endDate = std::max(purchase, item.initialExpirationDate(calendar));
    proposal.contractNumber = QString();
    proposal.alertLeadDays = kDefaultAlertLeadDays;
    return proposal;
}

DeviceWarrantyProposal DeviceWarrantyProposal::editing(const DeviceWarranty& warranty)
{
    DeviceWarrantyProposal proposal;
    proposal.kind = warranty.kind();
    proposal.providerName = warranty.providerName();
    proposal.startDate = warranty.startDate();
    proposal.endDate = warranty.endDate();
    proposal.contractNumber = warranty.contractNumber().value_or(QString());
    proposal.alertLeadDays = warranty.alertLeadDays();
    proposal.documentData = warranty.documentData();
    proposal.documentFileExtension = warranty.documentFileExtension();
    return proposal;
}

bool DeviceWarrantyProposal::isComplete() const
{
    return !providerName.trimmed().isEmpty();
}

void DeviceWarrantyProposal::apply(DeviceWarranty& warranty) const
{
    warranty.setKind(kind);
    warranty.setProviderName(providerName.trimmed());
    warranty.setStartDate(startDate);
    // A written warranty never ends before it starts.
    warranty.setEndDate(std::max(startDate, endDate));
    const QString contract = contractNumber.trimmed();
    warranty.setContractNumber(contract.isEmpty() ? std::nullopt : std::optional<QString>(contract));
    warranty.setAlertLeadDays(alertLeadDays);
    warranty.setDocumentData(documentData);
    warranty.setDocumentFileExtension(documentFileExtension);
}

DeviceWarranty* DeviceWarrantyProposal::insert(WarrantyItem& item, ModelContext& context) const
{
    // The record's own defaults (a new id, empty provider, dates at the current instant), then the proposal.
    auto made = std::make_unique<DeviceWarranty>();
    made->setKind(kind);
    apply(*made);
    DeviceWarranty* warranty = context.insert(std::move(made));
    QList<DeviceWarranty*> warranties = item.warranties();
    warranties.append(warranty);
    item.setWarranties(warranties);
    return warranty;
}
