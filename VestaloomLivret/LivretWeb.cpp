// The booklet's page view.
#include "LivretWeb.h"

#include <QDesktopServices>
#include <QFileInfo>

// Filters what the page view may load. A clicked link reaches naviguer(), which makes it absolute,
// has decider() class it and then loads it through charger(), hands it to the desktop or drops it.
// loadResource() applies the same folder test to pages, images and style sheets, so a page that
// setSource() asks for is checked there too.
LivretWeb::Coordinateur::Decision LivretWeb::Coordinateur::decider(const QUrl& cible, const QUrl& racine)
{
    if (cible.isEmpty())
        return Decision::rien;
    if (!cible.isLocalFile())
        return Decision::ouvrirAilleurs;
    return dansLeLivret(cible, racine) ? Decision::suivre : Decision::refuser;
}

bool LivretWeb::Coordinateur::dansLeLivret(const QUrl& cible, const QUrl& racine)
{
    // Canonical paths: "..", symbolic links and a missing file all show here.
    const QString dossier = QFileInfo(racine.toLocalFile()).canonicalFilePath();
    const QString fichier = QFileInfo(cible.toLocalFile()).canonicalFilePath();
    if (dossier.isEmpty() || fichier.isEmpty() || !QFileInfo(fichier).isFile())
        return false;
    // The slash keeps a neighbour out: with the folder "/x/fr", the file "/x/fr-old/a.html" would
    // pass a bare prefix test.
    return fichier.startsWith(dossier + QLatin1Char('/'));
}

LivretWeb::LivretWeb(const QUrl& accueil, const QUrl& racine, std::function<void(bool)> signaler, QWidget* parent)
    : QTextBrowser(parent)
    , m_racine(racine)
    , m_signaler(std::move(signaler))
{
    // With this off a click only emits anchorClicked, which leaves the loading to naviguer().
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextBrowser::anchorClicked, this, &LivretWeb::naviguer);
    charger(accueil);
}

void LivretWeb::naviguer(const QUrl& lien)
{
    const QUrl cible = source().isEmpty() ? lien : source().resolved(lien);
    switch (Coordinateur::decider(cible, m_racine)) {
    case Coordinateur::Decision::suivre:
        charger(cible);
        break;
    case Coordinateur::Decision::ouvrirAilleurs:
        QDesktopServices::openUrl(lien);
        break;
    case Coordinateur::Decision::rien:
    case Coordinateur::Decision::refuser:
        break;
    }
}

void LivretWeb::charger(const QUrl& page)
{
    if (m_signaler)
        m_signaler(true);
    // An anchor of the page shown only scrolls; QTextBrowser knows.
    setSource(page);
    // setSource() has finished loading the page when it returns, so the two reports enclose the
    // load.
    if (m_signaler)
        m_signaler(false);
}

QVariant LivretWeb::loadResource(int type, const QUrl& name)
{
    const QUrl cible = source().isEmpty() ? name : source().resolved(name);
    if (!cible.isLocalFile() || !Coordinateur::dansLeLivret(cible, m_racine))
        return {};
    return QTextBrowser::loadResource(type, cible);
}
