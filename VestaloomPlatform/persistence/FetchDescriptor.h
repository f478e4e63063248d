// What to fetch: an optional predicate, sort comparators and a limit.
#pragma once

#include <functional>
#include <optional>
#include <vector>

template <class T> struct FetchDescriptor {
    // Keeps the objects for which it answers true; every object when empty.
    std::function<bool(const T&)> predicate;
    // Three-way comparators applied in order: negative when the first comes first.
    std::vector<std::function<int(const T&, const T&)>> sortBy;
    std::optional<int> fetchLimit;
};
