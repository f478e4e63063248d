// QuitConfirmation: the question asked before quitting, or closing a window, would lose input.
#pragma once

class QWidget;
struct AppServices;

// "Une saisie est en cours": asked while a sheet is visible or an editor holds unsaved input.
namespace QuitConfirmation
{

// The first visible sheet (a window-modal dialog) of the window, or of any window when null.
QWidget* visibleSheet(const QWidget* window = nullptr);

// Whether quitting now would lose input: a visible sheet anywhere, or any unsaved editor.
bool inputInProgress(const AppServices& services);

// Shows the alert over parent; true when the user chose "Quitter quand même".
bool ask(AppServices& services, QWidget* parent);

} // namespace QuitConfirmation
