// Ctrl+Delete in an editable text deletes to the beginning of the line there, before a record
// command's shortcut (Ctrl+Delete deletes the selected record) can see it.
#pragma once

#include <QObject>

class QCoreApplication;

class TextLineDeletion : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches every text field of the program from now on; a second call adds nothing.
    static void installOn(QCoreApplication& application);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
