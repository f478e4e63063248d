// Shared machinery of the closed value sets whose raw values are stored as text.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// Every enumeration specialises allCases<E>() (its cases in declared order) and overloads
// rawValue(E); fromRawValue<E>() is then shared.
template <class E> const QList<E>& allCases();

// The case whose raw value equals the text under canonical Unicode equivalence (a decomposed
// accent equals the composed one); case, accents and spaces all count. Nothing for any other text.
template <class E> std::optional<E> fromRawValue(const QString& text)
{
    // Stored texts are almost always the exact raw value: compare before normalising.
    for (E value : allCases<E>())
        if (rawValue(value) == text)
            return value;
    const QString composed = text.normalized(QString::NormalizationForm_C);
    if (composed == text)
        return std::nullopt; // raw values are written precomposed
    for (E value : allCases<E>())
        if (rawValue(value) == composed)
            return value;
    return std::nullopt;
}

namespace ValueEnumerationDetail
{
// One row of an enumeration's table: the raw value (UTF-8, also the lookup key unless the
// enumeration has a key of its own) and the symbol image name.
struct Row {
    Row(const char* rawUtf8, const char* symbolName = "", const char* lookupKey = nullptr)
        : raw(QString::fromUtf8(rawUtf8))
        , symbol(QString::fromLatin1(symbolName))
        , key(lookupKey ? lookupKey : rawUtf8)
    {
    }
    QString raw;
    QString symbol;
    const char* key;
};
} // namespace ValueEnumerationDetail
