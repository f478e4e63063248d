/*
 * Turns the form's drafts, recognition progress, currency and contracts into the texts and choices
 * shown. The functions leave their arguments unchanged, and the one state kept between calls is
 * the currency list, built on first use.
 */
#include "editor/ItemEditorTexts.h"

#include "format/Formatting.h"
#include "model/SharedWarrantyExtension.h"

#include <algorithm>
#include <unicode/ucurr.h>
#include <unicode/uenum.h>

namespace ItemEditorTexts
{

QList<WarrantyKind> visibleKinds(const QList<WarrantyDraft>& drafts)
{
    const bool hasLegal = std::any_of(
        drafts.cbegin(), drafts.cend(), [](const WarrantyDraft& d) { return d.kind == WarrantyKind::legal; });
    QList<WarrantyKind> kinds;
    // Kinds other than legal get their tab even without a draft, so the drafts decide on the legal
    // tab alone.
    for (WarrantyKind kind : WarrantyKinds::displayOrder())
        if (kind != WarrantyKind::legal || hasLegal)
            kinds.append(kind);
    return kinds;
}

std::optional<QString> sellerLegalNote(const QList<WarrantyDraft>& drafts)
{
    const auto first = [&](WarrantyKind kind) {
        return std::find_if(drafts.cbegin(), drafts.cend(), [kind](const WarrantyDraft& d) { return d.kind == kind; });
    };
    const auto seller = first(WarrantyKind::seller);
    const auto legal = first(WarrantyKind::legal);
    if (seller == drafts.cend() || legal == drafts.cend())
        return std::nullopt;
    // The comparison is strict: a seller warranty ending at the same moment as the legal one adds
    // nothing and gets the second text.
    if (seller->endDate > legal->endDate)
        return QString::fromUtf8("Dépasse la garantie légale, jusqu’au %1.").arg(Formatting::longDate(seller->endDate));
    return QString::fromUtf8("Ne dépasse pas la garantie légale : elle n’ajoute aucune couverture.");
}

QString coverageSummary(const QList<WarrantyDraft>& drafts)
{
    if (drafts.isEmpty())
        return QString::fromUtf8("La garantie du constructeur, celle du vendeur et les extensions payantes se cumulent "
                                 "sur un même appareil.");
    // Sorts a copy, so the form's own order of drafts stays as it is.
    QList<WarrantyDraft> sorted = drafts;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const WarrantyDraft& a, const WarrantyDraft& b) { return a.endDate < b.endDate; });
    QStringList pieces;
    for (const WarrantyDraft& d : sorted)
        pieces.append(localizedName(d.kind) + QLatin1Char(' ')
            + QString::fromUtf8("jusqu’au %1").arg(Formatting::mediumDate(d.endDate)));
    return pieces.join(QString::fromUtf8(" · "));
}

bool showsProgressBar(const std::optional<ItemFormViewModel::Avancement>& avancement)
{
    return avancement && avancement->total >= 2;
}

QString recognitionProgress(const std::optional<ItemFormViewModel::Avancement>& avancement)
{
    // This test also covers a missing value, so the line below has one to read.
    if (!showsProgressBar(avancement))
        return QString::fromUtf8("Analyse OCR…");
    // The counter holds the pages already done: 0 of 3 gives "Page 1 sur 3".
    return QStringLiteral("Page %1 sur %2").arg(avancement->fait + 1).arg(avancement->total);
}

QStringList currencyChoices(const QString& current)
{
    // The list is built once per process, and later calls copy it.
    static const QStringList common = [] {
        QStringList codes;
        UErrorCode status = U_ZERO_ERROR;
        UEnumeration* list = ucurr_openISOCurrencies(UCURR_COMMON | UCURR_NON_DEPRECATED, &status);
        if (U_SUCCESS(status)) {
            int32_t length = 0;
            // A null result ends the enumeration. The length comes from ICU and gives the size of
            // each code.
            while (const char* code = uenum_next(list, &length, &status)) {
                if (U_FAILURE(status))
                    break;
                codes.append(QString::fromLatin1(code, length));
            }
        }
        // Closed outside the success branch, since ICU accepts a null enumeration here.
        uenum_close(list);
        std::sort(codes.begin(), codes.end());
        return codes;
    }();
    // The form's code goes at the end of this copy, outside the sorted order, and does not enter
    // the shared list.
    QStringList choices = common;
    if (!current.isEmpty() && !choices.contains(current))
        choices.append(current);
    return choices;
}

QList<SharedWarrantyExtension*> availableContracts(
    const QList<SharedWarrantyExtension*>& all, const QList<SharedWarrantyExtension*>& listed)
{
    QList<SharedWarrantyExtension*> offered;
    for (SharedWarrantyExtension* contract : all) {
        // Compared by id, so two objects standing for the same contract count as one.
        const bool isListed = std::any_of(listed.cbegin(), listed.cend(),
            [&](const SharedWarrantyExtension* l) { return l->id() == contract->id(); });
        if (!isListed)
            offered.append(contract);
    }
    return offered;
}

QString navigationTitle(bool editing)
{
    return editing ? QString::fromUtf8("Modifier l’équipement") : QString::fromUtf8("Nouvel équipement");
}

} // namespace ItemEditorTexts
