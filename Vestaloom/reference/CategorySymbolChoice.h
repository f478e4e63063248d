// The symbols a category can take, and the choices the category editor offers for a symbol.
#pragma once

#include <QList>
#include <QString>

struct CategorySymbolChoice {
    QString symbol;
    QString title;
    friend bool operator==(const CategorySymbolChoice&, const CategorySymbolChoice&) = default;
};

namespace CategorySymbols
{
// The twelve entries, titles looked up.
QList<CategorySymbolChoice> catalogue();
// The catalogue, led by "Icône actuelle" for a symbol that is neither empty nor in it.
QList<CategorySymbolChoice> choices(const QString& symbol);
} // namespace CategorySymbols
