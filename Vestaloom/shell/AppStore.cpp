/*
 * Builds the launch Request, opens the container it describes, and turns failures into texts.
 * open() runs each factory through attempt(), so a thrown std::exception ends as a string beside a
 * null container. A store on disk can then go to startCheck(), whose future foundDamaged() reads;
 * damagedStoreText() words a bad verdict for the user.
 */
#include "shell/AppStore.h"

#include "base/CoreLog.h"
#include "defaults/UserDefaults.h"
#include "persistence/ModelContainer.h"
#include "persistence/PersistenceError.h"
#include "shell/ErrorText.h"
#include "store/VestaloomDataStore.h"

#include <QStandardPaths>

namespace AppStore
{

namespace
{

// Runs one opening; the error's description on failure.
template <class Open> std::unique_ptr<ModelContainer> attempt(const Open& open, std::optional<QString>* error)
{
    try {
        return open();
    } catch (const std::exception& e) {
        *error = errorText(e);
    }
    return nullptr;
}

} // namespace

bool hasCloudKitEntitlement()
{
#ifdef VESTALOOM_CLOUDKIT_ENTITLED
    return VESTALOOM_CLOUDKIT_ENTITLED != 0;
#else
    return false;
#endif
}

Request requestForLaunch(bool uiTesting)
{
    Request request;
    request.uiTesting = uiTesting;
    request.cloudKitSyncEnabled
        = UserDefaults::standard().boolValue(QStringLiteral("cloudKitSyncEnabled")).value_or(false);
    request.entitled = hasCloudKitEntitlement();
    request.baseDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    request.open = &VestaloomDataStore::makeContainer;
    request.openInMemory = &VestaloomDataStore::makeInMemoryContainer;
    return request;
}

Opening open(const Request& request)
{
    Opening result;
    if (request.uiTesting) {
        result.container = attempt(request.openInMemory, &result.error);
    } else if (request.cloudKitSyncEnabled && request.entitled) {
        // Held apart from result.error: when the local store then opens, this text becomes
        // fallbackReason and error stays absent; when both fail, only the local store's error is
        // reported.
        std::optional<QString> firstError;
        result.container = attempt([&] { return request.open(true, request.baseDirectory); }, &firstError);
        if (!result.container) {
            result.container = attempt([&] { return request.open(false, request.baseDirectory); }, &result.error);
            if (result.container) {
                result.fallbackActive = true;
                result.fallbackReason = firstError;
                qCCritical(Log::appDataStore,
                    "iCloud sync container initialization failed. Falling back to local storage without deleting "
                    "either store.");
            }
        }
    } else {
        result.container = attempt([&] { return request.open(false, request.baseDirectory); }, &result.error);
    }
    if (!result.container) {
        // A factory may return null without throwing; the empty text still marks the opening as
        // failed.
        if (!result.error)
            result.error = QString();
        qCCritical(Log::appDataStore, "SwiftData initialization failed: %s", qUtf8Printable(Log::priv(*result.error)));
    } else {
        result.error.reset();
        if (!request.uiTesting && !request.checkLater)
            result.integrity = startCheck(*result.container);
    }
    return result;
}

std::future<bool> startCheck(ModelContainer& container, std::function<void()> whenDone)
{
    if (container.configuration().inMemory)
        return {};
    // Announced before the thread exists, so that no write can slip in between the request and the
    // start of the check.
    container.expectCheck();
    // The task holds a reference, so the container must outlive it. The returned future must be
    // kept: the destructor of a future from std::async waits for the task, so dropping it would
    // block the caller for the whole check.
    return std::async(std::launch::async, [&container, whenDone = std::move(whenDone)] {
        const bool sound = container.checkIntegrity();
        // Runs before the task returns, so the future may not be ready yet when the callback's
        // effects are seen; a get() then waits for the rest.
        if (whenDone)
            whenDone();
        return sound;
    });
}

bool foundDamaged(std::future<bool>& integrity)
{
    // get() leaves the future invalid, so a later call returns false even if the first found
    // damage: the caller must keep the first answer.
    if (!integrity.valid() || integrity.get())
        return false;
    qCCritical(Log::appDataStore, "The store failed its quick check: it is not opened, and left as it is.");
    return true;
}

QString damagedStoreText()
{
    return errorText(PersistenceError(PersistenceError::Code::Damaged, QStringLiteral("quick check")));
}

} // namespace AppStore
