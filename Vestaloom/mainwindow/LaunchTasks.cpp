#include "mainwindow/LaunchTasks.h"

#include "backup/BackupCoordinator.h"
#include "defaults/UserDefaults.h"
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
#include "text/TextKit.h"

#include <QFutureWatcher>
#include <QTimer>

LaunchTasks::LaunchTasks(AppServices& services, MainWindowModel& window, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_window(window)
{
    QTimer::singleShot(150, this, &LaunchTasks::launchPass);
    CloudKitSyncObserver::partage().demarrer();
    startImportMerges();
    connect(&window.live(), &LiveItemIndex::itemsChanged, this, &LaunchTasks::itemsChanged);
    // Both passes run once when the window is shown, whatever the keys, after its first paint.
    QTimer::singleShot(0, this, [this] {
        itemsChanged({}, true);
        runPasses(m_indexPasses == 0, m_calendarPasses == 0);
    });
}

LaunchTasks::~LaunchTasks() = default;

void LaunchTasks::launchPass()
{
    // The snapshot and the authorisation follow the reference-data pass, whatever its outcome.
    connect(this, &LaunchTasks::launchPassFinished, this, &LaunchTasks::finishLaunchPass, Qt::SingleShotConnection);
    runReferenceDataPass();
}

void LaunchTasks::finishLaunchPass()
{
    m_services.screens->runRefreshWidgetSnapshot(m_services);
    if (m_services.defaults && m_services.defaults->boolValue(QStringLiteral("notificationsEnabled")).value_or(false))
        m_services.screens->runRequestNotificationAuthorization(m_services);
}

void LaunchTasks::runReferenceDataPass()
{
    ModelContext& context = *m_window.context();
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
        finish(!watcher->future().isCanceled() && watcher->future().result());
    });
    watcher->setFuture(m_services.backups->protect(BackupReason::beforeErase));
}

void LaunchTasks::startImportMerges()
{
    m_imports = CloudKitSyncObserver::importsTermines();
    connect(m_imports.get(), &AsyncStreamSignals::valueAvailable, this, [this] {
        while (m_imports->takeNext()) {
            ReferenceDataMaintenance::Protection protection;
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

void LaunchTasks::itemsChanged(const QSet<QUuid>& touched, bool all)
{
    const ItemFactsIndex& index = m_window.live().index();
    bool spotlight = false;
    bool calendar = false;
    const auto update = [&](const ItemFacts& f) {
        const QString sp = TextKit::uuidText(f.id) + u'-' + f.title + u'-' + rawValue(f.status);
        const QString ca = MainWindowModel::scheduleSignature(*f.item, m_services.calendar);
        QString& oldSp = m_spotlightPieces[f.id];
        QString& oldCa = m_calendarPieces[f.id];
        spotlight |= oldSp != sp;
        calendar |= oldCa != ca;
        oldSp = sp;
        oldCa = ca;
    };
    if (all) {
        QSet<QUuid> present;
        for (const ItemFacts& f : index.all()) {
            update(f);
            present.insert(f.id);
        }
        for (auto it = m_spotlightPieces.begin(); it != m_spotlightPieces.end();)
            if (!present.contains(it.key())) {
                m_calendarPieces.remove(it.key());
                it = m_spotlightPieces.erase(it);
                spotlight = calendar = true;
            } else
                ++it;
    } else {
        for (const QUuid& id : touched) {
            if (const ItemFacts* f = index.find(id))
                update(*f);
            else if (m_spotlightPieces.remove(id) + m_calendarPieces.remove(id) > 0)
                spotlight = calendar = true;
        }
    }
    runPasses(spotlight, calendar);
}

void LaunchTasks::runPasses(bool spotlight, bool calendar)
{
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
