// The platform's store of in-application purchases: none exists on this platform.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

// Answers as a store that sells nothing: no products, every purchase fails, an empty purchase
// history. The interface is the one a real store would answer through, by product identifier.
namespace PurchaseStore
{

struct Product {
    QString identifier;
    QString displayPrice; // formatted by the store for the user
};

enum class PurchaseResult {
    purchased,
    pending, // waits for an approval
    cancelled, // by the user
    failed
};

// The products among those identifiers that the store sells.
QFuture<QList<Product>> products(const QStringList& identifiers);
// Buys one product; a product the store does not sell fails.
QFuture<PurchaseResult> purchase(const QString& identifier);
// Whether the purchase history holds a valid purchase of one of the products.
QFuture<bool> hasPurchased(const QStringList& identifiers);

} // namespace PurchaseStore
