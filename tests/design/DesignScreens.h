// Grabs a panel to build/screens/design-<name>-light.png and -dark.png, built anew under each palette.
#pragma once

#include "support/ScreenPalette.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>

namespace DesignScreens
{

inline QString folder()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../screens");
    QDir().mkpath(path);
    return QDir(path).absolutePath();
}

// Builds the widget under the light palette, then under the dark one, and writes both pictures.
// Returns the light picture's path.
inline QString grab(const QString& name, const QSize& size, const std::function<QWidget*()>& make)
{
    const QPalette saved = QApplication::palette();
    QString lightPath;
    for (const bool dark : { false, true }) {
        QApplication::setPalette(screenPalette(dark));
        std::unique_ptr<QWidget> widget(make());
        widget->setAutoFillBackground(true);
        widget->resize(size);
        widget->show();
        QApplication::processEvents();
        const QString path = folder()
            + QStringLiteral("/design-%1-%2.png").arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light"));
        widget->grab().save(path);
        if (!dark)
            lightPath = path;
    }
    QApplication::setPalette(saved);
    return lightPath;
}

} // namespace DesignScreens
