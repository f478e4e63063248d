// The default buyer: the buyer proposed for every new item, kept as a user default.
#pragma once

#include <QUuid>

class UserDefaults;

namespace BuyerDefault
{
inline const char* const key = "defaultBuyerID";
// The stored text; empty when nothing is stored.
QString stored(const UserDefaults& defaults);
// The buyer's canonical upper-case UUID text equals the stored text exactly.
bool isDefault(const UserDefaults& defaults, const QUuid& buyer);
// On: the buyer's id replaces any other; off: the empty text.
void set(UserDefaults& defaults, const QUuid& buyer, bool on);
} // namespace BuyerDefault
