// How an entity shows itself in a list of choices: a title and an optional subtitle.
#pragma once

#include <QString>
#include <optional>

struct DisplayRepresentation {
    QString title;
    std::optional<QString> subtitle;

    friend bool operator==(const DisplayRepresentation&, const DisplayRepresentation&) = default;
};
