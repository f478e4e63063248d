// The widget's clickable surfaces.
#include "design/widget/DSWidgetLink.h"

#include <QDesktopServices>
#include <QMouseEvent>

DSWidgetLink::DSWidgetLink(const WidgetDeepLink& link, QWidget* parent)
    : QWidget(parent)
    , m_link(link)
{
    setCursor(Qt::PointingHandCursor);
}

void DSWidgetLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Accepting the press keeps it from reaching an enclosing link, and Qt then sends the release
    // to this same widget.
    m_pressed = true;
    event->accept();
}

void DSWidgetLink::mouseReleaseEvent(QMouseEvent* event)
{
    // The release arrives here even when the pointer has left, so the position is tested: dragging
    // out cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        QDesktopServices::openUrl(m_link.url());
}
