// The small widget: how many items expire within thirty days.
#pragma once

#include "design/widget/DSWidgetLink.h"
#include "plans/WidgetSnapshot.h"

#include <optional>

// Without a snapshot, the placeholder. With one: the product label, a flexible space, the count
// of `expiringWithin30Days` in large figures and "Expirent sous 30 jours" on at most two lines.
// A click opens the list of items expiring soon.
class DSWidgetSmall : public DSWidgetLink
{
    Q_OBJECT
public:
    explicit DSWidgetSmall(const std::optional<WidgetSnapshot>& snapshot, QWidget* parent = nullptr);
};
