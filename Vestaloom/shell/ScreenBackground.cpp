/*
 * Paints a widget with the screen background, then leaves an event filter on it that repaints
 * after palette changes.
 */
#include "shell/ScreenBackground.h"

#include "design/DSColor.h"
#include "design/DSModifiers.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace
{
class PaletteFollower : public QObject
{
public:
    using QObject::QObject;

private:
    bool m_applying = false;

public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Setting the palette sends another PaletteChange to the same widget; the flag stops that
        // from recursing.
        if (m_applying || (event->type() != QEvent::ApplicationPaletteChange && event->type() != QEvent::PaletteChange))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QColor wanted = dsBackground();
        // The text colour is compared too, so a widget with the right background but stale text is
        // still refreshed.
        if (widget->palette().color(QPalette::Window) != wanted
            || widget->palette().color(QPalette::WindowText) != QApplication::palette().color(QPalette::WindowText)) {
            m_applying = true;
            // Drop the colours read from the old palette before reading the new one.
            widget->setPalette(QPalette());
            dsScreenBackground(widget);
            m_applying = false;
        }
        return false;
    }
};
} // namespace

void followScreenBackground(QWidget* widget)
{
    dsScreenBackground(widget);
    // The widget owns its follower, which is deleted with it. Call once per widget, as each call
    // adds another filter.
    widget->installEventFilter(new PaletteFollower(widget));
}
