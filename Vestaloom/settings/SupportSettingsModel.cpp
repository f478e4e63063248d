/*
 * Turns the tip jar's state and purchase results into what the support pane shows. The jar's
 * signals are passed on as footerChanged, upon which footer() reads the jar afresh, so no text is
 * stored here. give() waits for an outcome and either sets the thanked tip or emits an
 * announcement.
 */
#include "settings/SupportSettingsModel.h"

#include "plans/TipJar.h"
#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"

SupportSettingsModel::SupportSettingsModel(TipJar& tipJar, QObject* parent)
    : QObject(parent)
    , m_tipJar(tipJar)
{
    connect(&m_tipJar, &TipJar::lastOutcomeChanged, this, &SupportSettingsModel::footerChanged);
    connect(&m_tipJar, &TipJar::hasTippedChanged, this, &SupportSettingsModel::footerChanged);
}

void SupportSettingsModel::setThankedTip(const std::optional<Tip>& tip)
{
    // Also ends the round trip with the thanks presenter, which reports its tip back here after
    // being given one.
    if (m_thankedTip == tip)
        return;
    m_thankedTip = tip;
    emit thankedTipChanged();
}

void SupportSettingsModel::appeared()
{
    // Only one load is kept, so a previous one is cancelled before its future is replaced.
    m_loading.cancel();
    m_loading = m_tipJar.load();
}

void SupportSettingsModel::disappeared()
{
    m_loading.cancel();
}

void SupportSettingsModel::give(Tip tip)
{
    // The tip is captured by value because the result arrives after give() has returned.
    m_tipJar.give(tip).then(this, [this, tip](std::optional<TipOutcome> outcome) {
        if (!outcome)
            return;
        switch (*outcome) {
        case TipOutcome::thanked:
            setThankedTip(tip);
            break;
        case TipOutcome::pending:
            emit announced(appText("Votre pourboire attend une approbation."));
            break;
        case TipOutcome::failed:
            emit announced(appText("Le paiement n’a pas abouti."));
            break;
        case TipOutcome::cancelled:
            break;
        }
    });
}

QString SupportSettingsModel::footer() const
{
    return footerText(m_tipJar.lastOutcome(), m_tipJar.hasTipped());
}

QString SupportSettingsModel::footerText(const std::optional<TipOutcome>& outcome, bool hasTipped)
{
    // The last outcome outranks earlier tips: someone who has tipped before and whose new payment
    // fails reads the failure text, not the thanks.
    if (outcome == TipOutcome::pending)
        return appText("Votre pourboire attend une approbation. Il arrivera dès qu’elle sera donnée.");
    if (outcome == TipOutcome::failed)
        return appText("Le paiement n’a pas abouti. Vous pouvez réessayer plus tard.");
    if (hasTipped)
        return appText("Merci pour votre soutien. Toutes les fonctions de Vestaloom restent gratuites : votre "
                       "pourboire l’aide simplement à vivre.");
    return appText("Toutes les fonctions de Vestaloom sont gratuites. Un pourboire ne débloque rien : il aide "
                   "simplement à la faire vivre.");
}

QString SupportSettingsModel::tipIdentifier(const QString& productIdentifier)
{
    // Skipping empty parts makes both "a.b.cup" and "a.b.cup." end in "cup"; an empty identifier
    // leaves the prefix alone.
    const QStringList parts = productIdentifier.split(u'.', Qt::SkipEmptyParts);
    return SettingsIds::tipPrefix + (parts.isEmpty() ? QString() : parts.last());
}
