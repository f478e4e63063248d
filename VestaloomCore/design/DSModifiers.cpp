#include "design/DSModifiers.h"

#include "base/CoreStrings.h"

#include <QAction>
#include <QWidget>

void dsSemantic(QWidget* widget, const QColor& color, bool increasedBackgroundProminence)
{
    QPalette palette = widget->palette();
    const QColor foreground = increasedBackgroundProminence ? dsInk() : color;
    palette.setColor(QPalette::WindowText, foreground);
    palette.setColor(QPalette::Text, foreground);
    palette.setColor(QPalette::ButtonText, foreground);
    widget->setPalette(palette);
}

void dsScreenBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, dsBackground());
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void dsSelectionTint(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Highlight, dsSelection());
    widget->setPalette(palette);
}

void accessibilityChartFilters(
    QWidget* widget, const QStringList& seriesNames, const std::function<void(const QString&)>& perform)
{
    for (const QString& name : seriesNames) {
        auto* action = new QAction(LP("Filtrer sur %1", { name }), widget);
        QObject::connect(action, &QAction::triggered, widget, [perform, name] { perform(name); });
        widget->addAction(action);
    }
    if (!seriesNames.isEmpty())
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QColor dsReferenceIconColor(bool increasedBackgroundProminence, const QPalette& palette)
{
    return increasedBackgroundProminence ? dsInk(palette) : dsInkSecondary(palette);
}

QColor dsSidebarIconColor(bool increasedBackgroundProminence, const QPalette& palette)
{
    return increasedBackgroundProminence ? dsInk(palette) : dsAccent(palette);
}
