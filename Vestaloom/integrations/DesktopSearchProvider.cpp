// The GNOME Shell search provider of the agent, answering from the application's search index.
#include "integrations/DesktopSearchProvider.h"

#include <QDBusMetaType>
#include <QFileInfo>
#include <QProcess>

// Answers the desktop's search over D-Bus with identifiers that the later calls look up again.
// Queries, metas and activation each go through index(), so a hit may have left the index between
// two calls. Links leave through m_open.
DesktopSearchProvider::DesktopSearchProvider(const QString& indexPath, Opener opener, QObject* parent)
    : QObject(parent)
    , m_path(indexPath)
    , m_open(std::move(opener))
{
    if (!m_open)
        m_open = [](const QUrl& url) { QProcess::startDetached(QStringLiteral("xdg-open"), { url.toString() }); };
}

void DesktopSearchProvider::registerDBusTypes()
{
    // QtDBus can only marshal the list GetResultMetas returns once its type is registered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

const DesktopSearchIndex& DesktopSearchProvider::index()
{
    const QFileInfo info(m_path);
    // A missing file gives an invalid date and -1, the members' initial values, so nothing is
    // loaded until it appears; one that vanishes later differs and is reloaded.
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (modified != m_loadedModified || size != m_loadedSize) {
        m_index = DesktopSearchIndex::load(m_path);
        // Stamped from before the load: a file replaced meanwhile still differs at the next
        // question.
        m_loadedModified = modified;
        m_loadedSize = size;
    }
    return m_index;
}

QStringList DesktopSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    return index().query(terms);
}

QStringList DesktopSearchProvider::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
{
    return index().query(terms, previousResults);
}

QList<QVariantMap> DesktopSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    QList<QVariantMap> metas;
    const DesktopSearchIndex& current = index();
    for (const QString& identifier : identifiers) {
        const DesktopSearchEntry* e = current.entry(identifier);
        // A hit gone from the index is skipped, so three identifiers may yield two metas.
        if (!e)
            continue;
        metas.append(QVariantMap {
            { QStringLiteral("id"), e->identifier },
            { QStringLiteral("name"), e->displayName },
            { QStringLiteral("description"), e->contentDescription },
        });
    }
    return metas;
}

void DesktopSearchProvider::ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms);
    Q_UNUSED(timestamp);
    const DesktopSearchEntry* e = index().entry(identifier);
    if (!e || e->contentURL.isEmpty())
        return;
    const QUrl url(e->contentURL);
    // An "https" link, for example, is dropped silently.
    if (url.isValid() && url.scheme() == QLatin1String("vestaloom"))
        m_open(url);
}

void DesktopSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms);
    Q_UNUSED(timestamp);
    // The application has no search link; bringing it forward is the most the desktop can ask.
    m_open(QUrl(QStringLiteral("vestaloom://expiring")));
}
