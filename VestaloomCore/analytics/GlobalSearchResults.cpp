// The answer of a global search.
#include "analytics/GlobalSearchResults.h"

#include "text/TextKit.h"

QString GlobalSearchHit::id() const
{
    return rawValue(kind) + QLatin1Char('-') + TextKit::uuidText(objectID);
}

size_t qHash(const GlobalSearchHit& hit, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, hit.kind);
    seed = combine(seed, hit.objectID);
    seed = combine(seed, hit.title);
    // Presence goes in before the text: an absent subtitle and an empty one compare unequal, and
    // this gives them different input to the hash.
    seed = combine(seed, hit.subtitle.has_value());
    if (hit.subtitle)
        seed = combine(seed, *hit.subtitle);
    return seed;
}
