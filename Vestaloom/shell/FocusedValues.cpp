/*
 * Keeps one set of keyed values per top-level window and relays the active window's set to the
 * menu bar. forWindow() finds or makes the registry, and eventFilter() hands its values over when
 * its owner is placed inside another window. FocusTracker listens to one registry at a time and
 * moves its connections when the active window changes.
 */
#include "shell/FocusedValues.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

FocusedValues::FocusedValues(QObject* parent)
    : QObject(parent)
{
}

FocusedValues* FocusedValues::forWindow(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    // Only direct children are searched, so the registry of a dialog parented deeper in this
    // window is not mistaken for its own.
    auto* values = window->findChild<FocusedValues*>(QString(), Qt::FindDirectChildrenOnly);
    if (!values) {
        values = new FocusedValues(window);
        window->installEventFilter(values);
    }
    return values;
}

bool FocusedValues::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ParentChange || watched != parent())
        return false;
    auto* owner = static_cast<QWidget*>(watched);
    // Still a top-level window after the parent change, so the registry remains the right one.
    if (owner->isWindow())
        return false;
    owner->removeEventFilter(this);
    // The owner now has another top, so this finds or makes that window's registry. Each set()
    // there emits changed, and replaces a value already held under the same key.
    FocusedValues* joined = forWindow(owner);
    for (auto value = m_values.cbegin(); value != m_values.cend(); ++value)
        joined->set(value.key(), value.value());
    m_values.clear();
    // Deferred, because the object is still running its own event filter.
    deleteLater();
    return false;
}

void FocusedValues::set(const QString& key, std::any value)
{
    m_values.insert(key, std::move(value));
    emit changed(key);
}

void FocusedValues::clear(const QString& key)
{
    // Clearing an absent key emits nothing.
    if (m_values.remove(key) > 0)
        emit changed(key);
}

FocusTracker::FocusTracker(QObject* parent)
    : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::onFocusChanged);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusTracker::onFocusChanged);
}

void FocusTracker::onFocusChanged()
{
    // Dialogs and sheets belong to the window below them: the menu keeps following that one.
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() != Qt::Dialog && active->windowType() != Qt::Sheet)
        follow(active);
}

void FocusTracker::follow(QWidget* window)
{
    FocusedValues* values = FocusedValues::forWindow(window);
    if (values == m_current)
        return;
    // The old connections go first, or the previous window's changes would still be reported.
    disconnect(m_connection);
    disconnect(m_destroyed);
    m_current = values;
    if (m_current) {
        m_connection = connect(m_current, &FocusedValues::changed, this, &FocusTracker::changed);
        // The registry dies with its window; resetting the pointer keeps value() from reading a
        // deleted object.
        m_destroyed = connect(m_current, &QObject::destroyed, this, [this] {
            m_current = nullptr;
            emit changed();
        });
    }
    emit changed();
}
