// Opening the application's store.
#include "shortcuts/ApplicationStore.h"

#include "defaults/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "schema-history/VestaloomMigrationPlan.h"
#include "store/VestaloomDataStore.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace
{
// Whether the program declares the synchronised store among its services (a build setting).
constexpr bool declaresSynchronisedStore()
{
#ifdef VESTALOOM_CLOUDKIT_ENTITLED
    return VESTALOOM_CLOUDKIT_ENTITLED != 0;
#else
    return false;
#endif
}
} // namespace

void ApplicationStore::adoptApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vestaloom"));
    QCoreApplication::setApplicationName(QStringLiteral("Vestaloom"));
}

std::unique_ptr<ModelContainer> ApplicationStore::open(const UserDefaults& defaults)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (defaults.boolValue(QStringLiteral("cloudKitSyncEnabled")).value_or(false) && declaresSynchronisedStore()) {
        try {
            return VestaloomDataStore::makeContainer(true, base);
        } catch (const std::exception&) {
            // The application falls back to the local store and keeps both files; so do we.
        }
    }
    return VestaloomDataStore::makeContainer(false, base);
}

std::unique_ptr<ModelContainer> ApplicationStore::openFile(const QString& path)
{
    ModelContainer::Configuration configuration;
    configuration.name = VestaloomDataStore::localConfigurationName;
    configuration.filePath = path;
    return std::make_unique<ModelContainer>(VestaloomMigrationPlan::plan(), configuration);
}
