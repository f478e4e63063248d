// CommandBus: the menu notifications ("Vestaloom.newItem" …) and their queue while no main window is open.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>

// One per process, owned by the shell (AppServices::commands); main thread only.
//
// Posting side (the menu bar): post(name). With at least one main window on screen the shell
// brings a main window forward and `posted(name)` is emitted once; every main window connected
// to it reacts. With none, the name is queued and the shell opens a main window.
//
// Main window side (the root content of each main window, whose subscriptions are made in its
// constructor): mainWindowAppeared() when it comes on screen, mainWindowDisappeared() when it
// goes. Appearing drains the queue after one turn of the event loop, emitting `posted` for each
// queued name in order, once. A window showing the start-up error never counts itself, so its
// names stay queued. MainWindow does both calls for its root content; screens only connect.
class CommandBus : public QObject
{
    Q_OBJECT
public:
    static inline const QString newItem = QStringLiteral("Vestaloom.newItem");
    static inline const QString newManufacturer = QStringLiteral("Vestaloom.newManufacturer");
    static inline const QString newVendor = QStringLiteral("Vestaloom.newVendor");
    static inline const QString printItems = QStringLiteral("Vestaloom.printItems");
    static inline const QString importData = QStringLiteral("Vestaloom.importData");
    static inline const QString importCSV = QStringLiteral("Vestaloom.importCSV");
    static inline const QString exportJSON = QStringLiteral("Vestaloom.exportJSON");
    static inline const QString exportCSV = QStringLiteral("Vestaloom.exportCSV");
    static inline const QString refreshNotifications = QStringLiteral("Vestaloom.refreshNotifications");
    static inline const QString showLivret = QStringLiteral("Vestaloom.showLivret");
    // The ten names, in the order of the menu table.
    static QStringList allNames();

    explicit CommandBus(QObject* parent = nullptr);

    // How the bus reaches the windows; set by the shell (tests may leave them empty).
    void setFocusMainWindow(std::function<bool()> focus) { m_focusMainWindow = std::move(focus); }
    void setOpenMainWindow(std::function<void()> open) { m_openMainWindow = std::move(open); }

    void post(const QString& name);

    void mainWindowAppeared();
    void mainWindowDisappeared();

    int openMainWindowCount() const { return m_openMainWindowCount; }
    const QStringList& pendingMenuCommands() const { return m_pending; }

    // Another process committed changes to the store (the instance socket's "changed" message).
    void notifyStoreChanged(const QList<QUuid>& ids) { emit storeChangedElsewhere(ids); }

signals:
    void posted(const QString& name);
    // Screens that show stored records re-read them.
    void storeChangedElsewhere(const QList<QUuid>& ids);

private:
    void drain();

    int m_openMainWindowCount = 0;
    QStringList m_pending;
    std::function<bool()> m_focusMainWindow;
    std::function<void()> m_openMainWindow;
};
