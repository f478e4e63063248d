// The production store of tips.
#include "plans/StoreKitTipStore.h"

#include "standins/PurchaseStore.h"

namespace
{

// Shared by offers() and hasTipped(), so both ask the store about the same products.
QStringList productIdentifiers()
{
    QStringList identifiers;
    for (Tip tip : allCases<Tip>())
        identifiers << productID(tip);
    return identifiers;
}

} // namespace

QFuture<QList<TipOffer>> StoreKitTipStore::offers()
{
    // Walks the tips rather than the products, so the offers follow the order of the Tip cases
    // whatever order the store answers in. A tip without a product is left out, and an empty
    // answer gives an empty list. If the query fails, the continuation is skipped and the failure
    // passes to the returned future.
    return PurchaseStore::products(productIdentifiers()).then([](const QList<PurchaseStore::Product>& products) {
        QList<TipOffer> offers;
        for (Tip tip : allCases<Tip>()) {
            for (const PurchaseStore::Product& product : products) {
                if (product.identifier == productID(tip)) {
                    offers.append({ tip, product.displayPrice });
                    break;
                }
            }
        }
        return offers;
    });
}

QFuture<TipOutcome> StoreKitTipStore::purchase(Tip tip)
{
    // An exception in the store's future passes on in the same way; it does not become
    // TipOutcome::failed, which stands for a result the store returned.
    return PurchaseStore::purchase(productID(tip)).then([](PurchaseStore::PurchaseResult result) {
        switch (result) {
        case PurchaseStore::PurchaseResult::purchased:
            return TipOutcome::thanked;
        case PurchaseStore::PurchaseResult::pending:
            return TipOutcome::pending;
        case PurchaseStore::PurchaseResult::cancelled:
            return TipOutcome::cancelled;
        case PurchaseStore::PurchaseResult::failed:
            break;
        }
        return TipOutcome::failed;
    });
}

QFuture<bool> StoreKitTipStore::hasTipped()
{
    return PurchaseStore::hasPurchased(productIdentifiers());
}

std::unique_ptr<AsyncStream<Tip>> StoreKitTipStore::laterTips()
{
    // The platform reports no purchase completed outside purchase(): the stream ends at once,
    // and so does the jar's listen().
    auto stream = std::make_unique<AsyncStream<Tip>>();
    stream->finish();
    return stream;
}
