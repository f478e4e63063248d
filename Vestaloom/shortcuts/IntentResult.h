// What an intent answers: its dialogue, and the value it returns when it returns one.
#pragma once

#include <QString>
#include <optional>

struct IntentDialog {
    QString text;
    // A shorter text for where the full one does not fit; absent when it is the same.
    std::optional<QString> supportingText;

    friend bool operator==(const IntentDialog&, const IntentDialog&) = default;
};

template <class Value> struct IntentResult {
    Value value;
    IntentDialog dialog;
};
