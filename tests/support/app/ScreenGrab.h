// ScreenGrab: a widget rendered to a PNG file, in the light or the dark palette.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace ScreenGrab
{

enum class Appearance { light, dark };

// Applies the palette to the application, resizes the widget, shows it offscreen, lets
// layouts settle, writes the PNG (folders made as needed) and puts the palette back.
// True when the file was written.
bool write(QWidget& widget, const QSize& size, Appearance appearance, const QString& path);

} // namespace ScreenGrab
