// The main window's tasks: the launch pass, the sync observer and its merges, the desktop index and
// calendar passes keyed by their signatures.
#pragma once

#include "plans/AsyncStream.h"
#include "plans/CloudKitSyncObserver.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <memory>

class MainWindowModel;
struct AppServices;

class LaunchTasks : public QObject
{
    Q_OBJECT
public:
    // Starts every task; they end with this object (the window's content).
    LaunchTasks(AppServices& services, MainWindowModel& window, QObject* parent = nullptr);
    ~LaunchTasks() override;

    // The start-up reference-data pass (public for tests: the launch pass runs it after 0.15 s).
    void runReferenceDataPass();
    int desktopIndexPasses() const { return m_indexPasses; }
    int calendarPasses() const { return m_calendarPasses; }

signals:
    void launchPassFinished();

private:
    void launchPass();
    void finishLaunchPass();
    void startImportMerges();
    // Keeps each item's piece of both keys; runs a pass when a key changed.
    void itemsChanged(const QSet<QUuid>& touched, bool all);
    void runPasses(bool spotlight, bool calendar);

    AppServices& m_services;
    MainWindowModel& m_window;
    QHash<QUuid, QString> m_spotlightPieces;
    QHash<QUuid, QString> m_calendarPieces;
    int m_indexPasses = 0;
    int m_calendarPasses = 0;
    std::unique_ptr<AsyncStream<CloudKitSyncObserver::ImportTermine>> m_imports;
};
