// The two thank-you tips, their offers in the store and the outcome of buying one.
#pragma once

#include "model/ValueEnumeration.h"

#include <QList>
#include <QString>

// A tip unlocks nothing; its raw value is the store's product identifier (a build setting).
enum class Tip { coffee, pizza };

template <> const QList<Tip>& allCases<Tip>();
QString rawValue(Tip tip);
inline QString id(Tip tip)
{
    return rawValue(tip);
}
inline QString productID(Tip tip)
{
    return rawValue(tip);
}
// The tip's name in the current locale ("Un café et un croissant", "Une pizza").
QString title(Tip tip);
QString emoji(Tip tip);

// A tip as the store offers it, with the price text the store formats for the user.
struct TipOffer {
    Tip tip = Tip::coffee;
    QString displayPrice;

    QString id() const { return rawValue(tip); }
    friend bool operator==(const TipOffer&, const TipOffer&) = default;
};

enum class TipOutcome {
    thanked, // the purchase completed
    pending, // it waits for an approval
    cancelled, // the user cancelled it
    failed // it did not complete
};
