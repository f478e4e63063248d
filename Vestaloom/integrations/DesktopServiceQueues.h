// The queues of the desktop services, owned by the application shell.
#pragma once

#include "integrations/DesktopServiceFiles.h"

#include <QtGlobal>
#include <array>
#include <memory>

// One per application run, made by the shell before its first window and drained by it before
// the application object goes: the services' files are written by threads that end with it.
// While it lives, DesktopServiceFiles::post() and run() queue on it; without one (tests of a
// service alone, or work asked once the shell has gone) a task runs at once on the caller's thread.
class DesktopServiceQueues
{
public:
    DesktopServiceQueues();
    // Drains the queues first.
    ~DesktopServiceQueues();
    DesktopServiceQueues(const DesktopServiceQueues&) = delete;
    DesktopServiceQueues& operator=(const DesktopServiceQueues&) = delete;

    void post(DesktopServiceFiles::Queue queue, std::function<void()> task);
    // Returns once every task given so far, and every task they gave in turn, has run.
    void drain();

    // "The pass asked last wins" for passes that read the store before they queue their write:
    // a ticket taken when the pass is asked, then admitted on the queue unless a pass asked
    // later has already been admitted there.
    quint64 ticket(DesktopServiceFiles::Queue queue);
    bool admit(DesktopServiceFiles::Queue queue, quint64 ticket);

private:
    class SerialQueue;
    std::array<std::unique_ptr<SerialQueue>, 4> m_queues;
};
