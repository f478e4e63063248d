// The store factory: the local, synchronised and in-memory model containers.
#pragma once

#include "persistence/ModelContainer.h"

#include <QString>
#include <memory>

// Opens every store with the current schema through the migration plan, so a store written by
// an earlier version is brought forward on opening. It does not choose between the stores (the
// application shell does, and falls back to the local one), keeps nothing, logs nothing and
// retries nothing: the caller owns the container and gets every error unchanged.
namespace VestaloomDataStore
{

inline constexpr QLatin1String localConfigurationName("VestaloomLocal");
inline constexpr QLatin1String cloudConfigurationName("VestaloomCloud");
inline constexpr QLatin1String inMemoryConfigurationName("VestaloomTests");

// <base>/Vestaloom/cloud.store with the flag, else <base>/Vestaloom/local.store. Touches no file.
QString storeURL(const QString& baseDirectory, bool cloudKitEnabled);

// Creates the "Vestaloom" folder (and missing parents) and opens the store in it. Throws
// PersistenceError: FileSystem when the folder cannot be made (no container is made then), or
// whatever the layer throws when the store cannot be opened or migrated.
std::unique_ptr<ModelContainer> makeContainer(bool cloudKitEnabled, const QString& baseDirectory);

// An empty store held in memory only; two such containers share nothing.
std::unique_ptr<ModelContainer> makeInMemoryContainer();

// The identifier of the synchronised store's container, a build setting. Not handed to the
// container; the diagnostics name it.
QString cloudKitContainerIdentifier();

} // namespace VestaloomDataStore
