// The main window's tasks: the launch pass, the sync observer and its merges, the desktop index and
// calendar passes keyed by their signatures.
#pragma once

#include "model/WarrantyStatus.h"
#include "plans/AsyncStream.h"
#include "plans/CloudKitSyncObserver.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>

class MainWindowModel;
class QWidget;
struct AppServices;

class LaunchTasks : public QObject
{
    Q_OBJECT
public:
    // Every task starts once `view` (the window's content, also the parent) has first painted;
    // they end with this object.
    LaunchTasks(AppServices& services, MainWindowModel& window, QWidget* view);
    ~LaunchTasks() override;

    // The start-up reference-data pass (public for tests: the launch pass runs it after 0.15 s).
    void runReferenceDataPass();
    int desktopIndexPasses() const { return m_indexPasses; }
    int calendarPasses() const { return m_calendarPasses; }

signals:
    void launchPassFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void launchPass();
    void finishLaunchPass();
    void startImportMerges();
    // Keeps each item's piece of both keys; runs a pass when a key changed.
    void itemsChanged(const QSet<QUuid>& touched, bool all);
    // Asks for the passes; they run together once control is back in the event loop, so a save
    // returns at once and a burst of changes costs one pass each.
    void runPasses(bool spotlight, bool calendar);
    void runPendingPasses();
    void runPassesNow();
    // The passes and the folds read a copy of the store apart from the window, as a backup does:
    // they wait for a running backup (the launch's) to end, so the two copies are never held together.
    void whenNoBackupRuns(const std::function<void()>& work);

    AppServices& m_services;
    MainWindowModel& m_window;
    // An item's part of the desktop index key (title, status) and of the calendar key (effective
    // expiry, alert lead days); `pass` is the last reading that met the item.
    struct ItemPieces {
        QString title;
        WarrantyStatus status;
        qint64 expiryInstant;
        QList<qint64> alertLeadDays;
        quint64 pass;
    };
    QHash<QUuid, ItemPieces> m_pieces;
    quint64 m_piecesPass = 0;
    int m_indexPasses = 0;
    int m_calendarPasses = 0;
    bool m_started = false;
    bool m_spotlightPending = false;
    bool m_calendarPending = false;
    bool m_passesQueued = false;
    std::unique_ptr<AsyncStream<CloudKitSyncObserver::ImportTermine>> m_imports;
};
