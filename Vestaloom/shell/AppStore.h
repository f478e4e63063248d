// AppStore: the one model container of the process, and the record of a fall-back to the local store.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ModelContainer;

// The shell opens the store once per process through open() and keeps the result for the
// process's life; nothing is retried. Under "-ui-testing" the store is in memory. Otherwise the
// synchronised store is tried when the setting "cloudKitSyncEnabled" is on and the program is
// entitled to it (a build setting, off by default here); when it fails the local store is
// opened instead, neither store is deleted, and the first error is kept for the storage notice.
// When the store that counts fails, there is no container and `error` says why.
namespace AppStore
{

struct Opening {
    std::unique_ptr<ModelContainer> container;
    std::optional<QString> error; // set exactly when container is null
    bool fallbackActive = false;
    std::optional<QString> fallbackReason; // the synchronised store's error, in the fall-back case
};

struct Request {
    bool uiTesting = false;
    bool cloudKitSyncEnabled = false;
    bool entitled = false; // hasCloudKitEntitlement()
    QString baseDirectory; // the application's data folder
    // The store factory; tests give failing ones.
    std::function<std::unique_ptr<ModelContainer>(bool cloudKitEnabled, const QString& baseDirectory)> open;
    std::function<std::unique_ptr<ModelContainer>()> openInMemory;
};

// The request of this process: the launch option, the standard user defaults, the build
// setting, the data folder and the real store factory.
Request requestForLaunch(bool uiTesting);

Opening open(const Request& request);

// Whether the program declares the synchronised store (the build setting VESTALOOM_CLOUDKIT_ENTITLED).
bool hasCloudKitEntitlement();

} // namespace AppStore
