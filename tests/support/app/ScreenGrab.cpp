/*
 * Grabs a widget under a palette swapped in for the whole application, which is why the previous
 * one is put back before returning, also when saving fails.
 */
#include "support/app/ScreenGrab.h"
#include "support/ScreenPalette.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ScreenGrab
{

bool write(QWidget& widget, const QSize& size, Appearance appearance, const QString& path)
{
    const QPalette previous = QApplication::palette();
    QApplication::setPalette(screenPalette(appearance == Appearance::dark));
    widget.resize(size);
    widget.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Showing and laying out can change the size, so it is set again before the grab.
    widget.resize(size);
    QApplication::processEvents();
    const QPixmap pixmap = widget.grab();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool written = pixmap.save(path, "PNG");
    QApplication::setPalette(previous);
    return written;
}

} // namespace ScreenGrab
