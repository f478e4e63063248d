// The booklet screen: the title "Livret" over the booklet's first page, or the notice that there is none.
#pragma once

#include <QWidget>

class DSContentUnavailable;
class LivretRepository;
class LivretWeb;
class MoteurDuLivret;
class QProgressBar;
class QStackedWidget;

// Shown as the main window's destination and in the settings (no close button), and in the
// invitation's sheet (montreFermer: a "Fermer" button that emits fermer()). The engine looks the
// page up the first time the view comes on screen, never again; the page view is made then and
// loads its first page once. A busy indicator shows over it while a page loads.
class LivretView : public QWidget
{
    Q_OBJECT
public:
    explicit LivretView(bool montreFermer, QWidget* parent = nullptr);
    LivretView(bool montreFermer, const LivretRepository& repository, QWidget* parent = nullptr);
    ~LivretView() override;

    MoteurDuLivret& moteur() const { return *m_moteur; }
    // The page view once a page is shown; nullptr before, and when there is no booklet.
    LivretWeb* web() const { return m_web; }

signals:
    void fermer();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void montrer();
    void placerIndicateur();

    MoteurDuLivret* m_moteur;
    QStackedWidget* m_pages;
    LivretWeb* m_web = nullptr;
    DSContentUnavailable* m_introuvable = nullptr;
    QProgressBar* m_indicateur;
};
