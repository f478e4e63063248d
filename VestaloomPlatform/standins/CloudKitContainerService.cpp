// The two questions a CloudKit diagnosis puts to the platform.
#include "standins/CloudKitContainerService.h"

#include "i18n/Localization.h"

namespace
{

// The platform has no iCloud: the account status is "could not determine" (0).
class NoCloudKitService : public CloudKitContainerService
{
public:
    QFuture<CloudKitAccountAnswer> accountStatus(const QString&) override
    {
        return QtFuture::makeReadyFuture(CloudKitAccountAnswer::withStatus(0));
    }

    QFuture<CloudKitQueryAnswer> queryPrivateDatabase(const QString&, const QString&, int) override
    {
        return QtFuture::makeReadyFuture(CloudKitQueryAnswer::otherError(Localization::lookup(
            "VestaloomPlatform", QStringLiteral("Aucun service iCloud n’est disponible sur ce système."))));
    }
};

} // namespace

std::shared_ptr<CloudKitContainerService> CloudKitContainerService::platformDefault()
{
    static const std::shared_ptr<CloudKitContainerService> service = std::make_shared<NoCloudKitService>();
    return service;
}
