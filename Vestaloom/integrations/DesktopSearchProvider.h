// The GNOME Shell search provider of the agent, answering from the application's search index.
#pragma once

#include "integrations/DesktopSearchIndex.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>

// Exported on the session bus with QDBusConnection::ExportAllSlots at
// DesktopServiceFiles::searchProviderObjectPath(); the desktop finds it through the provider's
// .ini file and starts the agent by D-Bus activation. The index file is read again whenever it
// changed since the last question. A hit opens its item link in the application.
class DesktopSearchProvider : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    using Opener = std::function<void(const QUrl&)>;

    // The default opener hands the link to xdg-open.
    explicit DesktopSearchProvider(const QString& indexPath, Opener opener = {}, QObject* parent = nullptr);

    // Registers the result-metas type with QtDBus; call once before exporting.
    static void registerDBusTypes();

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    const DesktopSearchIndex& index();

    QString m_path;
    Opener m_open;
    DesktopSearchIndex m_index;
    QDateTime m_loadedModified;
    qint64 m_loadedSize = -1;
};
