/*
 * Keeps one buyer id as text under a single key, so the question whether a buyer is the default
 * comes down to one text comparison.
 */
#include "reference/BuyerDefault.h"

#include "defaults/UserDefaults.h"
#include "text/TextKit.h"

namespace BuyerDefault
{
QString stored(const UserDefaults& defaults)
{
    return defaults.stringValue(QString::fromLatin1(key)).value_or(QString());
}

bool isDefault(const UserDefaults& defaults, const QUuid& buyer)
{
    return stored(defaults) == TextKit::uuidText(buyer);
}

void set(UserDefaults& defaults, const QUuid& buyer, bool on)
{
    defaults.set(QString::fromLatin1(key), on ? TextKit::uuidText(buyer) : QString());
}
} // namespace BuyerDefault
