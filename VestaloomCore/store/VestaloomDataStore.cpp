// The store factory.
#include "store/VestaloomDataStore.h"

#include "base/CoreStrings.h"
#include "persistence/PersistenceError.h"
#include "schema-history/VestaloomMigrationPlan.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace
{
// Builds the model containers of the application, on disk or in memory, all with the same
// migration plan. For a store on disk, the flag picks both the file name and the configuration
// name, the folder is prepared, and only then is the container constructed. Nothing is kept
// between calls, so each call makes a new container.
const QString folderName = QStringLiteral("Vestaloom");
}

QString VestaloomDataStore::storeURL(const QString& baseDirectory, bool cloudKitEnabled)
{
    // Two file names keep the local and synchronised stores apart in the same folder, so switching
    // the flag never opens the other's file.
    const QString fileName = cloudKitEnabled ? QStringLiteral("cloud.store") : QStringLiteral("local.store");
    return QDir(baseDirectory).filePath(folderName + QLatin1Char('/') + fileName);
}

std::unique_ptr<ModelContainer> VestaloomDataStore::makeContainer(bool cloudKitEnabled, const QString& baseDirectory)
{
    const QString path = storeURL(baseDirectory, cloudKitEnabled);
    const QString folder = QFileInfo(path).path();

    // The overloads taking an error code report failures here instead of throwing filesystem
    // exceptions. Each later step first tests that the code is clear, because another call would
    // overwrite an earlier failure.
    std::error_code error;
    // Built from UTF-16 so that accented folder names survive on Windows, where a narrow string
    // would be read in the active code page.
    const std::filesystem::path folderPath(folder.toStdU16String());
    std::filesystem::create_directories(folderPath, error);
    // The folder holds the receipts of the household: the user's alone.
    if (!error && std::filesystem::is_directory(folderPath, error) && !error)
        std::filesystem::permissions(
            folderPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, error);
    // create_directories reports nothing when the path exists as a file: check what is there.
    if (!error && !std::filesystem::is_directory(folderPath, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    // Reached by a failure of any step above, including setting the permissions, and turned into
    // the one exception type callers expect.
    if (error)
        throw PersistenceError(PersistenceError::Code::FileSystem,
            LP("Le dossier « %1 » n’a pas pu être créé : %2",
                { QDir::toNativeSeparators(folder), QString::fromStdString(error.message()) }));

    ModelContainer::Configuration configuration;
    configuration.name = cloudKitEnabled ? QString(cloudConfigurationName) : QString(localConfigurationName);
    configuration.filePath = path;
    configuration.inMemory = false;
    return std::make_unique<ModelContainer>(VestaloomMigrationPlan::plan(), configuration);
}

std::unique_ptr<ModelContainer> VestaloomDataStore::makeInMemoryContainer()
{
    // No file path is set, as nothing is written to disk.
    ModelContainer::Configuration configuration;
    configuration.name = inMemoryConfigurationName;
    configuration.inMemory = true;
    return std::make_unique<ModelContainer>(VestaloomMigrationPlan::plan(), configuration);
}

QString VestaloomDataStore::cloudKitContainerIdentifier()
{
    // The macro must expand to a string literal, since QStringLiteral builds its data at compile
    // time.
    return QStringLiteral(VESTALOOM_CLOUDKIT_CONTAINER);
}
