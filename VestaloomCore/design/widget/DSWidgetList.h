// The medium and large widgets: the count and the next deadlines.
#pragma once

#include "design/widget/DSWidgetLink.h"
#include "plans/WidgetSnapshot.h"

#include <optional>

// Without a snapshot, the placeholder. With one: a header ("Expirent bientôt" and the count of
// `expiringWithin30Days`), then either "Rien ne tombe dans les trente jours." when `upcoming` is
// empty (whatever the limit), or one DSWidgetRow for each of the first `limit` entries in the
// snapshot's order. A click outside the rows opens the list of items expiring soon.
class DSWidgetList : public DSWidgetLink
{
    Q_OBJECT
public:
    DSWidgetList(const std::optional<WidgetSnapshot>& snapshot, int limit, QWidget* parent = nullptr);
};

// One deadline: a marker (a filled exclamation in the expired colour when overdue, else an empty
// circle), the title and the detail on one line each, and the day and month in the snapshot's
// locale. A click opens the entry's item.
class DSWidgetRow : public DSWidgetLink
{
    Q_OBJECT
public:
    DSWidgetRow(const WidgetSnapshot::Entry& entry, const QLocale& locale, QWidget* parent = nullptr);

    QUuid id() const { return m_id; }

private:
    QUuid m_id;
};
