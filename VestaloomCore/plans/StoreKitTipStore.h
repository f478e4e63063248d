// The production store of tips: no store exists on this platform, so it offers nothing.
#pragma once

#include "plans/TipStore.h"

// Stands in for the platform store: no products, nothing to buy, an empty purchase history
// and no later tips. The tip jar over it reaches its "unavailable" phase, and the support
// pane says so.
class StoreKitTipStore : public TipStore
{
public:
    QFuture<QList<TipOffer>> offers() override;
    QFuture<TipOutcome> purchase(Tip tip) override;
    QFuture<bool> hasTipped() override;
    std::unique_ptr<AsyncStream<Tip>> laterTips() override;
};
