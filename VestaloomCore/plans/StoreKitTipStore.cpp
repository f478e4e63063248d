// The production store of tips.
#include "plans/StoreKitTipStore.h"

QFuture<QList<TipOffer>> StoreKitTipStore::offers()
{
    return QtFuture::makeReadyFuture(QList<TipOffer> {});
}

QFuture<TipOutcome> StoreKitTipStore::purchase(Tip)
{
    // No product to buy: the outcome of a purchase whose product the store does not know.
    return QtFuture::makeReadyFuture(TipOutcome::failed);
}

QFuture<bool> StoreKitTipStore::hasTipped()
{
    return QtFuture::makeReadyFuture(false);
}

std::unique_ptr<AsyncStream<Tip>> StoreKitTipStore::laterTips()
{
    // No update will ever come: the stream ends at once, and so does the jar's listen().
    auto stream = std::make_unique<AsyncStream<Tip>>();
    stream->finish();
    return stream;
}
