// Telling a running application which records another process changed.
#pragma once

#include <QList>
#include <QUuid>

namespace ChangeAnnouncement
{

// Sends {"changed":[…]} to the running application's local socket. Without a running
// application nothing happens; answers whether one took the message.
bool announce(const QList<QUuid>& ids);

} // namespace ChangeAnnouncement
