// What the widget shows while no snapshot can be read: an invitation to open the application.
#pragma once

#include "design/widget/DSWidgetLink.h"

// The product label, then "Ouvrez Vestaloom pour afficher vos échéances." between two flexible
// spaces; a click opens the list of items expiring soon.
class DSWidgetPlaceholder : public DSWidgetLink
{
    Q_OBJECT
public:
    explicit DSWidgetPlaceholder(QWidget* parent = nullptr);
};
