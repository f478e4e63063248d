// The booklet view's engine.
#include "MoteurDuLivret.h"

#include "LivretRepository.h"

// Asks the repository for the first page and its folder once, then announces either accueilChanged
// or introuvableChanged, and relays load reports to the view only when the value changes.
MoteurDuLivret::MoteurDuLivret(const LivretRepository& repository, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
{
}

void MoteurDuLivret::setEnChargement(bool value)
{
    if (m_enChargement == value)
        return;
    m_enChargement = value;
    emit enChargementChanged(value);
}

void MoteurDuLivret::demarrer()
{
    if (m_demarre)
        return;
    m_demarre = true;
    const QLocale locale;
    const std::optional<QUrl> accueil = m_repository.accueil(locale);
    const std::optional<QUrl> racine = accueil ? m_repository.racine(locale) : std::nullopt;
    if (accueil && racine) {
        // Both URLs are stored before the signal, since the view's slot reads them together.
        m_accueil = *accueil;
        m_racine = *racine;
        emit accueilChanged();
        return;
    }
    if (!m_introuvable) {
        m_introuvable = true;
        emit introuvableChanged(true);
    }
    setEnChargement(false);
}
