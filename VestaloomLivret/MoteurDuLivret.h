// The booklet view's engine: finds the first page once and holds what the view shows.
#pragma once

#include <QObject>
#include <QUrl>

class LivretRepository;

// One engine per view. demarrer() runs each time the view comes on screen but works only the
// first time, so the page chosen for the reader stays fixed for that view even if the locale
// changes. `enChargement` is true from the start: the web view reports when its pages load.
// Setters signal only on a real change (an empty URL is "none").
class MoteurDuLivret : public QObject
{
    Q_OBJECT
public:
    explicit MoteurDuLivret(const LivretRepository& repository, QObject* parent = nullptr);

    QUrl accueil() const { return m_accueil; }
    QUrl racine() const { return m_racine; }
    bool introuvable() const { return m_introuvable; }
    bool enChargement() const { return m_enChargement; }
    bool demarre() const { return m_demarre; }

    void setEnChargement(bool value);
    // Asks the repository for the current locale's first page and its folder, once.
    void demarrer();

signals:
    void accueilChanged();
    void introuvableChanged(bool introuvable);
    void enChargementChanged(bool enChargement);

private:
    const LivretRepository& m_repository;
    QUrl m_accueil;
    QUrl m_racine;
    bool m_introuvable = false;
    bool m_enChargement = true;
    bool m_demarre = false;
};
