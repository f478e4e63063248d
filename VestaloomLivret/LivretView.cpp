// The booklet screen.
#include "LivretView.h"

#include "LivretIdentifiers.h"
#include "LivretRepository.h"
#include "LivretWeb.h"
#include "MoteurDuLivret.h"
#include "base/CoreStrings.h"
#include "design/DSColor.h"
#include "design/DSContentUnavailable.h"
#include "design/DSFont.h"
#include "design/DSText.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ids = LivretIdentifiers;

// Lays out a title bar over a stack of pages and lets the engine decide which page is shown. The
// first showEvent() starts the engine, whose signals call montrer(); that adds either the web view
// or the notice to the stack and makes it current. Load reports travel from the web view through
// the engine's setEnChargement() and come back as enChargementChanged, which drives the indicator.
// The signals are connected in the constructor because the engine emits during demarrer() itself.
LivretView::LivretView(bool montreFermer, QWidget* parent)
    : LivretView(montreFermer, LivretRepository::standard(), parent)
{
}

LivretView::LivretView(bool montreFermer, const LivretRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_moteur(new MoteurDuLivret(repository, this))
    , m_pages(new QStackedWidget(this))
    , m_indicateur(new QProgressBar(this))
{
    setObjectName(ids::view);
    setWindowTitle(L("Livret"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 10, 16, 10);
    if (montreFermer) {
        auto* fermer = new QPushButton(L("Fermer"), this);
        fermer->setObjectName(ids::close);
        fermer->setAccessibleName(fermer->text());
        connect(fermer, &QPushButton::clicked, this, &LivretView::fermer);
        bar->addWidget(fermer);
    }
    auto* title = new DSText(L("Livret"), &DSFont::screenTitle, &dsInk, this);
    title->setObjectName(ids::title);
    bar->addWidget(title, 1, Qt::AlignCenter);
    // itemAt(0) is the close button, so that button has to be the first item added to the bar.
    if (montreFermer)
        bar->addSpacing(bar->itemAt(0)->widget()->sizeHint().width()); // keeps the title centred
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);
    m_pages->addWidget(new QWidget(m_pages)); // nothing before the first appearance

    // A busy indicator (no known end) centred over the page.
    m_indicateur->setObjectName(ids::progress);
    m_indicateur->setRange(0, 0);
    m_indicateur->setTextVisible(false);
    m_indicateur->setFixedSize(120, 8);
    m_indicateur->setAccessibleName(L("Livret"));
    m_indicateur->hide();

    connect(m_moteur, &MoteurDuLivret::accueilChanged, this, &LivretView::montrer);
    connect(m_moteur, &MoteurDuLivret::introuvableChanged, this, &LivretView::montrer);
    connect(m_moteur, &MoteurDuLivret::enChargementChanged, this, [this](bool enChargement) {
        // During the first load m_web is still null, as the web view loads inside its own
        // constructor; the report of its end still passes here and hides the indicator.
        m_indicateur->setVisible(enChargement && m_web);
        m_indicateur->raise();
    });
}

LivretView::~LivretView() = default;

void LivretView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_moteur->demarrer();
}

void LivretView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placerIndicateur();
}

void LivretView::montrer()
{
    if (!m_moteur->accueil().isEmpty() && !m_moteur->racine().isEmpty()) {
        if (m_web)
            return;
        // Comes before the construction below, which loads the page at once. The engine starts
        // with enChargement true, so the first true report changes nothing and the false one hides
        // the indicator again.
        m_indicateur->setVisible(m_moteur->enChargement());
        m_web = new LivretWeb(
            m_moteur->accueil(), m_moteur->racine(),
            [moteur = m_moteur](bool enChargement) { moteur->setEnChargement(enChargement); }, m_pages);
        m_web->setObjectName(ids::web);
        m_pages->addWidget(m_web);
        // addWidget() leaves the blank first page current, so the switch must be explicit.
        m_pages->setCurrentWidget(m_web);
    } else if (m_moteur->introuvable() && !m_introuvable) {
        m_introuvable = new DSContentUnavailable(QStringLiteral("book.closed"), L("Livret indisponible"),
            L("Le livret n’a pas été trouvé dans cette version de l’application."), m_pages);
        m_introuvable->setObjectName(ids::unavailable);
        m_pages->addWidget(m_introuvable);
        m_pages->setCurrentWidget(m_introuvable);
        m_indicateur->hide();
    }
    placerIndicateur();
}

void LivretView::placerIndicateur()
{
    const QRect area = m_pages->geometry();
    // Stack and indicator share this view's coordinates. A 720 by 600 area at (0, 40) has its
    // centre at (359, 339), so the 120 by 8 bar goes to (299, 335).
    m_indicateur->move(area.center() - QPoint(m_indicateur->width() / 2, m_indicateur->height() / 2));
    m_indicateur->raise();
}
