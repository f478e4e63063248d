/*
 * Delivers a command at once while a main window is counted, and otherwise queues it and asks for
 * a window. That window's mainWindowAppeared() raises the count and schedules drain(), which
 * empties the queue.
 */
#include "shell/CommandBus.h"

#include <QTimer>

QStringList CommandBus::allNames()
{
    return { newItem, newManufacturer, newVendor, printItems, importData, importCSV, exportJSON, exportCSV,
        refreshNotifications, showLivret };
}

CommandBus::CommandBus(QObject* parent)
    : QObject(parent)
{
}

void CommandBus::post(const QString& name)
{
    if (m_openMainWindowCount > 0) {
        if (m_focusMainWindow)
            m_focusMainWindow();
        emit posted(name);
        return;
    }
    m_pending.append(name);
    if (m_openMainWindow)
        m_openMainWindow();
}

void CommandBus::mainWindowAppeared()
{
    ++m_openMainWindowCount;
    // One turn of the event loop first, so the new window's content is subscribed.
    QTimer::singleShot(0, this, &CommandBus::drain);
}

void CommandBus::mainWindowDisappeared()
{
    m_openMainWindowCount = std::max(0, m_openMainWindowCount - 1);
}

void CommandBus::drain()
{
    // Emptied before the loop, so a receiver that posts or drains again neither alters the list
    // being walked nor gets a name twice.
    const QStringList names = std::exchange(m_pending, {});
    for (const QString& name : names)
        emit posted(name);
}
