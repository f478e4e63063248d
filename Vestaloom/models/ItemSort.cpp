/*
 * Maps the list's orders to their raw texts, their translated titles and the orders stored with
 * saved searches. The raw text is the single source: fromRawValue compares against it, and title
 * uses it as the key into the string table.
 */
#include "models/ItemSort.h"

#include "models/AppText.h"

namespace
{
const char* rawText(ItemSort sort)
{
    switch (sort) {
    case ItemSort::expiration:
        return "Expiration";
    case ItemSort::purchase:
        return "Date d’achat";
    case ItemSort::value:
        return "Valeur globale";
    }
    // Reached only by a value outside the enumeration, which then reads as expiration.
    return "Expiration";
}
} // namespace

namespace ItemSorts
{
const QList<ItemSort>& allCases()
{
    static const QList<ItemSort> cases { ItemSort::expiration, ItemSort::purchase, ItemSort::value };
    return cases;
}

QString rawValue(ItemSort sort)
{
    // One text holds a typographic apostrophe, so the bytes are decoded as UTF-8.
    return QString::fromUtf8(rawText(sort));
}

std::optional<ItemSort> fromRawValue(const QString& text)
{
    for (ItemSort s : allCases())
        if (text == rawValue(s))
            return s;
    return std::nullopt;
}

QString title(ItemSort sort)
{
    return ModelsText::appText(rawText(sort));
}

std::optional<ItemSort> fromSavedSort(SavedItemFilterSort sort)
{
    switch (sort) {
    case SavedItemFilterSort::expirationAscending:
        return ItemSort::expiration;
    case SavedItemFilterSort::purchaseDateDescending:
        return ItemSort::purchase;
    case SavedItemFilterSort::valueDescending:
        return ItemSort::value;
    case SavedItemFilterSort::titleAscending:
        // With no list order to give, the result is empty and MainWindowModel::applySavedFilter
        // leaves the window's current order in place.
        return std::nullopt;
    }
    return std::nullopt;
}

SavedItemFilterSort toSavedSort(ItemSort sort)
{
    switch (sort) {
    case ItemSort::expiration:
        return SavedItemFilterSort::expirationAscending;
    case ItemSort::purchase:
        return SavedItemFilterSort::purchaseDateDescending;
    case ItemSort::value:
        return SavedItemFilterSort::valueDescending;
    }
    return SavedItemFilterSort::expirationAscending;
}
} // namespace ItemSorts
