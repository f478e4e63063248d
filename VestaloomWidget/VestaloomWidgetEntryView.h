// The view of one timeline entry: the design system's widget view for the family.
#pragma once

#include "VestaloomProvider.h"
#include "WidgetFamily.h"

#include <QWidget>

// small → DSWidgetSmall; large and extra-large → DSWidgetList of 5 rows; medium → of 3 rows.
// The entry's snapshot is passed on as it is: the views show their placeholder without one.
class VestaloomWidgetEntryView : public QWidget
{
    Q_OBJECT
public:
    VestaloomWidgetEntryView(WidgetFamily family, const VestaloomEntry& entry, QWidget* parent = nullptr);
};
