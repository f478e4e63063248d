// The desktop services' queues of one run: in order, drained whole, the pass asked last wins.
#include "integrations/DesktopServiceQueues.h"

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

TEST(DesktopServiceQueuesTest, DrainingWaitsForEveryTaskInOrderAndForWhatTheyQueueInTurn)
{
    QMutex mutex;
    QStringList done;
    const auto note = [&](const QString& what) {
        const QMutexLocker lock(&mutex);
        done.append(what);
    };
    {
        DesktopServiceQueues queues;
        for (int i = 0; i < 5; ++i)
            DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [&, i] {
                QThread::msleep(20);
                note(QStringLiteral("calendrier %1").arg(i));
            });
        // A write that asks another service for a write of its own once done.
        DesktopServiceFiles::post(DesktopServiceFiles::Queue::widget, [&] {
            QThread::msleep(50);
            DesktopServiceFiles::post(DesktopServiceFiles::Queue::search, [&] {
                QThread::msleep(50);
                note(QStringLiteral("index"));
            });
        });
        queues.drain();
        const QMutexLocker lock(&mutex);
        EXPECT_EQ(done.size(), 6);
        EXPECT_TRUE(done.contains(QStringLiteral("index")));
        done.removeAll(QStringLiteral("index"));
        EXPECT_EQ(done,
            (QStringList { QStringLiteral("calendrier 0"), QStringLiteral("calendrier 1"),
                QStringLiteral("calendrier 2"), QStringLiteral("calendrier 3"), QStringLiteral("calendrier 4") }));
        done.clear();

        // Going, the queues finish what they hold.
        DesktopServiceFiles::post(DesktopServiceFiles::Queue::notifications, [&] {
            QThread::msleep(100);
            note(QStringLiteral("rappels"));
        });
    }
    EXPECT_EQ(done, QStringList { QStringLiteral("rappels") });

    // Without them, a task runs at once on the caller's thread.
    QThread* ranOn = nullptr;
    DesktopServiceFiles::post(DesktopServiceFiles::Queue::calendar, [&] { ranOn = QThread::currentThread(); });
    EXPECT_EQ(ranOn, QThread::currentThread());
}

TEST(DesktopServiceQueuesTest, ThePassAskedLastWinsOnItsOwnQueue)
{
    {
        DesktopServiceQueues queues;
        const quint64 first = DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::calendar);
        const quint64 second = DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::calendar);
        const quint64 search = DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::search);
        // The later pass finished reading first: the earlier one then writes nothing.
        EXPECT_TRUE(DesktopServiceFiles::admit(DesktopServiceFiles::Queue::calendar, second));
        EXPECT_FALSE(DesktopServiceFiles::admit(DesktopServiceFiles::Queue::calendar, first));
        EXPECT_TRUE(DesktopServiceFiles::admit(DesktopServiceFiles::Queue::search, search)) << "each queue its own";
    }
    // A new run starts afresh, and without the shell's queues every pass is admitted.
    {
        DesktopServiceQueues queues;
        EXPECT_TRUE(DesktopServiceFiles::admit(
            DesktopServiceFiles::Queue::calendar, DesktopServiceFiles::ticket(DesktopServiceFiles::Queue::calendar)));
    }
    EXPECT_TRUE(DesktopServiceFiles::admit(DesktopServiceFiles::Queue::calendar, 0));
}

} // namespace
