// Grabs a panel to build/screens/design-<name>-light.png and -dark.png, built anew under each palette.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>

namespace DesignScreens
{

inline QPalette darkPalette()
{
    QPalette palette;
    const QColor window(36, 36, 38), base(28, 28, 30), text(236, 236, 238), button(52, 52, 56);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    palette.setColor(QPalette::Light, QColor(70, 70, 74));
    palette.setColor(QPalette::Mid, QColor(60, 60, 64));
    palette.setColor(QPalette::Dark, QColor(20, 20, 22));
    return palette;
}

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
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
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
