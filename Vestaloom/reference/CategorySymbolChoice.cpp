/*
 * Builds the list of symbols from a fixed table, looking the titles up again on each call, and
 * extends it for a symbol outside the table. The table's order is the order of the returned list.
 */
#include "reference/CategorySymbolChoice.h"

#include "shell/AppStrings.h"

#include <algorithm>

namespace CategorySymbols
{
QList<CategorySymbolChoice> catalogue()
{
    static const std::pair<const char*, const char*> entries[] = {
        { "Informatique", "desktopcomputer" },
        { "Électroménager", "washer" },
        { "Véhicule", "car" },
        { "Outillage", "wrench.and.screwdriver" },
        { "Audio/Vidéo", "tv" },
        { "Autre", "shippingbox" },
        { "Photo", "camera" },
        { "Vélo", "bicycle" },
        { "Maison", "house" },
        { "Jeux", "gamecontroller" },
        { "Musique", "music.note" },
        { "Jardin", "leaf" },
    };
    QList<CategorySymbolChoice> list;
    for (const auto& [title, symbol] : entries)
        list.append({ QString::fromLatin1(symbol), appText(title) });
    return list;
}

QList<CategorySymbolChoice> choices(const QString& symbol)
{
    QList<CategorySymbolChoice> list = catalogue();
    const bool known = std::any_of(list.begin(), list.end(), [&](const auto& c) { return c.symbol == symbol; });
    // At most one entry is added, so a length other than catalogue()'s tells a caller that the
    // symbol was unlisted.
    if (!symbol.isEmpty() && !known)
        list.prepend({ symbol, appText("Icône actuelle") });
    return list;
}
} // namespace CategorySymbols
