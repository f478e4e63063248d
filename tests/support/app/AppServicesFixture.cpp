/*
 * Assembles the services for a widget test in order of dependence: the defaults first, then the
 * optional container, then the shared services built on both. The clock, calendar and launch
 * options are pinned after that.
 */
#include "support/app/AppServicesFixture.h"

#include "app/AppScreens.h"
#include "defaults/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "shell/AppDefaults.h"
#include "shell/AppState.h"
#include "shell/SharedServices.h"
#include "store/VestaloomDataStore.h"

#include <QThreadPool>
#include <QTimeZone>

AppServicesFixture::AppServicesFixture(bool withStore)
    : m_defaults(std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("defaults.conf"))))
{
    UserDefaults::setStandard(m_defaults.get());
    AppDefaults::registerDefaults(*m_defaults);
    // Set before the shared services are built, so they find the tour already completed.
    m_defaults->set(QStringLiteral("tourCompleted"), true);

    if (withStore)
        m_container = VestaloomDataStore::makeInMemoryContainer();
    m_shared = std::make_unique<SharedServices>(services, m_container.get(), *m_defaults, prompts);
    if (!withStore)
        services.state->setStartupError(QStringLiteral("Le dossier de données est en lecture seule."));
    registerAppScreens(*services.screens);
    services.now = [] { return pinnedNow(); };
    services.calendar = Calendar(QTimeZone("Europe/Paris"));
    services.launch.uiTesting = true;
    services.launch.referenceDate = pinnedNow();
}

AppServicesFixture::~AppServicesFixture()
{
    // Cleared while m_defaults still exists, so the global pointer never refers to a destroyed
    // object.
    UserDefaults::setStandard(nullptr);
    // Readings of the store apart from the window's thread use the container: they end before it.
    QThreadPool::globalInstance()->waitForDone();
}

QDateTime AppServicesFixture::pinnedNow()
{
    return QDateTime(QDate(2026, 3, 15), QTime(12, 0), QTimeZone("Europe/Paris"));
}
