/*
 * An event filter on the application sees key events before the focused text widget does. It
 * claims Ctrl+Delete in two steps: accepting the ShortcutOverride makes Qt deliver the key as a
 * KeyPress instead of firing a shortcut, and the KeyPress then does the deletion.
 */
#include "shell/TextLineDeletion.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void TextLineDeletion::installOn(QCoreApplication& application)
{
    // The filter is created as a direct child of the application, which is how a second call finds
    // it.
    if (application.findChild<TextLineDeletion*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application.installEventFilter(new TextLineDeletion(&application));
}

bool TextLineDeletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Delete || key->modifiers() != Qt::ControlModifier)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(watched); line && !line->isReadOnly()) {
        if (event->type() == QEvent::KeyPress) {
            line->home(true);
            // At the start nothing lies before the cursor: del() would take the next character.
            if (line->hasSelectedText())
                line->del();
        }
        event->accept();
        // True stops the KeyPress here, so the widget's own Ctrl+Delete does not run as well.
        return event->type() == QEvent::KeyPress;
    }
    QTextEdit* text = qobject_cast<QTextEdit*>(watched);
    QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(watched);
    if ((text && !text->isReadOnly()) || (plain && !plain->isReadOnly())) {
        if (event->type() == QEvent::KeyPress) {
            QTextCursor cursor = text ? text->textCursor() : plain->textCursor();
            // A block is a whole paragraph, so in wrapped text the deletion reaches past the
            // visible line.
            cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            text ? text->setTextCursor(cursor) : plain->setTextCursor(cursor);
        }
        event->accept();
        return event->type() == QEvent::KeyPress;
    }
    return false;
}
