#include "support/app/AppServicesFixture.h"

#include "app/AppScreens.h"
#include "defaults/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "plans/StoreKitTipStore.h"
#include "plans/TipJar.h"
#include "shell/AppDefaults.h"
#include "shell/CommandBus.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FocusedValues.h"
#include "shell/ScreenFactories.h"
#include "shell/UnsavedInputRegistry.h"
#include "store/VestaloomDataStore.h"

#include <QThreadPool>
#include <QTimeZone>

AppServicesFixture::AppServicesFixture(bool withStore)
    : m_defaults(std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("defaults.conf"))))
    , m_commands(std::make_unique<CommandBus>())
    , m_focus(std::make_unique<FocusTracker>())
    , m_failedSaves(std::make_unique<FailedSaveReporter>(prompts))
    , m_screens(std::make_unique<ScreenFactories>())
    , m_unsaved(std::make_unique<UnsavedInputRegistry>())
    , m_tipJar(std::make_unique<TipJar>(std::make_shared<StoreKitTipStore>()))
{
    UserDefaults::setStandard(m_defaults.get());
    AppDefaults::registerDefaults(*m_defaults);
    m_defaults->set(QStringLiteral("tourCompleted"), true);
    registerAppScreens(*m_screens);

    if (withStore) {
        m_container = VestaloomDataStore::makeInMemoryContainer();
        services.container = m_container.get();
        services.context = m_container->mainContext();
    } else {
        services.startupError = QStringLiteral("Le dossier de données est en lecture seule.");
    }
    services.now = [] { return pinnedNow(); };
    services.calendar = Calendar(QTimeZone("Europe/Paris"));
    services.defaults = m_defaults.get();
    services.tipJar = m_tipJar.get();
    services.prompts = &prompts;
    services.failedSaves = m_failedSaves.get();
    services.commands = m_commands.get();
    services.focus = m_focus.get();
    services.screens = m_screens.get();
    services.unsavedInput = m_unsaved.get();
    services.launch.uiTesting = true;
    services.launch.referenceDate = pinnedNow();
}

AppServicesFixture::~AppServicesFixture()
{
    UserDefaults::setStandard(nullptr);
    // Readings of the store apart from the window's thread use the container: they end before it.
    QThreadPool::globalInstance()->waitForDone();
}

QDateTime AppServicesFixture::pinnedNow()
{
    return QDateTime(QDate(2026, 3, 15), QTime(12, 0), QTimeZone("Europe/Paris"));
}
