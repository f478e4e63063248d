// AppStore: the one model container of the process, and the record of a fall-back to the local store.
#pragma once

#include <QString>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class ModelContainer;

// The shell opens the store once per process through open() and keeps the result for the
// process's life; nothing is retried. Under "-ui-testing" the store is in memory. Otherwise the
// synchronised store is tried when the setting "cloudKitSyncEnabled" is on and the program is
// entitled to it (a build setting, off by default here); when it fails the local store is
// opened instead, neither store is deleted, and the first error is kept for the storage notice.
// When the store that counts fails, there is no container and `error` says why.
//
// A store on disk then gets SQLite's quick check, on a thread of its own (it reads the whole file:
// half a second of a core at 100,000 items), started
// by open() or, when the request says so, by the caller (startCheck()). From its request until its
// verdict every write to the store waits. The shell starts it once the first window has painted,
// so that on a small machine it does not take the cores the load and the window's first pass
// need; a damaged store is then the start-up error (damagedStoreText()) and every window shows it
// instead of its content, and the check has marked the store so that nothing writes to it and its
// file stays as it is.
namespace AppStore
{

struct Opening {
    std::unique_ptr<ModelContainer> container;
    std::optional<QString> error; // set exactly when container is null
    bool fallbackActive = false;
    std::optional<QString> fallbackReason; // the synchronised store's error, in the fall-back case
    std::future<bool> integrity; // the quick check of a store on disk (true: sound); none in memory
                                 // or when the request leaves it to the caller
};

struct Request {
    bool uiTesting = false;
    bool cloudKitSyncEnabled = false;
    bool entitled = false; // hasCloudKitEntitlement()
    QString baseDirectory; // the application's data folder
    bool checkLater = false; // the caller starts the quick check (startCheck())
    // The store factory; tests give failing ones.
    std::function<std::unique_ptr<ModelContainer>(bool cloudKitEnabled, const QString& baseDirectory)> open;
    std::function<std::unique_ptr<ModelContainer>()> openInMemory;
};

// The request of this process: the launch option, the standard user defaults, the build
// setting, the data folder and the real store factory.
Request requestForLaunch(bool uiTesting);

Opening open(const Request& request);

// The quick check of a store on disk, on a thread of its own; none (an invalid future) for a
// store in memory. Writes to the store wait for its verdict; `whenDone` runs on the check's thread
// once it is given.
std::future<bool> startCheck(ModelContainer& container, std::function<void()> whenDone = {});

// Waits for the quick check if one is running (the first call only) and whether it found the
// store damaged; the damage is logged.
bool foundDamaged(std::future<bool>& integrity);

// The start-up error of a damaged store.
QString damagedStoreText();

// Whether the program declares the synchronised store (the build setting VESTALOOM_CLOUDKIT_ENTITLED).
bool hasCloudKitEntitlement();

} // namespace AppStore
