// Shows a folder selected in a window of the user's file manager.
#pragma once

class QString;

namespace FileManagerReveal
{
// Asks the file manager on the session bus (org.freedesktop.FileManager1) to show `path`
// selected in its parent folder; where none answers, opens the folder itself.
void reveal(const QString& path);
} // namespace FileManagerReveal
