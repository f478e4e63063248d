// The widget's clickable surfaces: a click anywhere inside opens a deep link through the desktop.
#pragma once

#include "plans/WidgetDeepLink.h"

#include <QWidget>

// The whole rectangle is the hit area. A click is a press and a release inside the surface, as a
// plain button takes it; the innermost surface under the pointer takes the click, so a row of the
// list opens its item and the list around it opens the expiring link. The URL goes to
// QDesktopServices, which hands vestaloom:// links to the application.
class DSWidgetLink : public QWidget
{
    Q_OBJECT
public:
    explicit DSWidgetLink(const WidgetDeepLink& link, QWidget* parent = nullptr);

    WidgetDeepLink link() const { return m_link; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WidgetDeepLink m_link;
    bool m_pressed = false;
};
