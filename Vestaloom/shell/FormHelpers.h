// Small pieces every form shares: stored colour texts, the save button's help, the "OK" button.
#pragma once

#include <QColor>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The colour of a stored hexadecimal text ("#6C5CE7"): the signs around the digits are dropped,
// the rest is read as a signed 64-bit hexadecimal number whose low 24 bits are red, green and
// blue. Anything unreadable (nothing left, a foreign character inside, beyond the 64-bit range)
// gives the fallback #4A90E2. Always an opaque sRGB colour.
QColor colorFromHex(const QString& text);

// The hover help of an editor's save button, given the flag that also disables the button.
QString editorSaveHelpText(bool missingRequired);

// "OK", looked up; and a button of that title that runs the action when clicked.
QString alertOKButtonText();
QPushButton* makeAlertOKButton(const std::function<void()>& action, QWidget* parent = nullptr);

// The bold title at the top of a sheet.
QLabel* sheetHeading(const QString& title, QWidget* parent);
// The foot of every sheet: the cancelling button, then the confirming one, on the trailing side,
// whatever order the desktop's button boxes use.
QHBoxLayout* sheetButtonRow(QPushButton* cancel, QPushButton* confirm);
