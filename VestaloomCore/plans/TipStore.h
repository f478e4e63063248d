// The store that sells the tips, as the tip jar sees it.
#pragma once

#include "plans/AsyncStream.h"
#include "plans/Tip.h"

#include <QFuture>
#include <QList>
#include <memory>

// Every operation answers through a future; a failure is an exception stored in it.
class TipStore
{
public:
    virtual ~TipStore() = default;

    // The tips on sale, coffee before pizza; may fail.
    virtual QFuture<QList<TipOffer>> offers() = 0;
    // Buys one tip; may fail.
    virtual QFuture<TipOutcome> purchase(Tip tip) = 0;
    // Whether the purchase history holds a valid tip; does not fail.
    virtual QFuture<bool> hasTipped() = 0;
    // Tips whose purchase completes outside purchase() (an approval that came later). The
    // stream belongs to the caller; deleting it stops the listening.
    virtual std::unique_ptr<AsyncStream<Tip>> laterTips() = 0;
};
