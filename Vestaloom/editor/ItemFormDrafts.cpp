// The form's maintenance of its warranty drafts: adding, removing, moving default dates, filling providers.
#include "editor/ItemFormViewModel.h"

#include "analytics/LegalWarrantyPolicy.h"
#include "calendar/Calendar.h"
#include "model/Brand.h"
#include "model/Manufacturer.h"
#include "model/Vendor.h"

#include <limits>

namespace
{
QDateTime addingMonths(qint64 months, const QDateTime& start)
{
    return Calendar::current().addingMonths(int(months), start).value_or(start);
}

// The end of a period as long as [from, to] that starts at `start`: as many calendar months,
// then what is left beyond them (24 months and 3 days stay 24 months and 3 days).
QDateTime movedEnd(const QDateTime& from, const QDateTime& to, const QDateTime& start)
{
    const Calendar calendar = Calendar::current();
    const qint64 months = calendar.monthsBetween(from, to);
    std::optional<QDateTime> whole;
    if (months >= std::numeric_limits<int>::min() && months <= std::numeric_limits<int>::max())
        whole = calendar.addingMonths(int(months), from);
    if (!whole)
        return start.addMSecs(from.msecsTo(to));
    return addingMonths(months, start).addMSecs(whole->msecsTo(to));
}
} // namespace

QString ItemFormViewModel::defaultProviderName(WarrantyKind kind) const
{
    switch (kind) {
    case WarrantyKind::manufacturer:
        if (m_manufacturer)
            return m_manufacturer->name();
        return m_brand ? m_brand->name() : QString();
    case WarrantyKind::seller:
    case WarrantyKind::legal:
        return m_vendor ? m_vendor->companyName() : QString();
    case WarrantyKind::supplemental:
        break;
    }
    return QString();
}

void ItemFormViewModel::addWarrantyDraft(WarrantyKind kind)
{
    const qint64 months = kind == WarrantyKind::manufacturer ? m_duration : 12;
    QDateTime end = addingMonths(months, m_purchaseDate);
    if (kind == WarrantyKind::seller) {
        const auto legal = std::find_if(m_warrantyDrafts.cbegin(), m_warrantyDrafts.cend(),
            [](const WarrantyDraft& d) { return d.kind == WarrantyKind::legal; });
        if (legal != m_warrantyDrafts.cend())
            end = std::max(legal->endDate, end);
    }
    WarrantyDraft draft;
    draft.id = QUuid::createUuid();
    draft.kind = kind;
    draft.providerName = defaultProviderName(kind);
    draft.startDate = m_purchaseDate;
    draft.endDate = end;
    draft.alertLeadDays = 30;
    QList<WarrantyDraft> drafts = m_warrantyDrafts;
    drafts.append(draft);
    setWarrantyDrafts(drafts);
}

void ItemFormViewModel::removeWarrantyDraft(const QUuid& id)
{
    QList<WarrantyDraft> drafts = m_warrantyDrafts;
    drafts.removeIf([&](const WarrantyDraft& d) { return d.id == id; });
    setWarrantyDrafts(drafts);
}

void ItemFormViewModel::syncDraftDates(const QDateTime& previousPurchaseDate, qint64 previousDuration)
{
    QList<WarrantyDraft> drafts = m_warrantyDrafts;
    for (WarrantyDraft& draft : drafts) {
        // The law's length is not the form's: a legal warranty that starts at the purchase
        // follows it and keeps its length, whatever that length is.
        if (draft.kind == WarrantyKind::legal) {
            if (draft.startDate == previousPurchaseDate) {
                draft.endDate = movedEnd(draft.startDate, draft.endDate, m_purchaseDate);
                draft.startDate = m_purchaseDate;
            }
            continue;
        }
        const bool isManufacturer = draft.kind == WarrantyKind::manufacturer;
        const QDateTime oldEnd = addingMonths(isManufacturer ? previousDuration : 12, previousPurchaseDate);
        // Exact instants: a draft whose dates the user changed, even by a second, keeps them.
        if (draft.startDate == previousPurchaseDate && draft.endDate == oldEnd) {
            draft.startDate = m_purchaseDate;
            draft.endDate = addingMonths(isManufacturer ? m_duration : 12, m_purchaseDate);
        }
    }
    setWarrantyDrafts(drafts);
}

void ItemFormViewModel::refreshDraftProviders()
{
    QList<WarrantyDraft> drafts = m_warrantyDrafts;
    for (WarrantyDraft& draft : drafts) {
        if (draft.providerName.isEmpty()) {
            draft.providerName = defaultProviderName(draft.kind);
        } else if (draft.kind == WarrantyKind::legal
            && draft.providerName == LegalWarrantyPolicy::placeholderProviderName()) {
            // The word stood for a vendor not yet known; once there is one, it names it.
            const QString vendor = defaultProviderName(draft.kind);
            if (!vendor.isEmpty())
                draft.providerName = vendor;
        }
    }
    setWarrantyDrafts(drafts);
}
