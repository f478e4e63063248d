/*
 * Runs a main window's background work in a fixed order that begins with the window's first paint.
 * That paint queues start(), which schedules the launch pass, begins listening for sync imports,
 * and takes a first reading of the items. Later item changes are compared with the pieces kept
 * from the last reading, and only a difference that matters sets a pending flag. The flags gather
 * until one queued call runs the passes, which also wait for a running backup to end. Everything
 * here relies on the window's event loop, so steps follow one another by queued calls and signals,
 * not by blocking.
 */
#include "mainwindow/LaunchTasks.h"

#include "backup/BackupCoordinator.h"
#include "defaults/UserDefaults.h"
#include "mainwindow/LaunchTasksTrace.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "plans/AsyncStream.h"
#include "plans/CloudKitSyncObserver.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/ErrorText.h"
#include "shell/ScreenFactories.h"
#include "store/ReferenceDataMaintenance.h"
#include "store/ReferenceDataMigrator.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <utility>

LaunchTasks::LaunchTasks(AppServices& services, MainWindowModel& window, QWidget* view)
    : QObject(view)
    , m_services(services)
    , m_window(window)
{
    // The tasks start once the window is shown: after its first paint, so that what they do on
    // this thread never holds back the window and its list.
    view->installEventFilter(this);
    // The trace has to be set up first: watchBackups() connects nothing while no trace is running.
    LaunchTasksTrace::start();
    LaunchTasksTrace::watchBackups(services.backups);
}

// Acts on the first paint only, then takes itself off the view. The event is passed on, so the
// paint itself goes ahead as usual.
bool LaunchTasks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_started) {
        m_started = true;
        watched->removeEventFilter(this);
        // The rest of the window paints in the same pass; the tasks come after it.
        QTimer::singleShot(0, this, &LaunchTasks::start);
    }
    return QObject::eventFilter(watched, event);
}

void LaunchTasks::start()
{
    // The launch pass comes 150 ms later, so the first reading of the items and the request for
    // both passes below are made before it.
    QTimer::singleShot(150, this, &LaunchTasks::launchPass);
    CloudKitSyncObserver::partage().demarrer();
    startImportMerges();
    connect(&m_window.live(), &LiveItemIndex::itemsChanged, this, &LaunchTasks::itemsChanged);
    // Both passes run once when the window is shown, whatever the keys.
    itemsChanged({}, true);
    // The reading above sets no flag when there are no items, so both passes are asked for
    // explicitly. If it did set them, the call already queued serves both requests.
    runPasses(true, true);
}

LaunchTasks::~LaunchTasks() = default;

void LaunchTasks::launchPass()
{
    // The snapshot and the authorisation follow the reference-data pass, whatever its outcome.
    connect(this, &LaunchTasks::launchPassFinished, this, &LaunchTasks::finishLaunchPass, Qt::SingleShotConnection);
    // The connection above must exist before this call: with nothing to back up, the pass emits
    // launchPassFinished before it returns.
    runReferenceDataPass();
}

void LaunchTasks::finishLaunchPass()
{
    m_services.screens->runRefreshWidgetSnapshot(m_services);
    // The first visits' pages are made from the event loop, each turn short.
    QTimer::singleShot(0, this, [this] {
        auto* view = qobject_cast<QWidget*>(parent());
        // The column is looked up when this turn runs, not when it is queued; if it isn't found,
        // the first visits are simply not prepared.
        if (QWidget* column = view ? view->findChild<QWidget*>(MainWindowIds::contentColumn) : nullptr)
            m_services.screens->runPrepareFirstVisits(m_services, m_window.state(), column);
    });
    // A missing store or a key that was never set counts as off, so the user is not asked for
    // permission.
    if (m_services.defaults && m_services.defaults->boolValue(QStringLiteral("notificationsEnabled")).value_or(false))
        m_services.screens->runRequestNotificationAuthorization(m_services);
    // The searches' texts are gathered on this thread: once the launch is done, not before.
    // So are the titles copied for the worker that ranks them for the whole park's orders.
    QTimer::singleShot(0, this, [this] {
        whenNoBackupRuns([this] {
            m_window.live().foldSearchTextsAhead();
            m_window.live().index().rankTitlesAhead();
        });
    });
    LaunchTasksTrace::launchPassFinished();
}

// Migrates the reference data and emits launchPassFinished once, on each path. With no duplicates
// found, or no coordinator to ask, it finishes before returning, with merging allowed. Otherwise
// it asks for a backup and finishes later from the event loop, and duplicates are merged only if
// that backup reported true.
void LaunchTasks::runReferenceDataPass()
{
    ModelContext& context = *m_window.context();
    // Shared ending of both paths. A standard exception from the migration becomes an alert, and
    // the signal still follows, so the rest of the launch is not held up by a failure here.
    const auto finish = [this, &context](bool mergeDuplicates) {
        try {
            ReferenceDataMigrator::migrate(context, m_services.calendar, mergeDuplicates);
        } catch (const std::exception& error) {
            m_window.state().setAlertMessage(
                appText("Initialisation des données impossible : %@", { errorText(error) }));
        }
        emit launchPassFinished();
    };
    // An unknown answer takes the protected path, as duplicates do.
    const bool duplicates = ReferenceDataMigrator::hasDuplicates(context).value_or(true);
    if (!duplicates || !m_services.backups) {
        finish(true);
        return;
    }
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [watcher, finish] {
        watcher->deleteLater();
        // isCanceled() is asked first because a canceled future may hold no result to read.
        // Canceled and false both mean migrating without merging.
        finish(!watcher->future().isCanceled() && watcher->future().result());
    });
    // Set after connecting, so that a future which is already finished still reaches the handler.
    watcher->setFuture(m_services.backups->protect(BackupReason::beforeErase));
}

void LaunchTasks::startImportMerges()
{
    m_imports = CloudKitSyncObserver::importsTermines();
    connect(m_imports.get(), &AsyncStreamSignals::valueAvailable, this, [this] {
        // Drains the stream, so values that piled up behind one signal are each handled.
        while (m_imports->takeNext()) {
            ReferenceDataMaintenance::Protection protection;
            // Hands the merge a way to ask for a backup instead of making one here. The reply is
            // true only when the backup finished uncanceled and succeeded; without a coordinator
            // the function stays empty.
            if (BackupCoordinator* backups = m_services.backups)
                protection = [backups, this](ReferenceDataMaintenance::ProtectionReply reply) {
                    auto* watcher = new QFutureWatcher<bool>(this);
                    connect(watcher, &QFutureWatcher<bool>::finished, this, [watcher, reply] {
                        watcher->deleteLater();
                        reply(!watcher->future().isCanceled() && watcher->future().result());
                    });
                    watcher->setFuture(backups->protect(BackupReason::beforeErase));
                };
            ReferenceDataMaintenance::fusionnerLesDoublons(*m_window.context(), protection);
        }
    });
}

// Title or status changes concern the desktop index, expiry or lead days the calendar. Renaming
// one item therefore asks for the index pass alone, and a change to any other property asks for
// none.
void LaunchTasks::itemsChanged(const QSet<QUuid>& touched, bool all)
{
    const ItemFactsIndex& index = m_window.live().index();
    bool spotlight = false;
    bool calendar = false;
    ++m_piecesPass;
    // What each item gives the two keys (its identifier is the piece's key): the same changes as
    // comparing the keys' texts, without writing 2 texts per item.
    const auto update = [&](const ItemFacts& f) {
        ItemPieces next { f.title, f.status, f.expiryInstant, f.item->alertLeadDays(), m_piecesPass };
        const auto found = m_pieces.find(f.id);
        if (found == m_pieces.end()) {
            m_pieces.insert(f.id, std::move(next));
            spotlight = calendar = true;
            return;
        }
        // Compared before being overwritten; the new piece is then kept even if nothing differed,
        // so that it carries the current pass number.
        ItemPieces& kept = *found;
        spotlight |= kept.title != next.title || kept.status != next.status;
        calendar |= kept.expiryInstant != next.expiryInstant || kept.alertLeadDays != next.alertLeadDays;
        kept = std::move(next);
    };
    if (all) {
        m_pieces.reserve(qsizetype(index.all().size()));
        for (const ItemFacts& f : index.all())
            update(f);
        // An item met in this full reading bears its number. If this is pass 5, a piece still
        // marked 4 belongs to an item that is gone, so it is erased and both passes are due.
        for (auto it = m_pieces.begin(); it != m_pieces.end();)
            if (it->pass != m_piecesPass) {
                it = m_pieces.erase(it);
                spotlight = calendar = true;
            } else
                ++it;
    } else {
        // A touched identifier absent from the index means the item was removed. remove() is true
        // only if a piece was kept, so an identifier never seen asks for nothing.
        for (const QUuid& id : touched) {
            if (const ItemFacts* f = index.find(id))
                update(*f);
            else if (m_pieces.remove(id))
                spotlight = calendar = true;
        }
    }
    runPasses(spotlight, calendar);
}

void LaunchTasks::runPasses(bool spotlight, bool calendar)
{
    // Requests add up until the passes run: a rename followed by an expiry change in the same turn
    // leaves both flags set and a single call queued.
    m_spotlightPending |= spotlight;
    m_calendarPending |= calendar;
    if (m_passesQueued || !(m_spotlightPending || m_calendarPending))
        return;
    m_passesQueued = true;
    QMetaObject::invokeMethod(this, &LaunchTasks::runPendingPasses, Qt::QueuedConnection);
}

void LaunchTasks::runPendingPasses()
{
    // m_passesQueued stays set during the wait, so changes made while a backup runs only add their
    // flags.
    whenNoBackupRuns([this] { runPassesNow(); });
}

void LaunchTasks::whenNoBackupRuns(const std::function<void()>& work)
{
    BackupCoordinator* backups = m_services.backups;
    if (!backups || !backups->isWorking()) {
        work();
        return;
    }
    // The connection is shared with its own handler so that the handler can cut it after one use.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(backups, &BackupCoordinator::isWorkingChanged, this, [this, backups, connection, work] {
        if (backups->isWorking())
            return;
        disconnect(*connection);
        // Asks again instead of running the work directly, since another listener may have started
        // a new backup meanwhile.
        whenNoBackupRuns(work);
    });
}

void LaunchTasks::runPassesNow()
{
    // Flags and queue mark are cleared before the passes run, so a change reported during a pass
    // queues a new one instead of being lost.
    const bool spotlight = std::exchange(m_spotlightPending, false);
    const bool calendar = std::exchange(m_calendarPending, false);
    m_passesQueued = false;
    if (spotlight) {
        ++m_indexPasses;
        m_services.screens->runDesktopIndexPass(m_services);
    }
    if (calendar && m_services.defaults
        && m_services.defaults->boolValue(QStringLiteral("calendarSyncEnabled")).value_or(false)) {
        ++m_calendarPasses;
        m_services.screens->runCalendarPass(m_services);
    }
}
