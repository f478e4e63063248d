// A tip store answered by the test: its offers (or a failure) and the outcome of each purchase.
#pragma once

#include "plans/TipStore.h"

#include <QFuture>
#include <QPromise>
#include <memory>
#include <optional>
#include <stdexcept>

class TipStoreDouble : public TipStore
{
public:
    std::optional<QList<TipOffer>> offerList; // nothing: loading fails
    bool holdOffers = false; // the offers never arrive: the jar stays loading
    std::shared_ptr<QPromise<TipOutcome>> purchaseInFlight;

    QFuture<QList<TipOffer>> offers() override
    {
        if (holdOffers) {
            auto held = std::make_shared<QPromise<QList<TipOffer>>>();
            held->start();
            m_held = held;
            return held->future();
        }
        if (!offerList)
            return QtFuture::makeExceptionalFuture<QList<TipOffer>>(
                std::make_exception_ptr(std::runtime_error("no store")));
        return QtFuture::makeReadyFuture(*offerList);
    }
    QFuture<TipOutcome> purchase(Tip) override
    {
        purchaseInFlight = std::make_shared<QPromise<TipOutcome>>();
        purchaseInFlight->start();
        return purchaseInFlight->future();
    }
    void finishPurchase(TipOutcome outcome)
    {
        purchaseInFlight->addResult(outcome);
        purchaseInFlight->finish();
    }
    QFuture<bool> hasTipped() override { return QtFuture::makeReadyFuture(false); }
    std::unique_ptr<AsyncStream<Tip>> laterTips() override { return std::make_unique<AsyncStream<Tip>>(); }

private:
    std::shared_ptr<QPromise<QList<TipOffer>>> m_held;
};
