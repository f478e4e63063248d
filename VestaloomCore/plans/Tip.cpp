// The two thank-you tips.
#include "plans/Tip.h"

#include "base/CoreStrings.h"

// Product identifiers are build settings; without them they follow the bundle identifier.
#ifndef VESTALOOM_TIP_COFFEE_PRODUCT
#define VESTALOOM_TIP_COFFEE_PRODUCT VESTALOOM_BUNDLE_IDENTIFIER ".tip.coffee"
#endif
#ifndef VESTALOOM_TIP_PIZZA_PRODUCT
#define VESTALOOM_TIP_PIZZA_PRODUCT VESTALOOM_BUNDLE_IDENTIFIER ".tip.pizza"
#endif

// The list is built on the first call and shared afterwards: callers get a reference to the one
// static list, coffee first.
template <> const QList<Tip>& allCases<Tip>()
{
    static const QList<Tip> cases { Tip::coffee, Tip::pizza };
    return cases;
}

QString rawValue(Tip tip)
{
    switch (tip) {
    case Tip::coffee:
        return QStringLiteral(VESTALOOM_TIP_COFFEE_PRODUCT);
    case Tip::pizza:
        // The last case leaves the switch for the final return, so the function returns a string
        // on every path.
        break;
    }
    return QStringLiteral(VESTALOOM_TIP_PIZZA_PRODUCT);
}

QString title(Tip tip)
{
    switch (tip) {
    case Tip::coffee:
        return L("Un café et un croissant");
    case Tip::pizza:
        break;
    }
    return L("Une pizza");
}

QString emoji(Tip tip)
{
    switch (tip) {
    case Tip::coffee:
        // U+FE0F after the cup asks for its emoji drawing instead of the plain text symbol.
        return QStringLiteral("\u2615\uFE0F");
    case Tip::pizza:
        break;
    }
    // This code point lies above U+FFFF, so it becomes a surrogate pair: one emoji, but a QString
    // of size 2.
    return QString::fromUcs4(U"\U0001F355");
}
