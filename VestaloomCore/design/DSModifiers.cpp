#include "design/DSModifiers.h"

#include "base/CoreStrings.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace
{
// One per widget and key, found by name: a class without a meta-object of its own would match
// any child in a cast.
class PaletteFollower : public QObject
{
public:
    PaletteFollower(QWidget* widget, const char* key)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(QLatin1String(key));
        widget->installEventFilter(this);
    }

    void setAction(std::function<void()> apply) { m_apply = std::move(apply); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && m_apply
            && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
            m_apply();
        return false;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_apply;
};

void tintDestructive(QWidget* widget)
{
    QPalette palette = widget->palette();
    const QColor colour = dsDestructive(palette);
    // Setting the palette sends a palette change of its own: stop once the colours are in place.
    if (palette.color(QPalette::Active, QPalette::ButtonText) == colour
        && palette.color(QPalette::Active, QPalette::WindowText) == colour)
        return;
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive })
        for (const QPalette::ColorRole role : { QPalette::ButtonText, QPalette::WindowText, QPalette::Text })
            palette.setColor(group, role, colour);
    widget->setPalette(palette);
}
} // namespace

void dsFollowPalette(QWidget* widget, const char* key, std::function<void()> apply)
{
    auto* follower
        = static_cast<PaletteFollower*>(widget->findChild<QObject*>(QLatin1String(key), Qt::FindDirectChildrenOnly));
    if (!follower)
        follower = new PaletteFollower(widget, key);
    follower->setAction(std::move(apply));
}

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
    dsFollowPalette(widget, "vestaloom.destructiveTint", [widget] { tintDestructive(widget); });
    tintDestructive(widget);
}

void dsScreenBackground(QWidget* widget)
{
    // The colour set is the application's at that moment: a switch between light and dark sets it again.
    const auto fill = [widget] {
        QPalette palette = widget->palette();
        const QColor colour = dsBackground();
        // Setting the palette sends a palette change of its own: stop once the colour is in place.
        if (palette.isBrushSet(QPalette::Active, QPalette::Window) && palette.color(QPalette::Window) == colour)
            return;
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
    };
    dsFollowPalette(widget, "vestaloom.screenBackground", fill);
    fill();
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
