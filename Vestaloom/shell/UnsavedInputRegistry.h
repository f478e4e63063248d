// UnsavedInputRegistry: which editors hold input that quitting or closing a window would lose.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// One per process (AppServices::unsavedInput). An editor (the item editor in a window column or in
// place on the detail page, any editor sheet) calls setUnsaved(this, flag) whenever its "has
// unsaved input" state changes; an editor that is destroyed drops out by itself. The shell asks
// before quitting, and before closing a window, while any (or that window's) editor is unsaved.
class UnsavedInputRegistry : public QObject
{
    Q_OBJECT
public:
    explicit UnsavedInputRegistry(QObject* parent = nullptr);

    void setUnsaved(QWidget* editor, bool unsaved);

    bool hasUnsavedInput() const;
    // Only the editors inside this top-level window.
    bool hasUnsavedInput(const QWidget* window) const;

signals:
    void unsavedInputChanged();

private:
    QList<QPointer<QWidget>> m_editors;
};
