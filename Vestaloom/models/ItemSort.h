// The orders of the item list.
#pragma once

#include "model/SavedItemFilterSort.h"

#include <QList>
#include <QString>
#include <optional>

enum class ItemSort { expiration, purchase, value };

namespace ItemSorts
{
// expiration, purchase, value.
const QList<ItemSort>& allCases();
// "Expiration", "Date d’achat" (typographic apostrophe), "Valeur globale".
QString rawValue(ItemSort sort);
// Exactly one of the three raw texts; anything else gives nothing.
std::optional<ItemSort> fromRawValue(const QString& text);
// The raw value looked up in the application's string table.
QString title(ItemSort sort);

// The list order a saved search's order stands for; titleAscending has none.
std::optional<ItemSort> fromSavedSort(SavedItemFilterSort sort);
SavedItemFilterSort toSavedSort(ItemSort sort);
} // namespace ItemSorts
