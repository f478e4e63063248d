// Opens the item link of a reminder the user activated.
#pragma once

#include <QString>

namespace ReminderLinkOpener
{

// Hands the link to the running application; when none answers, starts the application with the
// link as its argument. False when neither could be done.
bool open(const QString& link);

// The application program: beside this program once installed, in its own folder of the build
// tree, else on the PATH; empty when there is none.
QString applicationProgram();

} // namespace ReminderLinkOpener
