// What the benchmarks of shown windows watch from inside the process: its paints and its memory
// (header only: the benchmarks that include it link Qt Widgets).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace BenchScreenWatch
{

// Counts the paints of every widget of the application while it lives.
class PaintCount : public QObject
{
public:
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Whether each of a few widgets, or anything inside it (pages built anew included), has painted
// since the last start(), and when it first did, in milliseconds from that start.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const QList<QWidget*>& watched)
    {
        for (QWidget* widget : watched)
            m_watched.push_back({ widget, -1 });
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    void start()
    {
        for (Watched& w : m_watched)
            w.firstPaintMs = -1;
        m_clock.start();
    }
    bool allPainted() const
    {
        return std::all_of(m_watched.begin(), m_watched.end(), [](const Watched& w) { return w.firstPaintMs >= 0; });
    }
    // -1 while the widget has not painted.
    double firstPaintMs(int watched) const { return m_watched.at(size_t(watched)).firstPaintMs; }
    std::function<void()> onAllPainted;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !receiver->isWidgetType())
            return false;
        auto* painted = static_cast<QWidget*>(receiver);
        bool marked = false;
        for (Watched& w : m_watched)
            if (w.firstPaintMs < 0 && w.widget && (w.widget == painted || w.widget->isAncestorOf(painted))) {
                w.firstPaintMs = double(m_clock.nsecsElapsed()) / 1e6;
                marked = true;
            }
        if (marked && onAllPainted && allPainted())
            onAllPainted();
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> widget;
        double firstPaintMs;
    };
    std::vector<Watched> m_watched;
    QElapsedTimer m_clock;
};

// Runs the window's events, sleeping between them, until every watched widget has painted since
// the watch's start() or `timeoutMs` have passed; the loop ends once the event that completed the
// paints (the backing store's flush with it) is handled. True when all painted.
inline bool runUntilRepainted(PaintWatch& watch, int timeoutMs = 2000)
{
    if (watch.allPainted())
        return true;
    QEventLoop loop;
    watch.onAllPainted = [&loop] { loop.quit(); };
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    watch.onAllPainted = nullptr;
    return watch.allPainted();
}

// Runs the window's events until nothing has painted for `quietMs`: longer than the platform's
// wait between an update() and its repaint (up to 5 ms), so that no repaint still owed to
// what came before falls into a timed span.
inline void runUntilSettled(PaintCount& count, int quietMs = 100)
{
    QElapsedTimer quiet;
    quiet.start();
    for (int at = count.paints; quiet.elapsed() < quietMs;) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        if (count.paints != at) {
            at = count.paints;
            quiet.restart();
        }
    }
}

// Runs the window's events until something has painted since `before` (a count taken before the
// action: a widget may paint at once, within it), or `waitMs` have passed, and then a few rounds
// in a row paint nothing: the last screen change is then behind. True when anything painted.
inline bool runUntilPainted(PaintCount& count, int before, int waitMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    for (int quiet = 0; quiet < 3 || (count.paints == before && clock.elapsed() < waitMs);) {
        const int at = count.paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        quiet = count.paints == at ? quiet + 1 : 0;
    }
    return count.paints > before;
}

// A memory figure of /proc/self/status ("VmRSS", "VmHWM"), in megabytes.
inline double statusMB(const QByteArray& field, const QString& status = QStringLiteral("/proc/self/status"))
{
    QFile file(status);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

inline bool runUntilPainted(PaintCount& count)
{
    return runUntilPainted(count, count.paints);
}

} // namespace BenchScreenWatch
