// Opens the item link of a reminder the user activated.
#include "integrations/ReminderLinkOpener.h"

#include "ipc/InstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// The program is looked up only after the channel has failed. A detached start lets the
// application outlive this process, and true then means that it was started, not that it has
// opened the link.
bool ReminderLinkOpener::open(const QString& link)
{
    if (InstanceChannel::sendOpen(link))
        return true;
    const QString program = applicationProgram();
    return !program.isEmpty() && QProcess::startDetached(program, { link });
}

// The first executable candidate wins; canonicalFilePath removes the ".." and resolves symbolic
// links.
QString ReminderLinkOpener::applicationProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
        { here.filePath(QStringLiteral("vestaloom")), here.filePath(QStringLiteral("../Vestaloom/vestaloom")) }) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("vestaloom"));
}
