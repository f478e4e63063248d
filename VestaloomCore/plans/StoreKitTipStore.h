// The production store of tips: the platform's purchase store, asked by the tips' product identifiers.
#pragma once

#include "plans/TipStore.h"

// On this platform the purchase store sells nothing, so the tip jar over it reaches its
// "unavailable" phase and the support pane says so.
class StoreKitTipStore : public TipStore
{
public:
    QFuture<QList<TipOffer>> offers() override;
    QFuture<TipOutcome> purchase(Tip tip) override;
    QFuture<bool> hasTipped() override;
    std::unique_ptr<AsyncStream<Tip>> laterTips() override;
};
