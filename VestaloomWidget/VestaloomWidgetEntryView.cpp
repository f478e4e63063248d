// The view of one timeline entry.
#include "VestaloomWidgetEntryView.h"

#include "design/widget/DSWidgetList.h"
#include "design/widget/DSWidgetSmall.h"

#include <QVBoxLayout>

VestaloomWidgetEntryView::VestaloomWidgetEntryView(WidgetFamily family, const VestaloomEntry& entry, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // No margins here, as the window's layout already insets its content.
    layout->setContentsMargins(0, 0, 0, 0);
    // Either view is a child of this one, so deleting this view at a reload deletes it too.
    if (family == WidgetFamily::small)
        layout->addWidget(new DSWidgetSmall(entry.snapshot, this));
    else
        layout->addWidget(new DSWidgetList(entry.snapshot, WidgetFamilies::listLimit(family), this));
}
