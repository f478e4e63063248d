// FocusedValues: what one top-level window publishes for the menu bar (its list actions, sidebar toggle …).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <any>

class QWidget;

// One registry per top-level window, made on first use by forWindow() as a child of the window.
// A screen made before it is put in its window publishes to its own top; when that top joins a
// window, its values move to the window's registry (and its registry goes).
// A window's screens publish plain value records (ItemListActions, ItemDocumentActions …) under
// a key, republish them on every state change of theirs and clear them when they no longer
// apply; the menu bar reads the records of the active window through FocusTracker.
//
//   FocusedValues::forWindow(this)->set(QStringLiteral("itemListActions"), actions);
//   if (const auto* a = tracker.value<ItemListActions>(QStringLiteral("itemListActions"))) …
class FocusedValues : public QObject
{
    Q_OBJECT
public:
    explicit FocusedValues(QObject* parent = nullptr);

    // The registry of the widget's top-level window (created the first time).
    static FocusedValues* forWindow(QWidget* widget);

    void set(const QString& key, std::any value);
    void clear(const QString& key);
    bool contains(const QString& key) const { return m_values.contains(key); }

    // The record under the key when it holds a T; nullptr when absent (or of another type).
    template <class T> const T* value(const QString& key) const
    {
        const auto found = m_values.constFind(key);
        return found == m_values.constEnd() ? nullptr : std::any_cast<T>(&found.value());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // After every set() or clear(), so the menu updates its enabled states at once.
    void changed(const QString& key);

private:
    QHash<QString, std::any> m_values;
};

// The focused values of the active top-level window, for the menu bar. One per process (owned by
// the shell, AppServices::focus). Emits changed() when another window becomes active or the
// active window's values change; a window without values reads as every value absent.
class FocusTracker : public QObject
{
    Q_OBJECT
public:
    explicit FocusTracker(QObject* parent = nullptr);

    // The registry followed now; nullptr when no window of ours is active.
    FocusedValues* current() const { return m_current; }
    template <class T> const T* value(const QString& key) const
    {
        return m_current ? m_current->value<T>(key) : nullptr;
    }

    // Follows this window from now on; the shell calls it on activation, tests call it directly
    // (offscreen windows are not always activated).
    void follow(QWidget* window);

signals:
    void changed();

private:
    void onFocusChanged();

    FocusedValues* m_current = nullptr;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_destroyed;
};
