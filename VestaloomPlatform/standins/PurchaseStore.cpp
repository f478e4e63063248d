// The platform's store of in-application purchases: none exists on this platform.
#include "standins/PurchaseStore.h"

QFuture<QList<PurchaseStore::Product>> PurchaseStore::products(const QStringList&)
{
    return QtFuture::makeReadyFuture(QList<Product> {});
}

QFuture<PurchaseStore::PurchaseResult> PurchaseStore::purchase(const QString&)
{
    return QtFuture::makeReadyFuture(PurchaseResult::failed);
}

QFuture<bool> PurchaseStore::hasPurchased(const QStringList&)
{
    return QtFuture::makeReadyFuture(false);
}
