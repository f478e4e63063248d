/*
 * Keeps the editors with unsaved input as guarded pointers and signals when that set changes. A
 * destroyed editor's entry turns null by itself, so the queries skip nulls and the next
 * setUnsaved() purges them.
 */
#include "shell/UnsavedInputRegistry.h"

#include <QWidget>

UnsavedInputRegistry::UnsavedInputRegistry(QObject* parent)
    : QObject(parent)
{
}

void UnsavedInputRegistry::setUnsaved(QWidget* editor, bool unsaved)
{
    m_editors.removeAll(nullptr);
    const bool known = m_editors.contains(editor);
    // Repeating the same flag emits nothing and never connects an editor twice.
    if (unsaved == known)
        return;
    if (unsaved) {
        m_editors.append(editor);
        // Qt clears QPointers before it emits destroyed, so listeners that query again no longer
        // find this editor.
        connect(editor, &QObject::destroyed, this, &UnsavedInputRegistry::unsavedInputChanged);
    } else {
        m_editors.removeAll(editor);
        disconnect(editor, &QObject::destroyed, this, &UnsavedInputRegistry::unsavedInputChanged);
    }
    emit unsavedInputChanged();
}

bool UnsavedInputRegistry::hasUnsavedInput() const
{
    for (const QPointer<QWidget>& editor : m_editors) {
        if (editor)
            return true;
    }
    return false;
}

bool UnsavedInputRegistry::hasUnsavedInput(const QWidget* window) const
{
    for (const QPointer<QWidget>& editor : m_editors) {
        // Walks past window boundaries: an editor sheet belongs to the window it was opened over.
        for (const QWidget* w = editor; w; w = w->parentWidget()) {
            if (w == window)
                return true;
        }
    }
    return false;
}
