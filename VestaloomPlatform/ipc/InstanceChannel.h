// InstanceChannel: the user-only local socket between the running application and other processes.
#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QUuid>

// One server per user session, in the running application: a QLocalServer whose socket lives in
// $XDG_RUNTIME_DIR (a folder only the user can enter) with mode 0600, and both ends talk only to
// a process of the same user (the peer's credentials). Messages are one line of
// compact UTF-8 JSON each, "\n"-terminated:
//   {"open":"vestaloom://item/<UUID>"}   a second launch, or the desktop, hands over a link
//   {"activate":true}                    a second launch without a link: bring a window forward
//   {"changed":["<UUID>",…]}             another process committed changes to the store
// Anything else (not JSON, another shape, a line over 64 KiB) is dropped.
//
// Server: listen() in the application, then react to openRequested / activateRequested /
// changed. Client: the static send…() functions, each connects, writes one line and returns
// whether the running instance took it (false when nobody listens, after at most the timeout).
class InstanceChannel : public QObject
{
    Q_OBJECT
public:
    // Empty name: defaultName().
    explicit InstanceChannel(const QString& name = QString(), QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The bundle identifier followed by ".instance".
    static QString defaultName();
    // $XDG_RUNTIME_DIR/<name>.sock; without that variable, the same in "<bundle id>-<uid>" of the
    // temporary folder, made owner-only, or, when that folder is not the user's alone (another
    // owner, a link, access for others), in "<bundle id>-runtime" of the user's cache folder, the
    // refusal logged. Empty when neither is the user's alone: then no instance listens and none
    // is reached.
    static QString socketPath(const QString& name = QString());

    // Starts listening; false when another live instance already listens (or the socket cannot
    // be made). A socket file left by a crashed instance is removed first. The election holds
    // "<name>.lock" beside the socket, so simultaneous launches elect one listener.
    bool listen();
    bool isListening() const;
    // Stops listening and removes the socket: later launches find nobody and start their own.
    void close();
    QString path() const { return m_path; }

    static bool sendOpen(const QString& url, const QString& name = QString(), int timeoutMs = 1000);
    static bool sendActivate(const QString& name = QString(), int timeoutMs = 1000);
    static bool sendChanged(const QList<QUuid>& ids, const QString& name = QString(), int timeoutMs = 1000);
    // Sends one raw line (without its "\n"); the building block of the three above.
    static bool sendLine(const QByteArray& line, const QString& name = QString(), int timeoutMs = 1000);

signals:
    void openRequested(const QString& url);
    void activateRequested();
    void changed(const QList<QUuid>& ids);

private:
    void acceptConnections();
    void handleLine(const QByteArray& line);

    QString m_path;
    QLocalServer m_server;
};
