// The booklet's page view: a text browser that keeps the reader inside the booklet's folder.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <functional>

// Loads the first page once, when it is made. Every link goes through the Coordinateur:
//  - a page or anchor inside the booklet's folder opens here, reported to `signaler` as a load
//    from its start (true) to its end (false);
//  - a link to a file outside the folder, or to a page of the folder that does not exist, is
//    refused and the current page stays (the file is checked before anything is loaded);
//  - any other scheme (web, e-mail, vestaloom://) goes to the user's default application through
//    the desktop and the booklet stays on its page.
// Images and style sheets load only from inside the folder as well.
class LivretWeb : public QTextBrowser
{
    Q_OBJECT
public:
    // What becomes of a link, decided before anything is loaded.
    class Coordinateur
    {
    public:
        enum class Decision { rien, suivre, ouvrirAilleurs, refuser };
        // `cible` is already resolved against the current page; `racine` is the booklet's folder.
        static Decision decider(const QUrl& cible, const QUrl& racine);
        // True when the local file exists and lies inside the folder, links resolved.
        static bool dansLeLivret(const QUrl& cible, const QUrl& racine);
    };

    LivretWeb(const QUrl& accueil, const QUrl& racine, std::function<void(bool)> signaler, QWidget* parent = nullptr);

    // Follows a link as a click on it does (relative links are read against the current page).
    void naviguer(const QUrl& lien);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void charger(const QUrl& page);

    QUrl m_racine;
    std::function<void(bool)> m_signaler;
};
