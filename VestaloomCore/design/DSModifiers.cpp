#include "design/DSModifiers.h"

#include "base/CoreStrings.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace
{
// One per widget: sets its text colours again when its palette or the application's changes.
class DestructiveTint : public QObject
{
public:
    static constexpr char name[] = "vestaloom.destructiveTint";

    explicit DestructiveTint(QWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(QLatin1String(name));
        widget->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget
            && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            apply();
        return false;
    }

private:
    void apply()
    {
        QPalette palette = m_widget->palette();
        const QColor colour = dsDestructive(palette);
        if (palette.color(QPalette::Active, QPalette::ButtonText) == colour
            && palette.color(QPalette::Active, QPalette::WindowText) == colour)
            return;
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
            for (const QPalette::ColorRole role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
                palette.setColor(group, role, colour);
        m_widget->setPalette(palette);
    }

    QWidget* m_widget;
};
} // namespace

void dsSemantic(QWidget* widget, const QColor& color, bool increasedBackgroundProminence)
{
    QPalette palette = widget->palette();
    const QColor foreground = increasedBackgroundProminence ? dsInk() : color;
    palette.setColor(QPalette::WindowText, foreground);
    palette.setColor(QPalette::Text, foreground);
    palette.setColor(QPalette::ButtonText, foreground);
    widget->setPalette(palette);
}

void dsDestructiveRole(QWidget* widget)
{
    if (!widget->findChild<QObject*>(QLatin1String(DestructiveTint::name), Qt::FindDirectChildrenOnly))
        new DestructiveTint(widget);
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
