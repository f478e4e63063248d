#include "mainwindow/ScreenBackground.h"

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

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange) {
            auto* widget = static_cast<QWidget*>(watched);
            // Drop the colour set from the old palette before reading the new one.
            widget->setPalette(QPalette());
            dsScreenBackground(widget);
        }
        return false;
    }
};
} // namespace

void followScreenBackground(QWidget* widget)
{
    dsScreenBackground(widget);
    widget->installEventFilter(new PaletteFollower(widget));
}
