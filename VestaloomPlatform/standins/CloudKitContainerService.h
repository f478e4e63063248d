// The two questions a CloudKit diagnosis puts to the platform: account status and a probe query.
#pragma once

#include <QFuture>
#include <QString>
#include <memory>
#include <optional>

// The answer to "what is the account status?": the platform's status value, or the
// localised description of the error when asking failed.
struct CloudKitAccountAnswer {
    std::optional<int> status;
    QString errorDescription;

    static CloudKitAccountAnswer withStatus(int status) { return { status, {} }; }
    static CloudKitAccountAnswer failure(const QString& description) { return { std::nullopt, description }; }
};

// The answer to a query in the user's private database.
struct CloudKitQueryAnswer {
    enum class Result {
        returned, // the query came back (its records are not looked at)
        cloudKitError, // CloudKit refused it with an error code
        otherError // it failed with an error that is not CloudKit's
    };
    Result result = Result::returned;
    int code = 0;
    QString description;

    static CloudKitQueryAnswer returned() { return { Result::returned, 0, {} }; }
    static CloudKitQueryAnswer cloudKitError(int code, const QString& description)
    {
        return { Result::cloudKitError, code, description };
    }
    static CloudKitQueryAnswer otherError(const QString& description) { return { Result::otherError, 0, description }; }
};

// The container of the synchronised store, as the diagnosis asks it. Answers come through
// futures, on whatever thread the platform answers. No CloudKit exists on this platform:
// platformDefault() answers that the account status cannot be determined, so no probe is ever
// made; tests give answers of their own.
class CloudKitContainerService
{
public:
    virtual ~CloudKitContainerService() = default;

    virtual QFuture<CloudKitAccountAnswer> accountStatus(const QString& containerIdentifier) = 0;
    // Records of the type in the private database's default zone, all keys, at most `limit`.
    virtual QFuture<CloudKitQueryAnswer> queryPrivateDatabase(
        const QString& containerIdentifier, const QString& recordType, int limit)
        = 0;

    static std::shared_ptr<CloudKitContainerService> platformDefault();
};
